// The layer's GLUT natively: window, callbacks and timers are freeglut's; swapping the buffers
// is too, since the layer draws every call as it comes.
#include <GL/freeglut.h>

void vglutInit(int* argc, char** argv) { glutInit(argc, argv); }
void vglutInitWindowSize(int width, int height) { glutInitWindowSize(width, height); }
void vglutInitDisplayMode(unsigned int mode) { glutInitDisplayMode(mode); }
int vglutCreateWindow(const char* title) { return glutCreateWindow(title); }
void vglutSetWindow(int window) { glutSetWindow(window); }
int vglutGet(GLenum what) { return glutGet(what); }
void vglutDisplayFunc(void (*callback)()) { glutDisplayFunc(callback); }
void vglutIdleFunc(void (*callback)()) { glutIdleFunc(callback); }
void vglutKeyboardFunc(void (*callback)(unsigned char, int, int)) { glutKeyboardFunc(callback); }
void vglutTimerFunc(unsigned int ms, void (*callback)(int), int value) { glutTimerFunc(ms, callback, value); }
void vglutMainLoop() { glutMainLoop(); }
void vglutSwapBuffers() { glutSwapBuffers(); }
void vglutPostRedisplay() { glutPostRedisplay(); }
