// The shaders that stand in for the fixed-function pipeline (per-vertex lighting with one
// positional light and a diffuse material plus the default ambient, texture modulate, linear fog
// on the eye distance, one user clip plane), and the batch: queued vertices, already in eye
// coordinates and carrying their material or colour and whether they are textured, sent as one
// draw when the rest of the state they need changes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "backend.h"  // first: the real GL's definitions stand where gl_constants.h repeats them
#include "context.h"

namespace {
// Lighting is the diffuse term only, with no specular. The vertex colour stands for the material's
// diffuse and is multiplied by the light's diffuse. A light whose w is zero is taken as a
// direction; otherwise toLight runs from the vertex to the light. Fog uses |eye.z| rather than the
// full distance to the eye. The clip distance and the clipped flag are passed on so the fragment
// shader can discard.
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

// The fog factor runs from 1 at uFogStart to 0 at uFogEnd. For example, start 10, end 50 and
// distance 30 give f = 0.5, an even mix with the fog colour. Only fragments of vertices marked as
// clipped are ever discarded, and the texture modulates alpha as well as colour.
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
// GLSL ES 1.00 has no default float precision in fragment shaders, so the prelude declares one.
// compile puts this prelude in front of both shaders.
const char* kPrelude = "#version 100\nprecision highp float;\n";
#else
const char* kPrelude = "#version 120\n";
#endif

// Ordered as the Uniform enumerators, so kUniformNames[u] names uniforms[u]. setUpRenderer looks
// each name up once.
const char* kUniformNames[kUniformCount] = {"uModelView", "uProjection", "uNormalMatrix", "uLighting",  "uLight0",
                                            "uNormalize", "uLightEye",   "uLightDiffuse", "uClipPlane", "uTexture",
                                            "uFog",       "uFogStart",   "uFogEnd",       "uFogColor"};

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[2] = {kPrelude, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  // A failed compile only prints the log. The shader is still returned and attached, so the
  // failure shows again at link time.
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "GL layer: shader does not compile: %s\n", log);
  }
  return shader;
}

bool changed(UniformCache& u, const float* value, int size) {
  // A uniform the linker dropped has location -1 and is never sent.
  if (u.location < 0) return false;
  // The comparison is byte by byte, so a value is sent again only when some bit of it changes. The
  // cache is updated here, before the caller sends.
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
// Integers share the float cache, which holds exactly the small values passed here: booleans and
// texture unit 0.
void setInt(Uniform which, int v) {
  const float asFloat = static_cast<float>(v);
  if (UniformCache& u = uniform(which); changed(u, &asFloat, 1)) glUniform1i(u.location, v);
}

// Fields of a switched-off feature keep BatchState's defaults. So two states that differ only in,
// say, fog colour while fog is off compare equal and do not split a batch.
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
  // With the plane off, clipPlane keeps its default value.
  if (s.clipPlane0) b.clipPlane = s.clipEyePlane;
  // Only the projection is part of the state, because the modelview is already applied to every
  // queued vertex.
  std::copy(s.projection.back().begin(), s.projection.back().end(), b.projection.begin());
  return b;
}

// This is the modelview used for batched vertices, which are already in eye coordinates.
const Matrix kIdentity = identityMatrix();
const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Whether a point in eye coordinates may lie on the visible side of the clip plane, where GL
// keeps what is at or above it. A point on the plane comes out a little either side of it,
// whoever computes it (fixed-function GL, the shader, this): what lies within rounding of the
// plane counts as on it, so that only what is clearly below is left out.
constexpr float kPlaneSlack = 1e-5f;
// The corners of each primitive of a piece mode (lines or triangles).
std::size_t cornersOf(GLenum pieceMode) { return pieceMode == GL_LINES ? 2 : 3; }
// The slack grows with the magnitude of the terms, so it is relative. For example, plane (0, 0, 1,
// 5) and eye z = -5.00001 give a sum of about -0.00001 against a limit of about -0.0001, so the
// point counts as on the plane.
bool mayShow(const std::array<float, 4>& plane, const float* eye) {
  const float terms[4] = {plane[0] * eye[0], plane[1] * eye[1], plane[2] * eye[2], plane[3]};
  const float magnitude = std::fabs(terms[0]) + std::fabs(terms[1]) + std::fabs(terms[2]) + std::fabs(terms[3]);
  return terms[0] + terms[1] + terms[2] + terms[3] >= -kPlaneSlack * magnitude;
}
}  // namespace

void setUpRenderer(Renderer& r) {
  r.program = glCreateProgram();
  glAttachShader(r.program, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(r.program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  // Locations are bound before linking, since binding takes effect only at link time. sendBatch
  // and drawResident refer to attributes 0 to 5 by these numbers.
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
  // The program is made current once and never switched, so the glUniform calls elsewhere always
  // reach it.
  glUseProgram(r.program);
  for (int u = 0; u < kUniformCount; ++u) r.uniforms[u].location = glGetUniformLocation(r.program, kUniformNames[u]);
  // All six arrays stay enabled. Only drawResident turns 3 to 5 off, and it turns them back on
  // before returning.
  for (GLuint a = 0; a < 6; ++a) glEnableVertexAttribArray(a);
  glGenBuffers(1, &r.streamBuffer);
  r.ready = true;
}

void shutDownRenderer(Renderer& r) {
  if (!r.ready) return;
  glDeleteBuffers(1, &r.streamBuffer);
  glDeleteProgram(r.program);
  // Returning r to its default state also empties the uniform caches, so a later setUpRenderer
  // sends every uniform afresh.
  r = Renderer{};
}

namespace {
// The uniforms of everything a draw depends on but the matrices.
void setStateUniforms(const BatchState& b) {
  setMatrix4(kProjection, b.projection.data());
  setInt(kLighting, b.lighting);
  // Uniforms of a switched-off feature are not set, because the shaders do not read them then.
  if (b.lighting) {
    setInt(kLight0, b.light0);
    setInt(kNormalize, b.normalize);
    setVector4(kLightEye, b.lightEye);
    setVector4(kLightDiffuse, b.lightDiffuse);
  }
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
  // Batched normals are already in eye coordinates, so the normal matrix is the identity.
  if (r.batchState.lighting) setMatrix3(kNormalMatrix, kIdentity3);
  setStateUniforms(r.batchState);
  glBindBuffer(GL_ARRAY_BUFFER, r.streamBuffer);
  // The whole batch is specified again in the one stream buffer on every send.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(BatchVertex)), batch.data(),
               GL_STREAM_DRAW);
  // The pointers stay right while they refer to streamBuffer. drawResident points 0 to 2 at its
  // own buffer and then clears attributesPointed, so they are set again here.
  if (!r.attributesPointed) {
    const GLsizei stride = sizeof(BatchVertex);
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(BatchVertex, eye) + offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, eye) + offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(BatchVertex, eye) + offsetof(Vertex, texCoord)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, colour)));
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, textured)));
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, clipped)));
    r.attributesPointed = true;
  }
  glDrawArrays(mode, 0, static_cast<GLsizei>(batch.size()));
  // clear keeps the vector's capacity for the next batch.
  batch.clear();
}
}  // namespace

void vglSendQueued() {
  Renderer& r = context().renderer;
  if (r.triangles.empty() && r.lines.empty()) return;
  // Without the shaders, queued vertices cannot be drawn, so they are dropped to keep them from
  // piling up.
  if (!r.ready) {
    reportMisuse(GL_INVALID_OPERATION, "drawing before vglSetUp: nothing is drawn");
    r.triangles.clear();
    r.lines.clear();
    return;
  }
  // Triangles go first. Lines queued before triangles under the same state are therefore still
  // drawn after them.
  sendBatch(GL_TRIANGLES, r.triangles);
  sendBatch(GL_LINES, r.lines);
}

void queueVertices(GLenum mode, const Vertex* vertices, std::size_t count) {
  if (count == 0) return;
  Context& c = context();
  Renderer& r = c.renderer;
  BatchState now = stateNow();
  const bool clipping = c.fixed.clipPlane0;
  const bool queued = !r.triangles.empty() || !r.lines.empty();
  // Unclipped vertices do without the plane, so they take the batch's.
  if (!clipping && queued) now.clipPlane = r.batchState.clipPlane;
  // The old batch is sent under its own state before that state is replaced.
  if (queued && !(now == r.batchState)) vglSendQueued();
  r.batchState = now;
  std::vector<BatchVertex>& batch = mode == GL_LINES ? r.lines : r.triangles;
  const Matrix& m = c.fixed.modelview.back();
  const bool lit = c.fixed.lighting;
  // The normal matrix is needed only when lit. Unlit normals pass through unchanged, because the
  // shader reads them only when lighting is on.
  const std::array<float, 9> n = lit ? normalMatrix(m) : std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Lit vertices carry the material's diffuse, which the shader multiplies by the light. Unlit
  // vertices carry the current colour.
  const std::array<float, 4>& colour = lit ? c.fixed.materialDiffuse : c.current.color;
  const std::array<float, 4>& plane = c.fixed.clipEyePlane;
  const float textured = c.fixed.texturing ? 1.0f : 0.0f;
  const std::size_t corners = cornersOf(mode);
  // Trailing vertices short of a whole primitive are dropped. For example, seven triangle vertices
  // queue two triangles, and the seventh vertex is ignored.
  for (std::size_t first = 0; first + corners <= count; first += corners) {
    BatchVertex primitive[3];
    bool shows = !clipping;
    for (std::size_t k = 0; k < corners; ++k) {
      const Vertex& v = vertices[first + k];
      BatchVertex& out = primitive[k];
      Vertex& eye = out.eye;
      const float* p = v.position;
      // The first three rows of the modelview applied to (x, y, z, 1). The fourth row is not used.
      for (int i = 0; i < 3; ++i) eye.position[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
      const float* q = v.normal;
      for (int i = 0; i < 3; ++i) eye.normal[i] = lit ? n[i] * q[0] + n[3 + i] * q[1] + n[6 + i] * q[2] : q[i];
      eye.texCoord[0] = v.texCoord[0];
      eye.texCoord[1] = v.texCoord[1];
      std::copy(colour.begin(), colour.end(), out.colour);
      out.textured = textured;
      out.clipped = clipping ? 1.0f : 0.0f;
      if (clipping && mayShow(plane, eye.position)) shows = true;
    }
    // Every fragment of a primitive wholly on the clipped side would be discarded: it is not sent.
    if (shows) batch.insert(batch.end(), primitive, primitive + corners);
  }
}

namespace {
// This is the number of clipped index buffers each run keeps, with the least recently used one
// replaced first.
constexpr std::size_t kMostShownSets = 4;
// 65536 distinct vertices take indices 0 to 65535, which is the whole range of std::uint16_t.
constexpr std::size_t kMostIndexedVertices = 65536;  // WebGL 1 indexes with 16 bits

GLuint makeIndexBuffer(const std::vector<std::uint16_t>& indices) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  // The new buffer is left bound as the element array buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  return buffer;
}

// Fills in the run's buffers, or marks it to be queued when its distinct vertices are too many
// to index.
void makeResident(ListRun& run) {
  ResidentRun& resident = run.resident;
  resident.made = true;
  const std::vector<Vertex>& vertices = run.mesh.vertices;
  // Each distinct vertex once: the rasteriser shades a vertex shared by neighbouring primitives
  // once rather than for each of them (a wire dome's line segments share each corner four ways).
  // Alike means alike to the bit.
  static_assert(sizeof(Vertex) == 8 * sizeof(std::uint32_t));
  std::map<std::array<std::uint32_t, 8>, std::uint16_t> seen;
  resident.indices.reserve(vertices.size());
  for (const Vertex& v : vertices) {
    std::array<std::uint32_t, 8> key;
    std::memcpy(key.data(), &v, sizeof v);
    auto [at, isNew] = seen.try_emplace(key, 0);
    if (isNew) {
      // The 65537th distinct vertex turns the run into a queued one. Nothing has been uploaded
      // yet, so resetting the run drops only memory, and from then on drawResident hands the mesh
      // to queueMesh.
      if (resident.vertices.size() == kMostIndexedVertices) {
        resident = ResidentRun{};
        resident.made = resident.queued = true;
        return;
      }
      at->second = static_cast<std::uint16_t>(resident.vertices.size());
      resident.vertices.push_back(v);
      // The radius is the largest distance of a vertex from the run's origin. shownPrimitives uses
      // it to bound the size of its terms.
      resident.radius = std::max(resident.radius, std::hypot(v.position[0], v.position[1], v.position[2]));
    }
    resident.indices.push_back(at->second);
  }
  glGenBuffers(1, &resident.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, resident.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(resident.vertices.size() * sizeof(Vertex)),
               resident.vertices.data(), GL_STATIC_DRAW);
  resident.indexBuffer = makeIndexBuffer(resident.indices);
}

// The index buffer and count of the run's primitives that show under the clip plane `eyePlane`
// with the modelview matrix `m`: those with a corner at or above the plane.
std::pair<GLuint, GLsizei> shownPrimitives(ResidentRun& resident, GLenum mode, const Matrix& m,
                                           const std::array<float, 4>& eyePlane) {
  // The plane in the run's own coordinates: p · M.
  float plane[4];
  // A run point p lies at M p in eye coordinates, and eyePlane · (M p) equals (eyePlane M) · p. So
  // plane[j] is eyePlane dotted with column j of M.
  for (int j = 0; j < 4; ++j)
    plane[j] =
        eyePlane[0] * m[j * 4] + eyePlane[1] * m[j * 4 + 1] + eyePlane[2] * m[j * 4 + 2] + eyePlane[3] * m[j * 4 + 3];
  // The same slack as mayShow's, from a bound (with room to spare) of the terms' size in eye
  // coordinates.
  float linear = 0;
  // The square root of this sum bounds how much the linear part can stretch a vector. Adding the
  // translation's length gives a distance no vertex exceeds in eye coordinates, and by
  // Cauchy–Schwarz the x, y and z terms together are at most |normal| times that distance. The
  // factor of 3 adds room beyond that.
  for (int j = 0; j < 12; ++j) linear += m[j] * m[j];
  const float farthest = std::hypot(m[12], m[13], m[14]) + std::sqrt(linear) * resident.radius;
  const float slack =
      kPlaneSlack * (std::hypot(eyePlane[0], eyePlane[1], eyePlane[2]) * farthest * 3 + std::fabs(eyePlane[3]));
  const std::size_t count = resident.vertices.size();
  // One bit per distinct vertex, set when the vertex is at or above the plane.
  std::vector<std::uint64_t> visible((count + 63) / 64, 0);
  std::size_t visibleCount = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float* p = resident.vertices[i].position;
    if (plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] >= -slack) {
      visible[i / 64] |= std::uint64_t{1} << (i % 64);
      ++visibleCount;
    }
  }
  const GLsizei all = static_cast<GLsizei>(resident.indices.size());
  // If every vertex shows, the full buffer is used; if none does, nothing is drawn.
  if (visibleCount == count) return {resident.indexBuffer, all};
  if (visibleCount == 0) return {0, 0};
  // A set already seen is moved to the back, so the front always holds the least recently used
  // set.
  for (std::size_t k = 0; k < resident.shown.size(); ++k)
    if (resident.shown[k].visible == visible) {
      std::rotate(resident.shown.begin() + static_cast<std::ptrdiff_t>(k),
                  resident.shown.begin() + static_cast<std::ptrdiff_t>(k) + 1, resident.shown.end());
      return {resident.shown.back().indexBuffer, resident.shown.back().count};
    }
  const std::size_t corners = cornersOf(mode);
  std::vector<std::uint16_t> indices;
  for (std::size_t first = 0; first + corners <= resident.indices.size(); first += corners) {
    bool shows = false;
    for (std::size_t k = 0; k < corners; ++k) {
      const std::uint16_t i = resident.indices[first + k];
      // A primitive is kept if any of its corners shows, as in queueVertices. The fragment shader
      // discards whatever part of it lies below the plane.
      shows = shows || (visible[i / 64] >> (i % 64) & 1) != 0;
    }
    if (shows)
      indices.insert(indices.end(), resident.indices.begin() + static_cast<std::ptrdiff_t>(first),
                     resident.indices.begin() + static_cast<std::ptrdiff_t>(first + corners));
  }
  // This can happen when the only visible vertices lie in an incomplete trailing primitive.
  if (indices.empty()) return {0, 0};
  if (resident.shown.size() == kMostShownSets) {
    // The least recently used buffer is deleted before its entry is erased.
    glDeleteBuffers(1, &resident.shown.front().indexBuffer);
    resident.shown.erase(resident.shown.begin());
  }
  resident.shown.push_back({std::move(visible), makeIndexBuffer(indices), static_cast<GLsizei>(indices.size())});
  return {resident.shown.back().indexBuffer, resident.shown.back().count};
}
}  // namespace

void drawResident(ListRun& run) {
  Context& c = context();
  Renderer& r = c.renderer;
  if (!r.ready) {
    // Sending the queue here clears whatever was queued before vglSetUp.
    vglSendQueued();
    return reportMisuse(GL_INVALID_OPERATION, "drawing before vglSetUp: nothing is drawn");
  }
  ResidentRun& resident = run.resident;
  // The buffers are built the first time the run is drawn.
  if (!resident.made) makeResident(run);
  if (resident.queued) return queueMesh(run.mesh);
  const Matrix& m = c.fixed.modelview.back();
  const auto [indexBuffer, indexCount] =
      c.fixed.clipPlane0
          ? shownPrimitives(resident, run.mesh.mode, m, c.fixed.clipEyePlane)
          : std::pair<GLuint, GLsizei>{resident.indexBuffer, static_cast<GLsizei>(resident.indices.size())};
  // When nothing shows, even the queue is left as it is.
  if (indexCount == 0) return;
  // Queued vertices were given earlier, so they are drawn first to keep the order.
  vglSendQueued();
  const bool lit = c.fixed.lighting;
  setMatrix4(kModelView, m.data());
  if (lit) setMatrix3(kNormalMatrix, normalMatrix(m).data());
  setStateUniforms(stateNow());
  glBindBuffer(GL_ARRAY_BUFFER, resident.vertexBuffer);
  const GLsizei stride = sizeof(Vertex);
  auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, texCoord)));
  // What the batch's vertices carry each is one value for the whole run.
  for (GLuint a = 3; a < 6; ++a) glDisableVertexAttribArray(a);
  glVertexAttrib4fv(3, (lit ? c.fixed.materialDiffuse : c.current.color).data());
  glVertexAttrib1f(4, c.fixed.texturing ? 1.0f : 0.0f);
  glVertexAttrib1f(5, c.fixed.clipPlane0 ? 1.0f : 0.0f);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glDrawElements(run.mesh.mode, indexCount, GL_UNSIGNED_SHORT, nullptr);
  // The arrays are enabled again for the batch. Attributes 0 to 2 now point into the run's buffer,
  // so sendBatch must point them again.
  for (GLuint a = 3; a < 6; ++a) glEnableVertexAttribArray(a);
  r.attributesPointed = false;
}

namespace {
void forgetResidentRun(ListRun& run) {
  ResidentRun& resident = run.resident;
  // Only a run that was made and not queued owns buffers, and they are deleted only while GL is
  // set up.
  if (context().renderer.ready && resident.made && !resident.queued) {
    glDeleteBuffers(1, &resident.vertexBuffer);
    glDeleteBuffers(1, &resident.indexBuffer);
    for (ResidentRun::Shown& shown : resident.shown) glDeleteBuffers(1, &shown.indexBuffer);
  }
  resident = ResidentRun{};
  // Coarser copies made for distant drawing own buffers of their own, so they are forgotten
  // recursively.
  for (ListRun& coarser : run.detail.coarser) forgetResidentRun(coarser);
}
}  // namespace

// Frees the GL buffers of every run in the list and of each run's coarser copies, and leaves each
// run to be made again on its next draw.
void forgetResident(DisplayList& list) {
  for (ListRun& run : list.runs) forgetResidentRun(run);
}

// The mesh goes through the same path as immediate drawing, including the clip plane culling and
// batching.
void queueMesh(const Mesh& mesh) { queueVertices(mesh.mode, mesh.vertices.data(), mesh.vertices.size()); }
