// The layer's GLUT natively: window, callbacks, timers and the swap are freeglut's; the layer is
// set up once the window's GL context exists, and sends what it has queued before the swap.
#include <GL/freeglut.h>

#include "vgl.h"

void vglutInit(int* argc, char** argv) { glutInit(argc, argv); }
void vglutInitWindowSize(int width, int height) { glutInitWindowSize(width, height); }
void vglutInitDisplayMode(unsigned int mode) { glutInitDisplayMode(mode); }
int vglutCreateWindow(const char* title) {
  const int window = glutCreateWindow(title);
  vglSetUp();
  return window;
}
void vglutSetWindow(int window) { glutSetWindow(window); }
int vglutGet(GLenum what) { return glutGet(what); }
void vglutDisplayFunc(void (*callback)()) { glutDisplayFunc(callback); }
void vglutIdleFunc(void (*callback)()) { glutIdleFunc(callback); }
void vglutKeyboardFunc(void (*callback)(unsigned char, int, int)) { glutKeyboardFunc(callback); }
void vglutJoystickFunc(void (*callback)(unsigned int, int, int, int), int pollMs) {
  glutJoystickFunc(callback, pollMs);
}
void vglutTimerFunc(unsigned int ms, void (*callback)(int), int value) { glutTimerFunc(ms, callback, value); }
void vglutMainLoop() { glutMainLoop(); }
void vglutSwapBuffers() {
  vglSendQueued();
  glutSwapBuffers();
}
void vglutPostRedisplay() { glutPostRedisplay(); }
