// A GL, GLU and GLUT that draw nothing, for replaying games where there is no display: every
// call the game makes is answered and costs nothing. Names (display lists, textures) are handed
// out as a driver would, and the diffuse material is remembered, since debug builds read it
// back; nothing else is kept. GLUT's window and loop calls do nothing: the program that links
// this drives the game itself.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstring>

#include "render/gl_capabilities.h"

namespace {
GLuint nextList = 1;
GLuint nextTexture = 1;
bool compilingOnly = false;  // inside glNewList(..., GL_COMPILE): calls are kept, not done
GLfloat frontDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
}  // namespace

extern "C" {
void* glutStrokeRoman = nullptr;

void glBegin(GLenum) {}
void glBindTexture(GLenum, GLuint) {}
void glCallList(GLuint) {}
void glClear(GLbitfield) {}
void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void glClipPlane(GLenum, const GLdouble*) {}
void glColor3f(GLfloat, GLfloat, GLfloat) {}
void glCullFace(GLenum) {}
void glDeleteLists(GLuint, GLsizei) {}
void glDisable(GLenum) {}
void glEnable(GLenum) {}
void glEnd() {}
void glEndList() { compilingOnly = false; }
GLenum glClientWaitSync(GLsync, GLbitfield, GLuint64) { return GL_ALREADY_SIGNALED; }
void glDeleteSync(GLsync) {}
GLsync glFenceSync(GLenum, GLbitfield) { return nullptr; }  // no fences: nothing waits
void glFinish() {}
void glFlush() {}
void glFogf(GLenum, GLfloat) {}
void glFogfv(GLenum, const GLfloat*) {}
void glFogi(GLenum, GLint) {}
GLuint glGenLists(GLsizei range) {
  const GLuint first = nextList;
  nextList += static_cast<GLuint>(range);
  return first;
}
void glGenTextures(GLsizei n, GLuint* textures) {
  for (GLsizei i = 0; i < n; ++i) textures[i] = nextTexture++;
}
void glGetMaterialfv(GLenum, GLenum pname, GLfloat* params) {
  if (pname == GL_DIFFUSE) std::memcpy(params, frontDiffuse, sizeof frontDiffuse);
}
void glHint(GLenum, GLenum) {}
void glLightfv(GLenum, GLenum, const GLfloat*) {}
void glLoadIdentity() {}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  if (!compilingOnly && face != GL_BACK && pname == GL_DIFFUSE) std::memcpy(frontDiffuse, params, sizeof frontDiffuse);
}
void glMatrixMode(GLenum) {}
void glNewList(GLuint, GLenum mode) { compilingOnly = mode == GL_COMPILE; }
void glNormal3f(GLfloat, GLfloat, GLfloat) {}
void glPixelStorei(GLenum, GLint) {}
void glPopAttrib() {}
void glPopMatrix() {}
void glPushAttrib(GLbitfield) {}
void glPushMatrix() {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glScalef(GLfloat, GLfloat, GLfloat) {}
void glShadeModel(GLenum) {}
void glTexCoord2f(GLfloat, GLfloat) {}
void glTexEnvf(GLenum, GLenum, GLfloat) {}
void glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*) {}
void glTexParameteri(GLenum, GLenum, GLint) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glVertex3f(GLfloat, GLfloat, GLfloat) {}

void gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}

int glutCreateWindow(const char*) { return 1; }
void glutDisplayFunc(void (*)()) {}
int glutGet(GLenum) { return 0; }
void glutIdleFunc(void (*)()) {}
void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowSize(int, int) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutJoystickFunc(void (*)(unsigned int, int, int, int), int) {}
void glutMainLoop() {}
void glutSolidCone(double, double, GLint, GLint) {}
void glutSolidSphere(double, GLint, GLint) {}
void glutSolidTorus(double, double, GLint, GLint) {}
void glutStrokeCharacter(void*, int) {}
void glutSwapBuffers() {}
void glutTimerFunc(unsigned int, void (*)(int), int) {}
void glutWireSphere(double, GLint, GLint) {}
}

// Its lists keep nothing, so they hold a frame as well as anything.
bool displayListsHoldFrames() { return true; }
