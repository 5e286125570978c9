#pragma once
// The fixed-function state the layer emulates, and the one way it draws: a mesh of vertices
// with the state as it stands at the call. Draws are gathered, already in eye coordinates, into
// one batch for as long as nothing else changes, and sent to the real GL as a single draw: a
// frame of a few hundred elements costs the browser a few dozen draws.
#include <array>
#include <cstddef>
#include <vector>

#include "backend.h"
#include "matrix.h"

struct Vertex {
  float position[3];
  float normal[3];
  float texCoord[2];
};

// Vertices drawn as one primitive kind: independent triangles or line segments.
struct Mesh {
  GLenum mode = GL_TRIANGLES;
  std::vector<Vertex> vertices;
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

  // Current vertex attributes.
  std::array<float, 4> color{1, 1, 1, 1};
  std::array<float, 3> normal{0, 0, 1};
  std::array<float, 2> texCoord{0, 0};
};

FixedState& fixedState();
Matrix& currentMatrix();

// Draws a mesh with the fixed-function state as it is now.
void drawMesh(const Mesh& mesh);
void drawVertices(GLenum mode, const Vertex* vertices, std::size_t count);

// Sends the batch gathered so far. Called before anything of the real GL changes that the batch
// depends on (textures, depth test, culling), and before the picture is cleared, read or shown.
void flushDrawing();
