// glBegin/glEnd and display lists. Every primitive is turned into plain triangles or lines as it
// ends (a polygon into a fan from its first corner, as GL draws it); a display list keeps those
// vertices, so that calling it hands them to the batch at once.
#include "legacy.h"

#include <cstddef>
#include <map>

#include "state.h"

namespace {
// Holds the primitive between vglBegin and vglEnd: its mode, its vertices so far, and whether a
// vglBegin is open. Without an open primitive, vertices and vglEnd are ignored.
struct Primitive {
  GLenum mode = 0;
  std::vector<Vertex> vertices;
  bool open = false;
};
Primitive current;

// A compiled list holds its pieces split into a triangle mesh and a line mesh, plus the last
// normal, texture coordinate and colour its calls set.
struct DisplayList {
  Mesh triangles, lines;
  // The current attributes the list's calls set, given again after each call.
  bool setsNormal = false, setsTexCoord = false, setsColor = false;
  std::array<float, 3> normal{};
  std::array<float, 2> texCoord{};
  std::array<float, 4> color{};
};
std::map<GLuint, DisplayList> lists;
// Names start at 1 and only grow, so 0 is never a list name and vglNewList can reject it.
GLuint nextListName = 1;

// The list being compiled: its vertices so far, and what it sets.
bool compiling = false;
GLuint compilingName = 0;
// The compiled pieces, in the order vglEnd produced them; vglEndList moves them into the named
// list.
std::vector<Vertex> compiledTriangles, compiledLines;
DisplayList compiledAttributes;

bool isLines(GLenum mode) { return mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP; }

// The primitive's vertices as independent triangles or line segments.
void appendPieces(GLenum mode, const std::vector<Vertex>& v, std::vector<Vertex>& out) {
  const std::size_t n = v.size();
  switch (mode) {
    case GL_TRIANGLES:
      // Leftover vertices that do not make a whole triangle are dropped: seven vertices give two
      // triangles.
      for (std::size_t i = 0; i + 2 < n; i += 3) out.insert(out.end(), {v[i], v[i + 1], v[i + 2]});
      break;
    case GL_POLYGON:
    case GL_TRIANGLE_FAN:
      // n vertices give n-2 triangles around v[0]: five give (0,1,2), (0,2,3) and (0,3,4).
      for (std::size_t i = 1; i + 1 < n; ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
      break;
    case GL_TRIANGLE_STRIP:
      // Every second triangle swaps its first two vertices so all keep the strip's winding:
      // vertices 0 to 3 give (0,1,2), then (2,1,3).
      for (std::size_t i = 0; i + 2 < n; ++i)
        if (i % 2 == 0)
          out.insert(out.end(), {v[i], v[i + 1], v[i + 2]});
        else
          out.insert(out.end(), {v[i + 1], v[i], v[i + 2]});
      break;
    case GL_QUADS:
      // Each quad a,b,c,d becomes (a,b,c) and (a,c,d).
      for (std::size_t i = 0; i + 3 < n; i += 4) out.insert(out.end(), {v[i], v[i + 1], v[i + 2], v[i], v[i + 2], v[i + 3]});
      break;
    case GL_QUAD_STRIP:
      // Each quad advances two vertices, and quad i, i+1, i+3, i+2 is split along its i to i+3
      // diagonal. Six vertices give two quads and four triangles.
      for (std::size_t i = 0; i + 3 < n; i += 2)
        out.insert(out.end(), {v[i], v[i + 1], v[i + 3], v[i], v[i + 3], v[i + 2]});
      break;
    case GL_LINES:
      for (std::size_t i = 0; i + 1 < n; i += 2) out.insert(out.end(), {v[i], v[i + 1]});
      break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      for (std::size_t i = 0; i + 1 < n; ++i) out.insert(out.end(), {v[i], v[i + 1]});
      // A loop closes with a segment from last to first. This is skipped for two vertices, where
      // it would repeat the only segment.
      if (mode == GL_LINE_LOOP && n > 2) out.insert(out.end(), {v[n - 1], v[0]});
      break;
    // GL_POINTS and unknown modes give no pieces.
    default:
      break;
  }
}

void drawNow(GLenum mode, const std::vector<Vertex>& pieces) { drawVertices(mode, pieces.data(), pieces.size()); }
}  // namespace

void vglBegin(GLenum mode) {
  current.mode = mode;
  current.vertices.clear();
  current.open = true;
}

void vglEnd() {
  if (!current.open) return;
  current.open = false;
  const bool lines = isLines(current.mode);
  // While compiling, nothing is drawn; the pieces only join the list being built.
  if (compiling) {
    appendPieces(current.mode, current.vertices, lines ? compiledLines : compiledTriangles);
    return;
  }
  std::vector<Vertex> pieces;
  appendPieces(current.mode, current.vertices, pieces);
  // Lines and triangles each go out as independent pieces, so one draw mode covers every primitive
  // of their kind.
  drawNow(lines ? GL_LINES : GL_TRIANGLES, pieces);
}

void vglVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  if (!current.open) return;
  const FixedState& s = fixedState();
  // While compiling, a normal or texture coordinate the list has set wins over the current state.
  // No colour is stored per vertex.
  const std::array<float, 3>& n = compiling && compiledAttributes.setsNormal ? compiledAttributes.normal : s.normal;
  const std::array<float, 2>& t =
      compiling && compiledAttributes.setsTexCoord ? compiledAttributes.texCoord : s.texCoord;
  current.vertices.push_back({{x, y, z}, {n[0], n[1], n[2]}, {t[0], t[1]}});
}

void vglVertex2f(GLfloat x, GLfloat y) { vglVertex3f(x, y, 0.0f); }

void vglNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  if (compiling) {
    compiledAttributes.setsNormal = true;
    compiledAttributes.normal = {x, y, z};
  } else {
    fixedState().normal = {x, y, z};
  }
}

void vglTexCoord2f(GLfloat s, GLfloat t) {
  if (compiling) {
    compiledAttributes.setsTexCoord = true;
    compiledAttributes.texCoord = {s, t};
  } else {
    fixedState().texCoord = {s, t};
  }
}

void vglColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  if (compiling) {
    compiledAttributes.setsColor = true;
    compiledAttributes.color = {r, g, b, a};
  } else {
    fixedState().color = {r, g, b, a};
  }
}

void vglColor3f(GLfloat r, GLfloat g, GLfloat b) { vglColor4f(r, g, b, 1.0f); }

// ---- Display lists: geometry and the current attributes; other calls run as they are made ----

GLuint vglGenLists(GLsizei range) {
  // Names are consecutive: asking for 3 on the first call returns 1, and the next call starts at
  // 4.
  if (range <= 0) return 0;
  const GLuint first = nextListName;
  nextListName += static_cast<GLuint>(range);
  return first;
}

void vglNewList(GLuint list, GLenum) {
  // A nested vglNewList and name 0 are ignored, and the mode argument is not read.
  if (compiling || list == 0) return;
  compiling = true;
  compilingName = list;
  compiledTriangles.clear();
  compiledLines.clear();
  compiledAttributes = DisplayList{};
}

void vglEndList() {
  if (!compiling) return;
  compiling = false;
  DisplayList& list = lists[compilingName];
  // The copy brings the flags and values; the meshes are then replaced by the compiled vertices. A
  // list already under this name is overwritten.
  list = compiledAttributes;
  list.triangles = {GL_TRIANGLES, compiledTriangles};
  list.lines = {GL_LINES, compiledLines};
}

void vglCallList(GLuint name) {
  const auto found = lists.find(name);
  if (found == lists.end()) return;
  const DisplayList& list = found->second;
  // Both meshes are handed to drawMesh before the list's attributes are applied. Afterwards the
  // attributes stand as if the list's calls had just run.
  drawMesh(list.triangles);
  drawMesh(list.lines);
  FixedState& s = fixedState();
  if (list.setsNormal) s.normal = list.normal;
  if (list.setsTexCoord) s.texCoord = list.texCoord;
  if (list.setsColor) s.color = list.color;
}

void vglDeleteLists(GLuint first, GLsizei range) {
  for (GLsizei i = 0; i < range; ++i) {
    // Names that have no list are skipped, and a range of zero or less deletes nothing.
    lists.erase(first + static_cast<GLuint>(i));
  }
}
