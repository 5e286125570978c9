// The recording reader on arbitrary bytes: it reads the header and every event, or stops at a
// fault that names its line; what it hands on keeps the format's promises.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "demo/recording.h"

namespace {
void check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  RecordingReader reader(in);
  if (!reader.readHeader()) {
    check(reader.error().rfind("line ", 0) == 0);
    return 0;
  }
  check(reader.header().maze.size() <= size);
  long long last = 0;
  RecordingEvent event;
  while (reader.next(event)) {
    check(event.tick >= last && event.tick <= last + kDigestInterval && event.tick <= kMaxRecordingTick);
    last = event.tick;
  }
  check(reader.error().empty() || reader.error().rfind("line ", 0) == 0);
  check(!reader.error().empty() || size == 0 || data[size - 1] == '\n');
  return 0;
}
