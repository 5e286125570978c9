#pragma once
// The renderer's part of the layer's state (context.h): the shader program that stands in for
// the fixed-function pipeline, what each of its uniforms holds, and the batch of queued
// vertices with the state they are drawn in. renderer.cpp draws with it.
#include <array>
#include <vector>

#include "gl_constants.h"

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

// A queued vertex, in eye coordinates, with what it takes from the state it was given in: the
// diffuse material under lighting or else the colour, whether texturing was on, and whether the
// clip plane was. Carried by each vertex, these need not keep draws apart.
struct BatchVertex {
  Vertex eye;
  float colour[4];
  float textured;
  float clipped;
};

// Everything else but the modelview matrix and the primitive kind that a draw depends on; draws
// in equal states join one batch of their kind. Values that do not count in a state (the light
// while lighting is off, the clip plane while clipping is off) do not keep draws apart.
struct BatchState {
  bool lighting = false, light0 = false, normalize = false, fog = false;
  std::array<float, 4> lightEye{}, lightDiffuse{};
  float fogStart = 0, fogEnd = 0;
  std::array<float, 4> fogColor{};
  std::array<float, 4> clipPlane{};  // the plane of the batch's clipped vertices
  std::array<float, 16> projection{};

  bool operator==(const BatchState&) const = default;
};

enum Uniform {
  kModelView,
  kProjection,
  kNormalMatrix,
  kLighting,
  kLight0,
  kNormalize,
  kLightEye,
  kLightDiffuse,
  kClipPlane,
  kTexture,
  kFog,
  kFogStart,
  kFogEnd,
  kFogColor,
  kUniformCount
};

// What a uniform was last set to, so that a draw sends only what changed.
struct UniformCache {
  GLint location = -1;
  float value[16] = {};
  int size = -1;
};

struct Renderer {
  bool ready = false;  // vglSetUp has built the program and the buffer
  GLuint program = 0;
  std::array<UniformCache, kUniformCount> uniforms;
  GLuint streamBuffer = 0;
  bool attributesPointed = false;  // the vertex attributes point into streamBuffer
  // The queued vertices in one state, in two batches by primitive kind: triangles, then lines.
  // The two are sent together, triangles first: where a line and a face meet at equal depth the
  // face may win where GL's order would have let the line win.
  BatchState batchState;
  std::vector<BatchVertex> triangles, lines;
  // The texture bound in the real GL, once the layer has bound one: binding it again changes
  // nothing and sends nothing.
  bool textureKnown = false;
  GLuint boundTexture = 0;
};

// Builds the program and the buffer (the real GL context must be current), and lets them go.
void setUpRenderer(Renderer& renderer);
void shutDownRenderer(Renderer& renderer);
