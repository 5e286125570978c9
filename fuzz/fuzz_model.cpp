// The model reader on arbitrary bytes. The first byte picks how the file writes its normals;
// the rest is the file's text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "models/model.h"
#include "models/variant.h"

// The birds of the full program read their model at start-up; this one runs from any folder.
const bool programIsReduced = true;
const bool programReadsBirdsBeforeMain = true;

namespace {
void check(bool condition) {
  if (!condition) std::abort();
}

bool allFinite(const std::vector<float>& values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

bool allWhole(const std::vector<float>& values) {
  for (float v : values)
    if (v != std::trunc(v)) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr NormalFormat formats[] = {NormalFormat::Decimal, NormalFormat::WholeNumber,
                                             NormalFormat::TruncatedDecimal, NormalFormat::None};
  const NormalFormat format = formats[data[0] % 4];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const ModelParseResult result = parseModel(text, format);
  if (!result.ok) {
    check(!result.error.empty() && result.error.find('\n') == std::string::npos);
    return 0;
  }

  const ModelGeometry& m = result.model;
  // Every stored number was read from at least one character of the text: counts in the
  // file never size anything by themselves.
  const std::size_t numbers = 4 + m.faceSizes.size() + m.normals.size() + m.vertices.size();
  check(numbers <= text.size());

  // The drawing routine walks faceSizes over vertices and one normal per face: the lists
  // must agree with each other.
  const std::size_t faces = m.numFaces > 0 ? static_cast<std::size_t>(m.numFaces) : 0;
  check(m.faceSizes.size() == faces);
  check(m.normals.size() == (format == NormalFormat::None ? 0 : 3 * faces));
  std::size_t corners = 0;
  for (int n : m.faceSizes) corners += n > 0 ? static_cast<std::size_t>(n) : 0;
  check(m.vertices.size() == 3 * corners);

  check(allFinite(m.vertices) && allFinite(m.normals));
  for (float channel : m.color) check(std::isfinite(channel));
  if (format == NormalFormat::WholeNumber || format == NormalFormat::TruncatedDecimal) check(allWhole(m.normals));
  check(std::isfinite(m.horizontalRadius) && m.horizontalRadius >= 0.0f && std::isfinite(m.top));
  return 0;
}
