#pragma once
// The model file shared by every element kind: a face count, a colour, then one record per
// face (vertex count, face normal, vertices). Parsed once per kind and shared by all elements
// of that kind; each element keeps its own colour and cell.
#include <string>
#include <string_view>
#include <vector>

// How a model file writes each face normal.
enum class NormalFormat {
  Decimal,           // three decimals
  WholeNumber,       // three whole numbers; a decimal point is an error
  TruncatedDecimal,  // three decimals, each kept truncated toward zero (floor tiles)
  None,              // no normal in the face record (the reduced build's start and teleporter)
};

struct ModelGeometry {
  int numFaces = 0;
  float color[3] = {0.0f, 0.0f, 0.0f};
  std::vector<int> faceSizes;     // as read; a negative count is kept and draws an empty polygon
  std::vector<float> normals;     // three per face (empty for NormalFormat::None)
  std::vector<float> vertices;    // three per vertex, faces one after the other
  float horizontalRadius = 0.0f;  // farthest reach of a vertex from the vertical axis
  float top = 0.0f;               // highest vertex above the anchor
};

struct ModelParseResult {
  bool ok = false;
  std::string error;  // what is wrong, when !ok; does not name the file
  ModelGeometry model;
};

// The most faces and vertices (over all faces) a model may have. A maze can show some 500
// elements of a kind at once, so these keep the frame of the largest maze with every model at
// its limit within about a tenth of a second on a software renderer, and Esc within reach.
inline constexpr int kMaxModelFaces = 256;
inline constexpr int kMaxModelVertices = 1024;

// Parses the text of a model file. A model beyond the limits above is refused. Counts are not trusted: nothing is
// reserved from them, and the text running out before the last vertex is an error.
ModelParseResult parseModel(std::string_view text, NormalFormat format);

// The parsed model of a file in the working directory, read on first use and kept. A file that
// cannot be opened prints "Couldn't open file <name>" and ends the process with status 1; a
// malformed one prints "Couldn't read file <name>: <what is wrong>" and does the same.
const ModelGeometry& loadModel(const char* fileName, NormalFormat format);

// The farthest horizontal reach of any model loaded so far, from its anchor's vertical axis.
float largestLoadedRadius();

// How many models have been loaded so far (it grows as element kinds are first made).
int loadedModelCount();

// The model of `fileName` if it has been loaded (in any normal format), or nullptr.
const ModelGeometry* loadedModel(const char* fileName);

// Forgets every loaded model, so the next loadModel reads its file again (tests).
void forgetLoadedModels();

// How the shared drawing routine sends a face's vertices.
struct FaceStyle {
  bool textureCorners = false;   // corner texture coordinates for vertices 0 to 3
  bool sendNormals = true;       // glNormal3f with every vertex
  bool firstFaceNormal = false;  // every face carries the first face's normal
};

// Emits every face of the model as a GL_POLYGON under the current matrix and material.
void drawModelFaces(const ModelGeometry& model, FaceStyle style);

// The drawing routine every model element shares: at the centre of cell (row, col), `height`
// above the floor, turned by `angle` degrees about the vertical axis when `turned` is set,
// with the diffuse material (rgb, 1) for front faces (set through setDiffuseMaterial, so that a
// DrawRun leaves out setting it again).
void drawModelAtCell(const ModelGeometry& model, int row, int col, float height, bool turned, float angle,
                     const float rgb[3], FaceStyle style);
