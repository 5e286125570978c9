/*
 * Reads model files into shared geometry and draws it. parseModel reads every number through
 * NumberScanner, checking each one, and fills a ModelGeometry with face sizes, normals, vertices
 * and the model's reach. loadModel caches each result in a function-local map keyed by file name
 * and normal format, so all elements of a kind point at one entry. Drawing goes through
 * drawModelFaces, which sends the faces either through a compiled list or directly;
 * drawModelAtCell wraps it with the cell translation, turn and material.
 */
#include "models/model.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>

#include "media/datafile.h"
#include "render/compiled_faces.h"
#include "render/compiled_shapes.h"
#include "render/draw_run.h"
#include "render/frame_context.h"

namespace {

// Reads numbers the way the C library's scanf family converts them, but checks every
// conversion. Works on a NUL-terminated copy of the text so strtol/strtof stop at its end.
class NumberScanner {
 public:
  // The text is copied so that c_str supplies the terminator strtol and strtof stop at; pos_
  // indexes into that copy.
  explicit NumberScanner(std::string_view text) : text_(text) {}

  bool readInt(int& out) {
    skipSpace();
    const char* begin = text_.c_str() + pos_;
    char* end = nullptr;
    // errno is cleared first so that an ERANGE below comes from this conversion alone. A long
    // wider than int also fails the range test, for example 3000000000 with a 64-bit long.
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // A decimal point would leave its fraction to be read as the next number.
    if (end == begin || *end == '.') return false;
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return false;
    // Only a successful read moves pos_, so after a failure atEnd can tell a bad token from the
    // end of the text.
    pos_ += static_cast<size_t>(end - begin);
    out = static_cast<int>(value);
    return true;
  }

  bool readFloat(float& out) {
    skipSpace();
    const char* begin = text_.c_str() + pos_;
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    // Text that overflows, such as 1e99, converts to infinity and is refused here, as are inf and
    // nan written out.
    if (end == begin || !std::isfinite(value)) return false;
    pos_ += static_cast<size_t>(end - begin);
    out = value;
    return true;
  }

  bool atEnd() {
    skipSpace();
    return pos_ >= text_.size();
  }

 private:
  // These are the six characters isspace accepts in the C locale.
  void skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\v' || text_[pos_] == '\f'))
      ++pos_;
  }

  std::string text_;
  size_t pos_ = 0;
};

// "face 3 of 12" (counted from 1) for messages.
std::string faceName(int face, int count) {
  return "face " + std::to_string(face + 1) + " of " + std::to_string(count);
}

// Some components of this face may already be pushed when a later one fails, but the caller then
// abandons the whole result.
bool readNormal(NumberScanner& in, NormalFormat format, std::vector<float>& normals) {
  for (int k = 0; k < 3; ++k) {
    if (format == NormalFormat::WholeNumber) {
      int value = 0;
      if (!in.readInt(value)) return false;
      normals.push_back(static_cast<float>(value));
    } else {
      float value = 0.0f;
      if (!in.readFloat(value)) return false;
      if (format == NormalFormat::TruncatedDecimal) {
        // Floor tiles keep only whole components.
        if (std::fabs(value) >= 2147483648.0f) return false;
        value = static_cast<float>(static_cast<int>(value));
      }
      normals.push_back(value);
    }
  }
  return true;
}

}  // namespace

ModelParseResult parseModel(std::string_view text, NormalFormat format) {
  ModelParseResult result;
  ModelGeometry& model = result.model;
  NumberScanner in(text);
  // Each error path returns a copy of result with ok false and the message set; the model inside
  // it is partial.
  auto fail = [&](std::string what) {
    result.ok = false;
    result.error = std::move(what);
    return result;
  };

  if (!in.readInt(model.numFaces))
    return fail(in.atEnd() ? "the file is empty" : "the face count is not a whole number");
  for (float& channel : model.color)
    if (!in.readFloat(channel))
      return fail(in.atEnd() ? "the file ends before the colour" : "the colour is not three numbers");

  // The face limit is checked only after the colour is read. A negative count passes and reads no
  // face records.
  if (model.numFaces > kMaxModelFaces)
    return fail("it has " + std::to_string(model.numFaces) + " faces, more than the " + std::to_string(kMaxModelFaces) +
                " a model may have");
  long vertexCount = 0;
  for (int face = 0; face < model.numFaces; ++face) {
    int size = 0;
    if (!in.readInt(size))
      return fail(faceName(face, model.numFaces) +
                  (in.atEnd() ? ": the file ends before it" : ": the vertex count is not a whole number"));
    // A negative size adds nothing to the total and reads no vertices, but it is still stored. The
    // running total is a long checked after every face, so a face of 2000 vertices fails at that
    // face.
    if (size > 0) vertexCount += size;
    if (vertexCount > kMaxModelVertices)
      return fail(faceName(face, model.numFaces) + ": the faces so far have " + std::to_string(vertexCount) +
                  " vertices, more than the " + std::to_string(kMaxModelVertices) + " a model may have");
    model.faceSizes.push_back(size);
    // With None, no normal is read, so normals stays empty.
    if (format != NormalFormat::None && !readNormal(in, format, model.normals)) {
      const char* kind = format == NormalFormat::WholeNumber ? "three whole numbers" : "three numbers";
      return fail(faceName(face, model.numFaces) + (in.atEnd() ? std::string(": the file ends in its normal")
                                                               : ": the normal is not " + std::string(kind)));
    }
    for (int v = 0; v < size; ++v) {
      for (int k = 0; k < 3; ++k) {
        float coordinate = 0.0f;
        if (!in.readFloat(coordinate))
          return fail(faceName(face, model.numFaces) + ", vertex " + std::to_string(v + 1) +
                      (in.atEnd() ? ": the file ends early" : ": a coordinate is not a number"));
        model.vertices.push_back(coordinate);
      }
    }
  }
  // Once every vertex is read, each triple gives its distance from the vertical axis and its
  // height: a vertex at (3, 4, 2) gives reach 5 and top 2. Both start at 0, so a model lying
  // wholly below its anchor keeps top 0.
  for (size_t v = 0; v + 2 < model.vertices.size(); v += 3) {
    const float x = model.vertices[v], y = model.vertices[v + 1];
    // In double and capped: a coordinate near the float limit has a square beyond it.
    const double reach = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
    model.horizontalRadius = std::max(model.horizontalRadius,
                                      static_cast<float>(std::min<double>(reach, std::numeric_limits<float>::max())));
    model.top = std::max(model.top, model.vertices[v + 2]);
  }
  // Any text after the last face's vertices is left unread.
  result.ok = true;
  return result;
}

namespace {
constexpr std::size_t kMaxModelFileBytes = 16u << 20;

std::map<std::string, ModelGeometry>& loadedModels() {
  static std::map<std::string, ModelGeometry> models;
  return models;
}
}  // namespace

const ModelGeometry& loadModel(const char* fileName, NormalFormat format) {
  auto& models = loadedModels();
  // The key joins the name and the format number, so one file read in two normal formats is parsed
  // and kept twice.
  const std::string key = std::string(fileName) + '/' + std::to_string(static_cast<int>(format));
  if (auto found = models.find(key); found != models.end()) return found->second;

  std::string contents;
  DataFileStatus status = readDataFile(fileName, kMaxModelFileBytes, contents);
  if (status == DataFileStatus::CannotOpen) {
    std::printf("Couldn't open file %s\n", fileName);
    std::fflush(stdout);
    std::exit(1);
  }
  // An over-limit file is refused without parsing, and goes through the same report and exit as a
  // malformed one.
  ModelParseResult parsed = status == DataFileStatus::TooLarge
                                ? ModelParseResult{false, "the file is larger than 16 MiB", {}}
                                : parseModel(contents, format);
  if (!parsed.ok) {
    std::printf("Couldn't read file %s: %s\n", fileName, parsed.error.c_str());
    std::fflush(stdout);
    std::exit(1);
  }
  // std::map does not move its entries on insertion, so the returned reference stays valid until
  // forgetLoadedModels clears the map.
  return models.emplace(key, std::move(parsed.model)).first->second;
}

float largestLoadedRadius() {
  float radius = 0.0f;
  for (const auto& [name, model] : loadedModels()) radius = std::max(radius, model.horizontalRadius);
  return radius;
}

int loadedModelCount() { return static_cast<int>(loadedModels().size()); }

// The match is on "name/", so any format counts. When there are several, key order picks the
// lowest format number.
const ModelGeometry* loadedModel(const char* fileName) {
  const std::string prefix = std::string(fileName) + '/';
  for (const auto& [key, model] : loadedModels())
    if (key.compare(0, prefix.size(), prefix) == 0) return &model;
  return nullptr;
}

void forgetLoadedModels() {
  forgetCompiledFaces();
  forgetCompiledShapes();
  loadedModels().clear();
}

namespace {
// A face style's three switches as bits: the style's own display list.
int styleBits(FaceStyle style) {
  // Bits 1, 2 and 4 give the eight styles eight distinct numbers; a style with texture corners and
  // normals is 3.
  return (style.textureCorners ? 1 : 0) | (style.sendNormals ? 2 : 0) | (style.firstFaceNormal ? 4 : 0);
}

void submitModelFaces(const ModelGeometry& model, FaceStyle style) {
  static const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // One pointer walks the vertices face after face, so the face sizes must add up to what
  // parseModel stored.
  const float* vertex = model.vertices.data();
  const bool normals = style.sendNormals && !model.normals.empty();
  for (int f = 0; f < model.numFaces; ++f) {
    // firstFaceNormal reuses components 0 to 2 for every face. A None model has no normals and
    // sends none, even with sendNormals set.
    const float* normal = normals ? &model.normals[3 * static_cast<size_t>(style.firstFaceNormal ? 0 : f)] : nullptr;
    glBegin(GL_POLYGON);
    for (int k = 0; k < model.faceSizes[f]; ++k) {
      if (normal) glNormal3f(normal[0], normal[1], normal[2]);
      // Only the first four vertices get corners; later vertices keep the current texture
      // coordinate, the fourth corner.
      if (style.textureCorners && k < 4) glTexCoord2f(corners[k][0], corners[k][1]);
      glVertex3f(vertex[0], vertex[1], vertex[2]);
      vertex += 3;
    }
    glEnd();
  }
}
}  // namespace

void drawModelFaces(const ModelGeometry& model, FaceStyle style) {
  // With compiled faces on, submission goes through callCompiledFaces, given the model's address
  // and the style bits.
  if (frameContext().shortcuts.compiledFaces)
    callCompiledFaces(&model, styleBits(style), [&] { submitModelFaces(model, style); });
  else
    submitModelFaces(model, style);
}

void drawModelAtCell(const ModelGeometry& model, int row, int col, float height, bool turned, float angle,
                     const float rgb[3], FaceStyle style) {
  glPushMatrix();
  // Cells are 5 units wide and the model sits at the cell centre, so row 2, column 3 gives (12.5,
  // 17.5).
  glTranslatef(5 * row + 2.5f, 5 * col + 2.5f, height);
  if (turned) glRotatef(angle, 0.0f, 0.0f, 1.0f);
  const float material[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
  setDiffuseMaterial(material);
  drawModelFaces(model, style);
  glPopMatrix();
}
