// The shaders that stand in for the fixed-function pipeline (per-vertex lighting with one
// positional light and a diffuse material plus the default ambient, texture modulate, linear fog
// on the eye distance, one user clip plane), and the batch: queued vertices, already in eye
// coordinates and carrying their material or colour and whether they are textured, sent as one
// draw when the rest of the state they need changes.
#include "backend.h"  // first: the real GL's definitions stand where gl_constants.h repeats them

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "context.h"

namespace {
// Each vertex goes to eye space through uModelView and is then projected. uModelView is identity
// for batched vertices and the live modelview for resident runs. With lighting on, aColour is the
// material's diffuse colour, and the result is 0.04 ambient plus diffuse times the cosine between
// normal and light, clamped; a light with w of 0 is a direction. For example, normal (0,0,1),
// light (0,0,1,0), white light and material (1,0,0) give (1.04,0.04,0.04), clamped to
// (1,0.04,0.04).
const char* kVertexShader = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
attribute vec4 aColour;
attribute float aTextured;
attribute float aClipped;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uLight0;
uniform bool uNormalize;
uniform vec4 uLightEye;
uniform vec4 uLightDiffuse;
uniform vec4 uClipPlane;
varying vec4 vColor;
varying vec2 vTexCoord;
varying float vTextured;
varying float vFogDistance;
varying float vClipDistance;
varying float vClipped;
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
      lit += facing * aColour.rgb * uLightDiffuse.rgb;
    }
    vColor = vec4(clamp(lit, 0.0, 1.0), aColour.a);
  } else {
    vColor = aColour;
  }
  vTexCoord = aTexCoord;
  vTextured = aTextured;
  vFogDistance = abs(eye.z);
  vClipDistance = dot(uClipPlane, eye);
  vClipped = aClipped;
}
)";

// A fragment from a clipped vertex on the negative side of the plane is discarded, and a textured
// fragment multiplies its colour by the texture. Fog keeps the fraction f of the colour, falling
// linearly from 1 at uFogStart to 0 at uFogEnd. With start 10, end 50 and distance 30, f is 0.5,
// giving half fog colour.
const char* kFragmentShader = R"(
uniform sampler2D uTexture;
uniform bool uFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec4 uFogColor;
varying vec4 vColor;
varying vec2 vTexCoord;
varying float vFogDistance;
varying float vClipDistance;
varying float vTextured;
varying float vClipped;
void main() {
  if (vClipped > 0.5 && vClipDistance < 0.0) discard;
  vec4 colour = vColor;
  if (vTextured > 0.5) colour *= texture2D(uTexture, vTexCoord);
  if (uFog) {
    float f = clamp((uFogEnd - vFogDistance) / (uFogEnd - uFogStart), 0.0, 1.0);
    colour.rgb = mix(uFogColor.rgb, colour.rgb, f);
  }
  gl_FragColor = colour;
}
)";

#ifdef __EMSCRIPTEN__
// compile prepends this to both shaders; GLSL ES needs a default float precision for the fragment
// shader.
const char* kPrelude = "#version 100\nprecision highp float;\n";
#else
const char* kPrelude = "#version 120\n";
#endif

// Indexed by the Uniform enumerators: setUpRenderer stores the location of kUniformNames[u] in
// uniforms[u], and setMatrix4 and the rest read uniforms[which]. So this order must match the
// enum.
const char* kUniformNames[kUniformCount] = {
    "uModelView", "uProjection", "uNormalMatrix", "uLighting", "uLight0", "uNormalize", "uLightEye",
    "uLightDiffuse", "uClipPlane", "uTexture", "uFog", "uFogStart", "uFogEnd", "uFogColor"};

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[2] = {kPrelude, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  // A failed compile is logged to stderr, truncated to the 2048-byte buffer, and the shader is
  // still returned for linking.
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL layer: shader does not compile: %s\n", log);
  }
  return shader;
}

// Keeps the last value sent to each uniform and returns true only when the new one differs in size
// or bytes, so equal state across draws makes no uniform calls. A location below 0 means the
// linked program lacks that uniform, so nothing is ever sent.
bool changed(UniformCache& u, const float* value, int size) {
  if (u.location < 0) return false;
  if (u.size == size && std::memcmp(u.value, value, sizeof(float) * size) == 0) return false;
  std::memcpy(u.value, value, sizeof(float) * size);
  u.size = size;
  return true;
}

UniformCache& uniform(Uniform which) { return context().renderer.uniforms[which]; }

void setMatrix4(Uniform which, const float* m) {
  if (UniformCache& u = uniform(which); changed(u, m, 16)) glUniformMatrix4fv(u.location, 1, GL_FALSE, m);
}
void setMatrix3(Uniform which, const float* m) {
  if (UniformCache& u = uniform(which); changed(u, m, 9)) glUniformMatrix3fv(u.location, 1, GL_FALSE, m);
}
void setVector4(Uniform which, const std::array<float, 4>& v) {
  if (UniformCache& u = uniform(which); changed(u, v.data(), 4)) glUniform4fv(u.location, 1, v.data());
}
void setFloat(Uniform which, float v) {
  if (UniformCache& u = uniform(which); changed(u, &v, 1)) glUniform1f(u.location, v);
}
// Ints and bools are cached as floats, so setInt(kLighting, true) stores 1.0 and an equal call
// that follows is skipped.
void setInt(Uniform which, int v) {
  const float asFloat = static_cast<float>(v);
  if (UniformCache& u = uniform(which); changed(u, &asFloat, 1)) glUniform1i(u.location, v);
}

// Gathers the state one batch shares. Light fields are copied only with lighting on, fog fields
// only with fog on, and the clip plane only when enabled; otherwise they keep BatchState's
// defaults, so changes to disabled state do not split a batch. The modelview is left out because
// queueVertices transforms vertices itself.
BatchState stateNow() {
  const Context& c = context();
  const FixedState& s = c.fixed;
  BatchState b;
  b.lighting = s.lighting;
  if (s.lighting) {
    b.light0 = s.light0;
    b.normalize = s.normalize;
    b.lightEye = s.lightEyePosition;
    b.lightDiffuse = s.lightDiffuse;
  }
  b.fog = s.fog;
  if (s.fog) {
    b.fogStart = s.fogStart;
    b.fogEnd = s.fogEnd;
    b.fogColor = s.fogColor;
  }
  if (s.clipPlane0) b.clipPlane = s.clipEyePlane;
  std::copy(s.projection.back().begin(), s.projection.back().end(), b.projection.begin());
  return b;
}

// Batched vertices are already in eye space, so sendBatch gives the shader these identity
// matrices.
const Matrix kIdentity = identityMatrix();
const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}  // namespace

void setUpRenderer(Renderer& r) {
  r.program = glCreateProgram();
  glAttachShader(r.program, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(r.program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  // Attribute locations take effect only when bound before linking. sendBatch and drawResident
  // point arrays 0 to 5 by these numbers.
  glBindAttribLocation(r.program, 0, "aPosition");
  glBindAttribLocation(r.program, 1, "aNormal");
  glBindAttribLocation(r.program, 2, "aTexCoord");
  glBindAttribLocation(r.program, 3, "aColour");
  glBindAttribLocation(r.program, 4, "aTextured");
  glBindAttribLocation(r.program, 5, "aClipped");
  glLinkProgram(r.program);
  GLint ok = 0;
  glGetProgramiv(r.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(r.program, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL layer: shaders do not link: %s\n", log);
  }
  glUseProgram(r.program);
  for (int u = 0; u < kUniformCount; ++u) r.uniforms[u].location = glGetUniformLocation(r.program, kUniformNames[u]);
  // All six arrays stay enabled; drawResident disables 3 to 5 only around its own draw.
  for (GLuint a = 0; a < 6; ++a) glEnableVertexAttribArray(a);
  // One buffer serves every batch and is refilled by each sendBatch.
  glGenBuffers(1, &r.streamBuffer);
  r.ready = true;
}

void shutDownRenderer(Renderer& r) {
  if (!r.ready) return;
  glDeleteBuffers(1, &r.streamBuffer);
  glDeleteProgram(r.program);
  // Resetting clears ready, the cached uniform values and attributesPointed, so a later
  // setUpRenderer starts from nothing.
  r = Renderer{};
}

namespace {
// The uniforms of everything a draw depends on but the matrices.
void setStateUniforms(const BatchState& b) {
  setMatrix4(kProjection, b.projection.data());
  setInt(kLighting, b.lighting);
  // The shader reads the light uniforms only under uLighting and the fog uniforms only under uFog,
  // so otherwise they keep whatever values they had.
  if (b.lighting) {
    setInt(kLight0, b.light0);
    setInt(kNormalize, b.normalize);
    setVector4(kLightEye, b.lightEye);
    setVector4(kLightDiffuse, b.lightDiffuse);
  }
  // The sampler always reads texture unit 0.
  setInt(kTexture, 0);
  setInt(kFog, b.fog);
  if (b.fog) {
    setFloat(kFogStart, b.fogStart);
    setFloat(kFogEnd, b.fogEnd);
    setVector4(kFogColor, b.fogColor);
  }
  setVector4(kClipPlane, b.clipPlane);
}

void sendBatch(GLenum mode, std::vector<BatchVertex>& batch) {
  if (batch.empty()) return;
  Renderer& r = context().renderer;
  // The vertices are in eye coordinates already.
  setMatrix4(kModelView, kIdentity.data());
  // The shader reads the normal matrix only with lighting on, and queueVertices has already put
  // the normals in eye space.
  if (r.batchState.lighting) setMatrix3(kNormalMatrix, kIdentity3);
  setStateUniforms(r.batchState);
  glBindBuffer(GL_ARRAY_BUFFER, r.streamBuffer);
  // Each batch replaces the buffer's whole contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(BatchVertex)), batch.data(),
               GL_STREAM_DRAW);
  // The pointers into streamBuffer stay valid across batches, so they are set once. drawResident
  // clears the flag after pointing arrays 0 to 2 at its own buffer.
  if (!r.attributesPointed) {
    const GLsizei stride = sizeof(BatchVertex);
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, eye) + offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, eye) + offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, eye) + offsetof(Vertex, texCoord)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, colour)));
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, textured)));
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, clipped)));
    r.attributesPointed = true;
  }
  glDrawArrays(mode, 0, static_cast<GLsizei>(batch.size()));
  batch.clear();
}
}  // namespace

void vglSendQueued() {
  Renderer& r = context().renderer;
  if (r.triangles.empty() && r.lines.empty()) return;
  // Before setUpRenderer there is no program, so the queue is reported through reportMisuse and
  // dropped rather than kept.
  if (!r.ready) {
    reportMisuse(GL_INVALID_OPERATION, "drawing before vglSetUp: nothing is drawn");
    r.triangles.clear();
    r.lines.clear();
    return;
  }
  // Triangles are drawn before lines, each kind in one draw.
  sendBatch(GL_TRIANGLES, r.triangles);
  sendBatch(GL_LINES, r.lines);
}

void queueVertices(GLenum mode, const Vertex* vertices, std::size_t count) {
  if (count == 0) return;
  Context& c = context();
  Renderer& r = c.renderer;
  // Consecutive vertices share a batch while their BatchState stays equal; a change first sends
  // the queue under the old state.
  BatchState now = stateNow();
  const bool clipping = c.fixed.clipPlane0;
  const bool queued = !r.triangles.empty() || !r.lines.empty();
  // Unclipped vertices do without the plane, so they take the batch's.
  if (!clipping && queued) now.clipPlane = r.batchState.clipPlane;
  if (queued && !(now == r.batchState)) vglSendQueued();
  r.batchState = now;
  std::vector<BatchVertex>& batch = mode == GL_LINES ? r.lines : r.triangles;
  const Matrix& m = c.fixed.modelview.back();
  const bool lit = c.fixed.lighting;
  // Normals are transformed only with lighting on, the only case in which the shader reads them.
  const std::array<float, 9> n = lit ? normalMatrix(m) : std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Under lighting, the colour attribute carries the material's diffuse colour, which the shader
  // multiplies by the light; otherwise it carries the current colour.
  const std::array<float, 4>& colour = lit ? c.fixed.materialDiffuse : c.current.color;
  const float textured = c.fixed.texturing ? 1.0f : 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    const float* p = v.position;
    BatchVertex out;
    Vertex& eye = out.eye;
    // The matrix is read column-major with w taken as 1: a modelview translating by (0,0,-5) has
    // m[14] = -5, so the point (1,2,3) becomes (1,2,-2).
    for (int k = 0; k < 3; ++k) eye.position[k] = m[k] * p[0] + m[4 + k] * p[1] + m[8 + k] * p[2] + m[12 + k];
    const float* q = v.normal;
    for (int k = 0; k < 3; ++k) eye.normal[k] = lit ? n[k] * q[0] + n[3 + k] * q[1] + n[6 + k] * q[2] : q[k];
    eye.texCoord[0] = v.texCoord[0];
    eye.texCoord[1] = v.texCoord[1];
    std::copy(colour.begin(), colour.end(), out.colour);
    out.textured = textured;
    out.clipped = clipping ? 1.0f : 0.0f;
    batch.push_back(out);
  }
}

// Draws a list's run from its own buffer in object coordinates, after sending the queue so that
// drawing order holds.
void drawResident(ListRun& run) {
  vglSendQueued();
  Context& c = context();
  Renderer& r = c.renderer;
  if (!r.ready) return reportMisuse(GL_INVALID_OPERATION, "drawing before vglSetUp: nothing is drawn");
  const std::vector<Vertex>& vertices = run.mesh.vertices;
  // The vertices are uploaded on the first draw, and the buffer is reused for as long as
  // run.buffer is nonzero.
  if (run.buffer == 0) {
    glGenBuffers(1, &run.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, run.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
  }
  const Matrix& m = c.fixed.modelview.back();
  const bool lit = c.fixed.lighting;
  // These vertices are in object space, so the live modelview and its normal matrix go to the
  // shader, unlike sendBatch's identity.
  setMatrix4(kModelView, m.data());
  if (lit) setMatrix3(kNormalMatrix, normalMatrix(m).data());
  // Uses the state at this moment, not the batch's; the uniform cache then resends whatever the
  // next batch needs differently.
  setStateUniforms(stateNow());
  glBindBuffer(GL_ARRAY_BUFFER, run.buffer);
  const GLsizei stride = sizeof(Vertex);
  auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, texCoord)));
  // What the batch's vertices carry each is one value for the whole run.
  for (GLuint a = 3; a < 6; ++a) glDisableVertexAttribArray(a);
  // With arrays 3 to 5 disabled, the shader reads these constant values for every vertex of the
  // run.
  glVertexAttrib4fv(3, (lit ? c.fixed.materialDiffuse : c.current.color).data());
  glVertexAttrib1f(4, c.fixed.texturing ? 1.0f : 0.0f);
  glVertexAttrib1f(5, c.fixed.clipPlane0 ? 1.0f : 0.0f);
  glDrawArrays(run.mesh.mode, 0, static_cast<GLsizei>(vertices.size()));
  // Restores the arrays sendBatch expects. Attributes 0 to 2 still point into run.buffer, so
  // clearing the flag makes the next batch re-point them.
  for (GLuint a = 3; a < 6; ++a) glEnableVertexAttribArray(a);
  r.attributesPointed = false;
}

void forgetResident(DisplayList& list) {
  for (ListRun& run : list.runs)
    if (run.buffer != 0) {
      // The GL buffer is deleted only while the renderer exists; the name is zeroed either way, so
      // the next drawResident uploads afresh.
      if (context().renderer.ready) glDeleteBuffers(1, &run.buffer);
      run.buffer = 0;
    }
}

// A mesh joins the batch like immediate-mode vertices, transformed by the modelview current at
// this call.
void queueMesh(const Mesh& mesh) { queueVertices(mesh.mode, mesh.vertices.data(), mesh.vertices.size()); }
