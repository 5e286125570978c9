// The fixed-function state calls: matrices, light, material, fog, the clip plane, and the stack
// of current attributes. The switches and the calls that pass to the real GL are in real_gl.cpp.
#include <algorithm>

#include "context.h"

namespace {
// Mesa's depths; GL asks for at least 32 modelview matrices, 2 projection ones and 16 attribute sets.
constexpr std::size_t kMatrixStackDepth = 32;
constexpr std::size_t kAttributeStackDepth = 16;

std::vector<Matrix>& currentStack() {
  FixedState& s = context().fixed;
  return s.editingProjection ? s.projection : s.modelview;
}

void multiplyCurrent(const char* call, const Matrix& m) {
  reportIfCompiling(call);
  currentMatrix() = multiply(currentMatrix(), m);
}
}  // namespace

Matrix& currentMatrix() { return currentStack().back(); }

bool* fixedSwitch(GLenum cap) {
  FixedState& s = context().fixed;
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

void vglMatrixMode(GLenum mode) {
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION)
    return reportMisuse(GL_INVALID_ENUM, "glMatrixMode of an unknown stack");
  context().fixed.editingProjection = mode == GL_PROJECTION;
}
void vglLoadIdentity() {
  reportIfCompiling("glLoadIdentity");
  currentMatrix() = identityMatrix();
}
void vglLoadMatrixf(const GLfloat* m) {
  reportIfCompiling("glLoadMatrixf");
  std::copy(m, m + 16, currentMatrix().begin());
}
void vglMultMatrixf(const GLfloat* m) {
  Matrix r;
  std::copy(m, m + 16, r.begin());
  multiplyCurrent("glMultMatrixf", r);
}
void vglMultMatrixd(const GLdouble* m) {
  Matrix r;
  for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(m[i]);
  multiplyCurrent("glMultMatrixd", r);
}
void vglTranslatef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent("glTranslatef", translation(x, y, z)); }
void vglRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent("glRotatef", rotation(angle, x, y, z));
}
void vglScalef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent("glScalef", scaling(x, y, z)); }

void vglPushMatrix() {
  reportIfCompiling("glPushMatrix");
  auto& stack = currentStack();
  if (stack.size() >= kMatrixStackDepth) return reportMisuse(GL_STACK_OVERFLOW, "glPushMatrix on a full stack");
  stack.push_back(stack.back());
}

void vglPopMatrix() {
  reportIfCompiling("glPopMatrix");
  auto& stack = currentStack();
  if (stack.size() <= 1) return reportMisuse(GL_STACK_UNDERFLOW, "glPopMatrix on an empty stack");
  stack.pop_back();
}

void vglShadeModel(GLenum mode) {
  if (mode != GL_SMOOTH) reportMisuse(GL_NO_ERROR, "glShadeModel other than GL_SMOOTH: the layer shades smoothly");
}
void vglHint(GLenum, GLenum) {}

void vglLightfv(GLenum light, GLenum pname, const GLfloat* params) {
  reportIfCompiling("glLightfv");
  if (light != GL_LIGHT0) return;
  FixedState& s = context().fixed;
  if (pname == GL_DIFFUSE) s.lightDiffuse = {params[0], params[1], params[2], params[3]};
  // A position is given in object coordinates and kept in eye coordinates.
  if (pname == GL_POSITION) s.lightEyePosition = transform(s.modelview.back(), params);
}

void vglMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  reportIfCompiling("glMaterialfv");
  if ((face == GL_FRONT || face == GL_FRONT_AND_BACK) && pname == GL_DIFFUSE)
    context().fixed.materialDiffuse = {params[0], params[1], params[2], params[3]};
}
// The diffuse colour is the only material the layer keeps; debug builds of the game read it back.
void vglGetMaterialfv(GLenum, GLenum pname, GLfloat* params) {
  if (pname != GL_DIFFUSE) return;
  std::copy(context().fixed.materialDiffuse.begin(), context().fixed.materialDiffuse.end(), params);
}

void vglFogf(GLenum pname, GLfloat param) {
  FixedState& s = context().fixed;
  if (pname == GL_FOG_START) s.fogStart = param;
  if (pname == GL_FOG_END) s.fogEnd = param;
  if (pname == GL_FOG_MODE && param != GL_LINEAR)
    reportMisuse(GL_NO_ERROR, "a fog mode other than GL_LINEAR: the layer's fog is linear");
}
void vglFogi(GLenum pname, GLint param) { vglFogf(pname, static_cast<float>(param)); }
void vglFogfv(GLenum pname, const GLfloat* params) {
  if (pname == GL_FOG_COLOR)
    context().fixed.fogColor = {params[0], params[1], params[2], params[3]};
  else
    vglFogf(pname, params[0]);
}

void vglClipPlane(GLenum plane, const GLdouble* equation) {
  if (plane != GL_CLIP_PLANE0) return;
  // A plane is given in object coordinates and kept in eye coordinates: p · M⁻¹.
  const Matrix inv = inverse(context().fixed.modelview.back());
  std::array<float, 4> eye{};
  for (int col = 0; col < 4; ++col) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += equation[k] * inv[col * 4 + k];
    eye[col] = static_cast<float>(sum);
  }
  context().fixed.clipEyePlane = eye;
}

// The current attributes alone, whatever the mask: all the game saves.
void vglPushAttrib(GLbitfield) {
  Context& c = context();
  if (c.savedAttributes.size() >= kAttributeStackDepth)
    return reportMisuse(GL_STACK_OVERFLOW, "glPushAttrib on a full stack");
  c.savedAttributes.push_back(c.current);
}

void vglPopAttrib() {
  Context& c = context();
  if (c.savedAttributes.empty()) return reportMisuse(GL_STACK_UNDERFLOW, "glPopAttrib on an empty stack");
  c.current = c.savedAttributes.back();
  c.savedAttributes.pop_back();
}
