// The shaders that stand in for the fixed-function pipeline: per-vertex lighting with one
// positional light and a diffuse material (plus the default ambient), texture modulate, linear
// fog on the eye distance, and one user clip plane.
#include <cstddef>
#include <cstdio>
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

void uploadMesh(Mesh& mesh, GLenum mode, const std::vector<Vertex>& vertices) {
  Program& p = program();
  if (mesh.buffer == 0) glGenBuffers(1, &mesh.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
  p.boundBuffer = 0;  // the attribute pointers still point into the previous buffer
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  mesh.mode = mode;
  mesh.count = static_cast<GLsizei>(vertices.size());
}

void drawMesh(const Mesh& mesh) {
  if (mesh.count == 0) return;
  Program& p = program();
  const FixedState& s = fixedState();
  const Matrix& mv = s.modelview.back();
  setMatrix4(kModelView, mv.data());
  setMatrix4(kProjection, s.projection.back().data());
  setInt(kLighting, s.lighting);
  if (s.lighting) {
    setInt(kLight0, s.light0);
    setInt(kNormalize, s.normalize);
    setMatrix3(kNormalMatrix, normalMatrix(mv).data());
    setVector4(kLightEye, s.lightEyePosition.data());
    setVector4(kLightDiffuse, s.lightDiffuse.data());
    setVector4(kDiffuse, s.materialDiffuse.data());
  } else {
    setVector4(kColor, s.color.data());
  }
  setInt(kTexturing, s.texturing);
  if (s.texturing) setInt(kTexture, 0);
  setInt(kFog, s.fog);
  if (s.fog) {
    setFloat(kFogStart, s.fogStart);
    setFloat(kFogEnd, s.fogEnd);
    setVector4(kFogColor, s.fogColor.data());
  }
  setInt(kClipping, s.clipPlane0);
  if (s.clipPlane0) setVector4(kClipPlane, s.clipEyePlane.data());
  if (p.boundBuffer != mesh.buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    p.boundBuffer = mesh.buffer;
  }
  glDrawArrays(mesh.mode, 0, mesh.count);
}
