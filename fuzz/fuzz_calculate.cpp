// calculate's whole session on arbitrary standard input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/calculate_core.h"

namespace {
void check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  const int status = calculate::runCalculate(in, out, err);
  const std::string printed = out.str(), problem = err.str();
  if (status == 0) {
    // A printed normal is a unit vector of numbers, and nothing went to standard error.
    check(problem.empty());
    const std::size_t at = printed.rfind("Normals are ");
    check(at != std::string::npos && printed.back() == '\n');
    float x, y, z;
    check(std::sscanf(printed.c_str() + at, "Normals are %f %f %f", &x, &y, &z) == 3);
    check(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
    const float length = std::sqrt(x * x + y * y + z * z);
    check(length > 0.999f && length < 1.001f);
  } else {
    // Anything else is one line on standard error and status 1.
    check(status == 1);
    check(!problem.empty() && problem.back() == '\n' && problem.find('\n') == problem.size() - 1);
    check(printed.find("Normals are") == std::string::npos);
  }
  return 0;
}
