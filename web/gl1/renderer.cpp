// The shaders that stand in for the fixed-function pipeline: per-vertex lighting with one
// positional light and a diffuse material (plus the default ambient), texture modulate, linear
// fog on the eye distance, and one user clip plane.
#include <cstddef>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "state.h"

namespace {
const char* kVertexShader = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uLight0;
uniform bool uNormalize;
uniform vec4 uLightEye;
uniform vec4 uLightDiffuse;
uniform vec4 uDiffuse;
uniform vec4 uColor;
uniform vec4 uClipPlane;
varying vec4 vColor;
varying vec2 vTexCoord;
varying float vFogDistance;
varying float vClipDistance;
void main() {
  vec4 eye = uModelView * vec4(aPosition, 1.0);
  gl_Position = uProjection * eye;
  if (uLighting) {
    // The default material ambient (0.2) times the default scene ambient (0.2).
    vec3 lit = vec3(0.04);
    if (uLight0) {
      vec3 n = uNormalMatrix * aNormal;
      if (uNormalize) n = normalize(n);
      vec3 toLight = uLightEye.w == 0.0 ? uLightEye.xyz : uLightEye.xyz - eye.xyz;
      float len = length(toLight);
      float facing = len > 0.0 ? max(dot(n, toLight / len), 0.0) : 0.0;
      lit += facing * uDiffuse.rgb * uLightDiffuse.rgb;
    }
    vColor = vec4(clamp(lit, 0.0, 1.0), uDiffuse.a);
  } else {
    vColor = uColor;
  }
  vTexCoord = aTexCoord;
  vFogDistance = abs(eye.z);
  vClipDistance = dot(uClipPlane, eye);
}
)";

const char* kFragmentShader = R"(
uniform bool uTexturing;
uniform sampler2D uTexture;
uniform bool uFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec4 uFogColor;
uniform bool uClipping;
varying vec4 vColor;
varying vec2 vTexCoord;
varying float vFogDistance;
varying float vClipDistance;
void main() {
  if (uClipping && vClipDistance < 0.0) discard;
  vec4 colour = vColor;
  if (uTexturing) colour *= texture2D(uTexture, vTexCoord);
  if (uFog) {
    float f = clamp((uFogEnd - vFogDistance) / (uFogEnd - uFogStart), 0.0, 1.0);
    colour.rgb = mix(uFogColor.rgb, colour.rgb, f);
  }
  gl_FragColor = colour;
}
)";

#ifdef __EMSCRIPTEN__
const char* kPrelude = "#version 100\nprecision highp float;\n";
#else
const char* kPrelude = "#version 120\n";
#endif

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[2] = {kPrelude, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL layer: shader does not compile: %s\n", log);
  }
  return shader;
}

enum Uniform {
  kModelView, kProjection, kNormalMatrix, kLighting, kLight0, kNormalize, kLightEye, kLightDiffuse,
  kDiffuse, kColor, kClipPlane, kTexturing, kTexture, kFog, kFogStart, kFogEnd, kFogColor, kClipping,
  kUniformCount
};
const char* kUniformNames[kUniformCount] = {
    "uModelView", "uProjection", "uNormalMatrix", "uLighting", "uLight0", "uNormalize", "uLightEye",
    "uLightDiffuse", "uDiffuse", "uColor", "uClipPlane", "uTexturing", "uTexture", "uFog",
    "uFogStart", "uFogEnd", "uFogColor", "uClipping"};

// What each uniform was last set to, so that a draw sends only what changed.
struct UniformCache {
  GLint location = -1;
  float value[16];
  int size = -1;
};

struct Program {
  GLuint id = 0;
  UniformCache uniforms[kUniformCount];
  GLuint boundBuffer = 0;
};

Program& program() {
  static Program p;
  if (p.id == 0) {
    p.id = glCreateProgram();
    glAttachShader(p.id, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(p.id, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glBindAttribLocation(p.id, 0, "aPosition");
    glBindAttribLocation(p.id, 1, "aNormal");
    glBindAttribLocation(p.id, 2, "aTexCoord");
    glLinkProgram(p.id);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
      std::fprintf(stderr, "GL layer: shaders do not link: %s\n", log);
    }
    glUseProgram(p.id);
    for (int u = 0; u < kUniformCount; ++u) p.uniforms[u].location = glGetUniformLocation(p.id, kUniformNames[u]);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  }
  return p;
}

bool changed(UniformCache& u, const float* value, int size) {
  if (u.location < 0) return false;
  if (u.size == size && std::memcmp(u.value, value, sizeof(float) * size) == 0) return false;
  std::memcpy(u.value, value, sizeof(float) * size);
  u.size = size;
  return true;
}

void setMatrix4(Uniform which, const float* m) {
  UniformCache& u = program().uniforms[which];
  if (changed(u, m, 16)) glUniformMatrix4fv(u.location, 1, GL_FALSE, m);
}
void setMatrix3(Uniform which, const float* m) {
  UniformCache& u = program().uniforms[which];
  if (changed(u, m, 9)) glUniformMatrix3fv(u.location, 1, GL_FALSE, m);
}
void setVector4(Uniform which, const float* v) {
  UniformCache& u = program().uniforms[which];
  if (changed(u, v, 4)) glUniform4fv(u.location, 1, v);
}
void setFloat(Uniform which, float v) {
  UniformCache& u = program().uniforms[which];
  if (changed(u, &v, 1)) glUniform1f(u.location, v);
}
void setInt(Uniform which, int v) {
  UniformCache& u = program().uniforms[which];
  const float asFloat = static_cast<float>(v);
  if (changed(u, &asFloat, 1)) glUniform1i(u.location, v);
}
}  // namespace

namespace {
// Everything but the modelview matrix that a draw depends on; draws with equal states join one
// batch. Parts that do not count in a state (the light when lighting is off) are left zero.
struct BatchState {
  float mode = 0;
  float lighting = 0, light0 = 0, normalize = 0, texturing = 0, fog = 0, clipping = 0;
  float lightEye[4] = {}, lightDiffuse[4] = {}, diffuse[4] = {}, color[4] = {};
  float fogStart = 0, fogEnd = 0, fogColor[4] = {}, clipPlane[4] = {};
  float projection[16] = {};
};

BatchState stateNow(GLenum mode) {
  const FixedState& s = fixedState();
  BatchState b;
  b.mode = static_cast<float>(mode);
  b.lighting = s.lighting;
  if (s.lighting) {
    b.light0 = s.light0;
    b.normalize = s.normalize;
    std::copy(s.lightEyePosition.begin(), s.lightEyePosition.end(), b.lightEye);
    std::copy(s.lightDiffuse.begin(), s.lightDiffuse.end(), b.lightDiffuse);
    std::copy(s.materialDiffuse.begin(), s.materialDiffuse.end(), b.diffuse);
  } else {
    std::copy(s.color.begin(), s.color.end(), b.color);
  }
  b.texturing = s.texturing;
  b.fog = s.fog;
  if (s.fog) {
    b.fogStart = s.fogStart;
    b.fogEnd = s.fogEnd;
    std::copy(s.fogColor.begin(), s.fogColor.end(), b.fogColor);
  }
  b.clipping = s.clipPlane0;
  if (s.clipPlane0) std::copy(s.clipEyePlane.begin(), s.clipEyePlane.end(), b.clipPlane);
  std::copy(s.projection.back().begin(), s.projection.back().end(), b.projection);
  return b;
}

BatchState batchState;
std::vector<Vertex> batch;
GLuint streamBuffer = 0;
const Matrix kIdentity = identityMatrix();
const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}  // namespace

void flushDrawing() {
  if (batch.empty()) return;
  Program& p = program();
  const BatchState& b = batchState;
  // The vertices are in eye coordinates already.
  setMatrix4(kModelView, kIdentity.data());
  setMatrix4(kProjection, b.projection);
  setInt(kLighting, b.lighting != 0);
  if (b.lighting != 0) {
    setInt(kLight0, b.light0 != 0);
    setInt(kNormalize, b.normalize != 0);
    setMatrix3(kNormalMatrix, kIdentity3);
    setVector4(kLightEye, b.lightEye);
    setVector4(kLightDiffuse, b.lightDiffuse);
    setVector4(kDiffuse, b.diffuse);
  } else {
    setVector4(kColor, b.color);
  }
  setInt(kTexturing, b.texturing != 0);
  if (b.texturing != 0) setInt(kTexture, 0);
  setInt(kFog, b.fog != 0);
  if (b.fog != 0) {
    setFloat(kFogStart, b.fogStart);
    setFloat(kFogEnd, b.fogEnd);
    setVector4(kFogColor, b.fogColor);
  }
  setInt(kClipping, b.clipping != 0);
  if (b.clipping != 0) setVector4(kClipPlane, b.clipPlane);
  if (streamBuffer == 0) glGenBuffers(1, &streamBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(), GL_STREAM_DRAW);
  if (p.boundBuffer != streamBuffer) {
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    p.boundBuffer = streamBuffer;
  }
  glDrawArrays(static_cast<GLenum>(b.mode), 0, static_cast<GLsizei>(batch.size()));
  batch.clear();
}

void drawVertices(GLenum mode, const Vertex* vertices, std::size_t count) {
  if (count == 0) return;
  const BatchState now = stateNow(mode);
  if (!batch.empty() && std::memcmp(&now, &batchState, sizeof now) != 0) flushDrawing();
  batchState = now;
  const FixedState& s = fixedState();
  const Matrix& m = s.modelview.back();
  const bool lit = s.lighting;
  const std::array<float, 9> n = lit ? normalMatrix(m) : std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    const float* p = v.position;
    Vertex eye;
    for (int r = 0; r < 3; ++r) eye.position[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    const float* q = v.normal;
    for (int r = 0; r < 3; ++r) eye.normal[r] = lit ? n[r] * q[0] + n[3 + r] * q[1] + n[6 + r] * q[2] : q[r];
    eye.texCoord[0] = v.texCoord[0];
    eye.texCoord[1] = v.texCoord[1];
    batch.push_back(eye);
  }
}

void drawMesh(const Mesh& mesh) { drawVertices(mesh.mode, mesh.vertices.data(), mesh.vertices.size()); }
