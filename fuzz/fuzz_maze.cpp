// The maze reader on arbitrary bytes. The first byte picks the rules (bit 0: the workstation
// build's, bit 1: blank fill); the rest is the file's text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/main.h"

// The birds of the full program read their model at start-up; this one runs from any folder.
const bool programIsReduced = true;
const bool programReadsBirdsBeforeMain = true;

namespace {
char grid[kMazeSize][kMazeSize];

void check(bool condition) {
  if (!condition) std::abort();
}

// The rows the text lays out: split at each LF, a CR right before an LF left out.
std::vector<std::string_view> rowsOf(std::string_view text) {
  std::vector<std::string_view> rows;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    std::string_view line = text.substr(start, i - start);
    if (i < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    rows.push_back(line);
    start = i + 1;
  }
  return rows;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  reducedRules = (data[0] & 1) != 0;
  const bool blankFill = (data[0] & 2) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const MazeParseResult result = parseMaze(text, grid, blankFill);
  if (!result.ok) {
    // The reason becomes the one line the program prints.
    check(!result.error.empty() && result.error.find('\n') == std::string::npos);
    return 0;
  }

  const std::vector<std::string_view> rows = rowsOf(text);
  const bool lastRowEmpty = rows.size() == kMazeSize + 1 && rows.back().empty();
  // One more line break after the last row's ends an empty line that stores nothing.
  const bool extraEmptyLine = rows.size() == kMazeSize + 2 && rows[kMazeSize].empty() && rows.back().empty();
  check(rows.size() <= kMazeSize || lastRowEmpty || extraEmptyLine);
  // Row by row with memcmp: a loop over all 250,000 cells would slow the fuzzer tenfold.
  static char fill[kMazeSize];
  bool haveStart = false;
  for (int r = 0; r < kMazeSize; ++r) {
    const std::string_view row = r < static_cast<int>(rows.size()) ? rows[r] : std::string_view();
    check(row.size() <= kMazeSize);
    std::memset(fill, blankFill ? ' ' : '\0', sizeof fill);
    check(row.empty() || std::memcmp(grid[r], row.data(), row.size()) == 0);
    check(std::memcmp(grid[r] + row.size(), fill, kMazeSize - row.size()) == 0);
    haveStart = haveStart || row.find('X') != std::string_view::npos;
  }
  check(reducedRules || haveStart);
  return 0;
}
