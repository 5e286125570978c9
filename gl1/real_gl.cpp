// The switches, and the calls that pass to the real GL: textures, depth test, culling,
// clearing, the viewport, reading pixels. Whatever is queued was given in the state before, so
// it is sent first.
#include "backend.h"  // first: the real GL's definitions stand where gl_constants.h repeats them
#include "context.h"

namespace {
bool passesToRealGl(GLenum cap) { return cap == GL_DEPTH_TEST || cap == GL_CULL_FACE; }

void setSwitch(GLenum cap, bool on) {
  reportIfCompiling(on ? "glEnable" : "glDisable");
  if (bool* flag = fixedSwitch(cap)) {
    *flag = on;
  } else if (passesToRealGl(cap)) {
    vglSendQueued();
    on ? glEnable(cap) : glDisable(cap);
  } else {
    reportMisuse(GL_NO_ERROR, "glEnable or glDisable of a switch the layer does not have");
  }
}
}  // namespace

void vglEnable(GLenum cap) { setSwitch(cap, true); }
void vglDisable(GLenum cap) { setSwitch(cap, false); }

GLboolean vglIsEnabled(GLenum cap) {
  if (bool* flag = fixedSwitch(cap)) return *flag ? GL_TRUE : GL_FALSE;
  return glIsEnabled(cap);
}

void vglCullFace(GLenum mode) {
  vglSendQueued();
  glCullFace(mode);
}

void vglGenTextures(GLsizei n, GLuint* textures) { glGenTextures(n, textures); }
void vglBindTexture(GLenum target, GLuint texture) {
  reportIfCompiling("glBindTexture");
  // The game binds the floor's texture again at every tile between elements: that keeps the batch.
  Renderer& r = context().renderer;
  if (r.textureKnown && r.boundTexture == texture) return;
  vglSendQueued();
  glBindTexture(target, texture);
  r.textureKnown = true;
  r.boundTexture = texture;
}
void vglTexParameteri(GLenum target, GLenum pname, GLint param) {
  vglSendQueued();
  glTexParameteri(target, pname, param);
}
void vglTexEnvf(GLenum target, GLenum pname, GLfloat param) { vglTexEnvi(target, pname, static_cast<GLint>(param)); }
void vglTexEnvi(GLenum, GLenum pname, GLint param) {
  if (pname == GL_TEXTURE_ENV_MODE && param != GL_MODULATE)
    reportMisuse(GL_NO_ERROR, "a texture environment other than GL_MODULATE: the layer modulates");
}
void vglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels) {
  vglSendQueued();
  glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void vglPixelStorei(GLenum pname, GLint param) { glPixelStorei(pname, param); }

void vglClear(GLbitfield mask) {
  vglSendQueued();
  glClear(mask);
  // A frame begins: the viewport, which a platform may have set without the layer, as it is now.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  context().fixed.viewportWidth = viewport[2];
  context().fixed.viewportHeight = viewport[3];
}
void vglClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { glClearColor(r, g, b, a); }
void vglViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  vglSendQueued();
  glViewport(x, y, width, height);
  context().fixed.viewportWidth = width;
  context().fixed.viewportHeight = height;
}
void vglFlush() {
  vglSendQueued();
  glFlush();
}
void vglFinish() {
  vglSendQueued();
  glFinish();
}
void vglReadBuffer(GLenum mode) {
#ifdef __EMSCRIPTEN__
  (void)mode;  // WebGL 1 reads the one buffer it has
#else
  glReadBuffer(mode);
#endif
}
void vglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
  vglSendQueued();
  glReadPixels(x, y, width, height, format, type, pixels);
}

// The layer's own error first, as GL reports the first error since the last call.
GLenum vglGetError() {
  Misuse& misuse = context().misuse;
  if (misuse.error != GL_NO_ERROR) {
    const GLenum error = misuse.error;
    misuse.error = GL_NO_ERROR;
    return error;
  }
  return glGetError();
}
