// glBegin/glEnd and the current attributes. Every primitive is turned into plain triangles or
// lines as it ends and queued; while a display list is compiled it goes into the list instead
// (display_lists.cpp).
#include <cstddef>

#include "context.h"
#include "display_lists.h"

// Lines, strips and loops become separate segments; every other mode becomes triangles.
GLenum pieceMode(GLenum mode) {
  return mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP ? GL_LINES : GL_TRIANGLES;
}

// Appends to out three indices per triangle or two per segment. Vertices that complete no piece
// are dropped, and GL_POINTS adds nothing.
void pieceIndices(GLenum mode, std::size_t n, std::vector<std::uint32_t>& out) {
  using I = std::uint32_t;
  switch (mode) {
    case GL_TRIANGLES:
      for (I i = 0; i + 2 < n; i += 3) out.insert(out.end(), {i, i + 1, i + 2});
      break;
    case GL_POLYGON:
    case GL_TRIANGLE_FAN:
      for (I i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
      break;
    case GL_TRIANGLE_STRIP:
      // Odd triangles swap their first two indices to keep the strip's winding: n = 5 gives 0 1 2,
      // 2 1 3, 2 3 4.
      for (I i = 0; i + 2 < n; ++i)
        if (i % 2 == 0)
          out.insert(out.end(), {i, i + 1, i + 2});
        else
          out.insert(out.end(), {i + 1, i, i + 2});
      break;
    case GL_QUADS:
      for (I i = 0; i + 3 < n; i += 4) out.insert(out.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
      break;
    case GL_QUAD_STRIP:
      // Each pair of rungs makes a quad as two triangles: n = 6 gives 0 1 3, 0 3 2, then 2 3 5, 2
      // 5 4.
      for (I i = 0; i + 3 < n; i += 2) out.insert(out.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
      break;
    case GL_LINES:
      for (I i = 0; i + 1 < n; i += 2) out.insert(out.end(), {i, i + 1});
      break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      for (I i = 0; i + 1 < n; ++i) out.insert(out.end(), {i, i + 1});
      // The closing segment needs more than two vertices, so a two-vertex loop does not draw its
      // one segment twice.
      if (mode == GL_LINE_LOOP && n > 2) out.insert(out.end(), {static_cast<I>(n - 1), 0});
      break;
    default: break;
  }
}

void vglBegin(GLenum mode) {
  OpenPrimitive& p = context().primitive;
  if (p.open) return reportMisuse(GL_INVALID_OPERATION, "glBegin inside glBegin/glEnd");
  // The modes run from GL_POINTS (0) to GL_POLYGON (9), so any larger value is unknown.
  if (mode > GL_POLYGON) return reportMisuse(GL_INVALID_ENUM, "glBegin of an unknown primitive");
  if (mode == GL_POINTS) reportMisuse(GL_NO_ERROR, "glBegin(GL_POINTS): the layer draws no points");
  p.open = true;
  p.mode = mode;
  p.vertices.clear();
  p.inherits.clear();
}

void vglEnd() {
  Context& c = context();
  OpenPrimitive& p = c.primitive;
  if (!p.open) return reportMisuse(GL_INVALID_OPERATION, "glEnd without glBegin");
  p.open = false;
  // The list splits the primitive into pieces itself and merges it into its runs.
  if (c.lists.compiling) return compilePrimitive(p);
  std::vector<std::uint32_t> indices;
  pieceIndices(p.mode, p.vertices.size(), indices);
  std::vector<Vertex> pieces;
  pieces.reserve(indices.size());
  for (const std::uint32_t i : indices) pieces.push_back(p.vertices[i]);
  queueVertices(pieceMode(p.mode), pieces.data(), pieces.size());
}

void vglVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  Context& c = context();
  OpenPrimitive& p = c.primitive;
  if (!p.open) return reportMisuse(GL_NO_ERROR, "glVertex outside glBegin/glEnd: left out");
  // In a list, the vertex takes the list's last normal and texture coordinate and is marked with
  // those it must inherit when the list is called.
  if (c.lists.compiling) return compileVertex(p, x, y, z);
  const auto& n = c.current.normal;
  const auto& t = c.current.texCoord;
  // The vertex copies the current normal and texture coordinate as they are now, so later calls to
  // glNormal3f or glTexCoord2f leave it unchanged.
  p.vertices.push_back({{x, y, z}, {n[0], n[1], n[2]}, {t[0], t[1]}});
}

void vglVertex2f(GLfloat x, GLfloat y) { vglVertex3f(x, y, 0.0f); }

void vglNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  Context& c = context();
  if (c.lists.compiling) return compileNormal({x, y, z});
  c.current.normal = {x, y, z};
}

void vglTexCoord2f(GLfloat s, GLfloat t) {
  Context& c = context();
  if (c.lists.compiling) return compileTexCoord({s, t});
  c.current.texCoord = {s, t};
}

void vglColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  Context& c = context();
  if (c.lists.compiling) return compileColor({r, g, b, a});
  c.current.color = {r, g, b, a};
}

void vglColor3f(GLfloat r, GLfloat g, GLfloat b) { vglColor4f(r, g, b, 1.0f); }
