// The fixed-function state calls: matrices, switches, light, material, fog, clip plane, the
// current-attribute stack, and the calls that pass straight to the real GL (textures, clearing,
// reading pixels).
#include <cmath>
#include <vector>

#include "legacy.h"
#include "state.h"

// One FixedState serves the whole layer. It is built on the first call, and every call in this
// file reads or writes it through here, so matrix, switch, light and current-attribute values
// persist from call to call.
FixedState& fixedState() {
  static FixedState state;
  return state;
}

// Returns the top of whichever stack the matrix mode selects. back() needs a non-empty stack, and
// vglPopMatrix never removes the last entry.
Matrix& currentMatrix() {
  FixedState& s = fixedState();
  return s.editingProjection ? s.projection.back() : s.modelview.back();
}

namespace {
// The current matrix is the left operand and m the right. The product replaces only the top of the
// stack being edited, so the other stack is untouched.
void multiplyCurrent(const Matrix& m) { currentMatrix() = multiply(currentMatrix(), m); }

// These are the capabilities the layer keeps as flags of its own, read when vertices are queued.
// Any other capability gives null, and vglEnable, vglDisable and vglIsEnabled then decide whether
// the real GL sees it.
bool* switchFor(GLenum cap) {
  FixedState& s = fixedState();
  switch (cap) {
    case GL_LIGHTING: return &s.lighting;
    case GL_LIGHT0: return &s.light0;
    case GL_FOG: return &s.fog;
    case GL_TEXTURE_2D: return &s.texturing;
    case GL_CLIP_PLANE0: return &s.clipPlane0;
    case GL_NORMALIZE: return &s.normalize;
    default: return nullptr;
  }
}

// Three parallel stacks, pushed and popped together by vglPushAttrib and vglPopAttrib. They always
// have the same length, so checking one for empty covers all three.
std::vector<std::array<float, 4>> pushedColors;
std::vector<std::array<float, 3>> pushedNormals;
std::vector<std::array<float, 2>> pushedTexCoords;
}  // namespace

// Any mode other than GL_PROJECTION selects the modelview stack, whether or not it is
// GL_MODELVIEW.
void vglMatrixMode(GLenum mode) { fixedState().editingProjection = mode == GL_PROJECTION; }
void vglLoadIdentity() { currentMatrix() = identityMatrix(); }
// Copies 16 floats in the order given over the top of the current stack.
void vglLoadMatrixf(const GLfloat* m) { std::copy(m, m + 16, currentMatrix().begin()); }
void vglMultMatrixf(const GLfloat* m) {
  Matrix r;
  std::copy(m, m + 16, r.begin());
  multiplyCurrent(r);
}
void vglMultMatrixd(const GLdouble* m) {
  Matrix r;
  // Each element is narrowed to float before the product, so double precision is not kept.
  for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(m[i]);
  multiplyCurrent(r);
}

void vglPushMatrix() {
  FixedState& s = fixedState();
  auto& stack = s.editingProjection ? s.projection : s.modelview;
  // Pushes a copy of the top, so the new top starts equal to the one beneath it.
  stack.push_back(stack.back());
}

void vglPopMatrix() {
  FixedState& s = fixedState();
  auto& stack = s.editingProjection ? s.projection : s.modelview;
  // A pop that would empty the stack is ignored, so unbalanced pops leave the last matrix in
  // place.
  if (stack.size() > 1) stack.pop_back();
}

void vglTranslatef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(translation(x, y, z)); }
void vglRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(rotation(angle, x, y, z)); }
void vglScalef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(scaling(x, y, z)); }

void vglEnable(GLenum cap) {
  // A tracked flag only changes state; the new value reaches the shaders through the batch state
  // when the next vertices are queued. Depth test and face culling live in the real GL, so the
  // batch queued under the old setting is drawn first. Any other capability is ignored.
  if (bool* flag = switchFor(cap)) {
    *flag = true;
  } else if (cap == GL_DEPTH_TEST || cap == GL_CULL_FACE) {
    flushDrawing();
    glEnable(cap);
  }
}

void vglDisable(GLenum cap) {
  if (bool* flag = switchFor(cap)) {
    *flag = false;
  } else if (cap == GL_DEPTH_TEST || cap == GL_CULL_FACE) {
    flushDrawing();
    glDisable(cap);
  }
}

GLboolean vglIsEnabled(GLenum cap) {
  if (bool* flag = switchFor(cap)) return *flag ? GL_TRUE : GL_FALSE;
  // Capabilities the layer does not track are answered by the real GL, including those vglEnable
  // ignores.
  return glIsEnabled(cap);
}

void vglCullFace(GLenum mode) {
  flushDrawing();
  glCullFace(mode);
}
void vglShadeModel(GLenum) {}  // always smooth
void vglHint(GLenum, GLenum) {}

void vglLightfv(GLenum light, GLenum pname, const GLfloat* params) {
  // Only light 0 is kept. Any other light, and any parameter but GL_DIFFUSE or GL_POSITION, is
  // ignored.
  if (light != GL_LIGHT0) return;
  FixedState& s = fixedState();
  if (pname == GL_DIFFUSE) s.lightDiffuse = {params[0], params[1], params[2], params[3]};
  // A position is given in object coordinates and kept in eye coordinates.
  if (pname == GL_POSITION) s.lightEyePosition = transform(s.modelview.back(), params);
}

void vglMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  // Only the front diffuse colour is stored; GL_BACK alone and every other parameter are ignored.
  if ((face == GL_FRONT || face == GL_FRONT_AND_BACK) && pname == GL_DIFFUSE)
    fixedState().materialDiffuse = {params[0], params[1], params[2], params[3]};
}
// The diffuse colour is the only material the layer keeps; debug builds of the game read it back.
void vglGetMaterialfv(GLenum, GLenum pname, GLfloat* params) {
  // The face argument is not read, and for any other parameter params is left as it was.
  if (pname != GL_DIFFUSE) return;
  const auto& diffuse = fixedState().materialDiffuse;
  for (int i = 0; i < 4; ++i) params[i] = diffuse[static_cast<std::size_t>(i)];
}

void vglFogf(GLenum pname, GLfloat param) {
  FixedState& s = fixedState();
  // Only start and end are stored. Fog mode and density are ignored, because the fragment shader
  // always fogs linearly between these two distances.
  if (pname == GL_FOG_START) s.fogStart = param;
  if (pname == GL_FOG_END) s.fogEnd = param;
}
void vglFogi(GLenum pname, GLint param) { vglFogf(pname, static_cast<float>(param)); }
void vglFogfv(GLenum pname, const GLfloat* params) {
  // Only the colour reads four values; any other name passes params[0] on to vglFogf.
  if (pname == GL_FOG_COLOR)
    fixedState().fogColor = {params[0], params[1], params[2], params[3]};
  else
    vglFogf(pname, params[0]);
}

void vglClipPlane(GLenum plane, const GLdouble* equation) {
  if (plane != GL_CLIP_PLANE0) return;
  // A plane is given in object coordinates and kept in eye coordinates: p · M⁻¹.
  const Matrix inv = inverse(fixedState().modelview.back());
  std::array<float, 4> eye{};
  for (int col = 0; col < 4; ++col) {
    double sum = 0;
    // inv is read column-major, so inv[col*4+k] is row k of column col, and each eye component is
    // the plane dotted with one column of the inverse. With an identity modelview the eye plane
    // equals the equation given. The sums are taken in double and narrowed at the end.
    for (int k = 0; k < 4; ++k) sum += equation[k] * inv[col * 4 + k];
    eye[col] = static_cast<float>(sum);
  }
  fixedState().clipEyePlane = eye;
}

void vglPushAttrib(GLbitfield) {
  // The current attributes alone, which is all the game saves.
  const FixedState& s = fixedState();
  pushedColors.push_back(s.color);
  pushedNormals.push_back(s.normal);
  pushedTexCoords.push_back(s.texCoord);
}

void vglPopAttrib() {
  // The mask is never read, and a pop with nothing pushed does nothing.
  if (pushedColors.empty()) return;
  FixedState& s = fixedState();
  s.color = pushedColors.back();
  s.normal = pushedNormals.back();
  s.texCoord = pushedTexCoords.back();
  pushedColors.pop_back();
  pushedNormals.pop_back();
  pushedTexCoords.pop_back();
}

// ---- Straight to the real GL, after the batch that was drawn in the state before ----

void vglGenTextures(GLsizei n, GLuint* textures) { glGenTextures(n, textures); }
void vglBindTexture(GLenum target, GLuint texture) {
  // The batch queued so far was meant for the texture bound before, so it is drawn before the
  // binding changes. The same holds for texture parameters, uploads, clears, viewport changes and
  // pixel reads below.
  flushDrawing();
  glBindTexture(target, texture);
}
void vglTexParameteri(GLenum target, GLenum pname, GLint param) {
  flushDrawing();
  glTexParameteri(target, pname, param);
}
// Texture-environment calls are accepted and dropped; the fragment shader always multiplies the
// colour by the texture.
void vglTexEnvf(GLenum, GLenum, GLfloat) {}  // always modulate
void vglTexEnvi(GLenum, GLenum, GLint) {}
void vglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels) {
  flushDrawing();
  glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
// No flush is needed here: pixel storage only affects uploads and reads, and those flush
// themselves.
void vglPixelStorei(GLenum pname, GLint param) { glPixelStorei(pname, param); }
void vglClear(GLbitfield mask) {
  flushDrawing();
  glClear(mask);
}
// No flush is needed here: the clear colour is used only by the next vglClear, which flushes
// first.
void vglClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { glClearColor(r, g, b, a); }
void vglViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  flushDrawing();
  glViewport(x, y, width, height);
}
void vglFlush() {
  flushDrawing();
  glFlush();
}
void vglFinish() {
  flushDrawing();
  glFinish();
}
// In the browser build the requested buffer is discarded and the real GL is not called.
void vglReadBuffer(GLenum mode) {
#ifdef __EMSCRIPTEN__
  (void)mode;
#else
  glReadBuffer(mode);
#endif
}
void vglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
  flushDrawing();
  glReadPixels(x, y, width, height, format, type, pixels);
}
// Reports the real GL's error state.
GLenum vglGetError() { return glGetError(); }
