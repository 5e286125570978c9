#pragma once
// The layer's state, in one object: what GL would hold in its context (matrices, switches,
// light, material, fog, clip plane, current attributes, display lists), the primitive being
// given, the shapes made so far, and the renderer's batch. vglSetUp readies it for drawing,
// vglShutDown puts it back as it was before (context.cpp); every entry point works on it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "matrix.h"
#include "renderer.h"
#include "vgl.h"

// The current vertex attributes; glPushAttrib saves them.
struct CurrentAttributes {
  std::array<float, 4> color{1, 1, 1, 1};
  std::array<float, 3> normal{0, 0, 1};
  std::array<float, 2> texCoord{0, 0};
};

struct FixedState {
  std::vector<Matrix> modelview{identityMatrix()}, projection{identityMatrix()};
  bool editingProjection = false;

  bool lighting = false, light0 = false, fog = false, texturing = false, clipPlane0 = false, normalize = false;
  std::array<float, 4> lightDiffuse{1, 1, 1, 1};
  std::array<float, 4> lightEyePosition{0, 0, 1, 0};
  std::array<float, 4> materialDiffuse{0.8f, 0.8f, 0.8f, 1};
  float fogStart = 0, fogEnd = 1;
  std::array<float, 4> fogColor{0, 0, 0, 0};
  std::array<float, 4> clipEyePlane{0, 0, 0, 0};
  // The viewport's size, for the layer's own use (level_of_detail.cpp); 0 until known.
  int viewportWidth = 0, viewportHeight = 0;
};

// What a list vertex takes from the state when the list is called: the attributes the list had
// not set yet when the vertex was given.
enum InheritedAttribute : std::uint8_t { kInheritsNormal = 1, kInheritsTexCoord = 2 };

// A glBegin not yet ended: its vertices, and while a list is compiled, what each inherits.
struct OpenPrimitive {
  bool open = false;
  GLenum mode = 0;
  std::vector<Vertex> vertices;
  std::vector<std::uint8_t> inherits;
};

// A large list run kept in buffers of the real GL (drawResident): its distinct vertices, and the
// indices of its primitives' corners into them. With the clip plane on, only the primitives with
// a corner on the visible side are drawn: the index buffers of those, for the few latest sets of
// vertices found on that side (a run called under one plane at many places finds the same set).
struct ResidentRun {
  bool made = false;
  bool queued = false;  // too many distinct vertices for 16-bit indices: queued at each call instead
  GLuint vertexBuffer = 0, indexBuffer = 0;
  std::vector<Vertex> vertices;
  float radius = 0;  // of the farthest vertex from the origin
  std::vector<std::uint16_t> indices;
  struct Shown {
    std::vector<std::uint64_t> visible;  // a bit by vertex: on the visible side
    GLuint indexBuffer = 0;
    GLsizei count = 0;
  };
  std::vector<Shown> shown;  // the latest last
};

// Where a run lies, and coarser copies of it for when it lies far away (level_of_detail.cpp).
struct ListRun;
struct RunDetail {
  bool made = false;            // the bounding sphere
  bool coarserMade = false;     // the copies
  float centre[3] = {0, 0, 0};  // of the run's bounding sphere, in its own coordinates
  float radius = 0;
  // The coarser copies, finest first, and how far (in the run's coordinates) each moves a
  // vertex at most.
  std::vector<ListRun> coarser;
  std::vector<float> error;
};

// Primitives of one kind that a list draws in one colour: the colour the list set before them,
// or (setsColor false) the one current when it is called.
struct ListRun {
  Mesh mesh;
  bool setsColor = false;
  std::array<float, 4> color{};
  std::vector<std::uint8_t> inherits;                     // by vertex; empty when no vertex inherits anything
  bool inheritsNormal = false, inheritsTexCoord = false;  // any vertex does
  // A large run in buffers of the real GL, made at its first call: see drawResident.
  ResidentRun resident;
  RunDetail detail;
};

struct DisplayList {
  std::vector<ListRun> runs;
  // The last current attributes the list sets, which stay current after a call.
  bool setsNormal = false, setsTexCoord = false, setsColor = false;
  CurrentAttributes last;
};

struct DisplayLists {
  std::map<GLuint, DisplayList> byName;
  GLuint nextName = 1;
  // The list being compiled.
  bool compiling = false;
  GLuint compilingName = 0;
  bool executeAtEnd = false;  // GL_COMPILE_AND_EXECUTE
  bool colorPending = false;  // a colour set since the last primitive
  DisplayList compiled;
};

// The GLUT solids and the font's glyphs, made once for each size or character.
struct Shapes {
  std::map<std::tuple<int, double, double, int, int>, Mesh> solids;
  std::map<int, Mesh> glyphs;
};

struct Misuse {
  GLenum error = GL_NO_ERROR;    // the first since glGetError last read it
  std::set<std::string> logged;  // what a release build has said once
};

struct Context {
  FixedState fixed;
  CurrentAttributes current;
  std::vector<CurrentAttributes> savedAttributes;
  OpenPrimitive primitive;
  DisplayLists lists;
  Shapes shapes;
  Renderer renderer;
  Misuse misuse;
};

Context& context();

// The matrix that matrix calls change (glMatrixMode).
Matrix& currentMatrix();

// Reports misuse (see vgl.h): sets `error` unless one is pending or it is GL_NO_ERROR, then
// stops a debug build, or logs `what` once in a release build.
void reportMisuse(GLenum error, const std::string& what);
// For a call that a list being compiled would record: reports it while a list is being
// compiled, since the layer carries it out at once.
void reportIfCompiling(const char* call);

// The switch the layer keeps for `cap` (lighting, fog, texturing...), or nullptr for one that
// passes to the real GL.
bool* fixedSwitch(GLenum cap);

// Transforms the vertices to eye coordinates with the state as it is now and adds them to the
// batch (renderer.cpp), which is sent when the state changes or the picture is needed.
void queueVertices(GLenum mode, const Vertex* vertices, std::size_t count);
void queueMesh(const Mesh& mesh);

// Runs of a list at least this large are drawn from a buffer of their own under the modelview
// matrix, each call one draw, instead of being transformed and queued vertex by vertex: a field
// of wire domes would otherwise send every dome's vertices again each frame.
inline constexpr std::size_t kResidentRunVertices = 512;
// Sends the batches, then draws `run` from its buffers (made now if it has none) in the state as
// it is, with the current colour or material for all of its vertices; a run too large for 16-bit
// indices is queued instead.
void drawResident(ListRun& run);
// Deletes the buffers of the runs of `list`.
void forgetResident(DisplayList& list);

// The vertex indices of a primitive of `count` vertices as independent triangles (GL_TRIANGLES)
// or line segments (GL_LINES): a polygon as a fan from its first corner, as GL draws it.
GLenum pieceMode(GLenum mode);
void pieceIndices(GLenum mode, std::size_t count, std::vector<std::uint32_t>& out);
