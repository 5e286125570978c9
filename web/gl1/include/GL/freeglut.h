/*
 * Maps each GLUT call the game makes onto a vglut function with the same parameters, and defines
 * the few GLUT constants the game passes to them.
 */
#pragma once
// The GLUT calls the game makes. Natively they pass to freeglut, apart from the solids and the
// stroke font, which the layer draws itself; in the browser the layer implements them all.
#include <GL/gl.h>
#include <GL/glu.h>

// The display-mode flags are OR'd together. Since GLUT_RGB and GLUT_RGBA are both 0, neither adds
// anything to the mode.
#define GLUT_RGB 0
#define GLUT_RGBA 0
#define GLUT_DOUBLE 2
#define GLUT_DEPTH 16
#define GLUT_WINDOW_COLORMAP_SIZE 119
#define GLUT_ELAPSED_TIME 700
// The font argument is a pointer, and the one stroke font is passed as a null pointer.
#define GLUT_STROKE_ROMAN ((void*)0)

// The game's glut calls compile to these vglut symbols, so they reach the layer's functions.
#define glutInit vglutInit
#define glutInitWindowSize vglutInitWindowSize
#define glutInitDisplayMode vglutInitDisplayMode
#define glutCreateWindow vglutCreateWindow
#define glutSetWindow vglutSetWindow
#define glutGet vglutGet
#define glutDisplayFunc vglutDisplayFunc
#define glutIdleFunc vglutIdleFunc
#define glutKeyboardFunc vglutKeyboardFunc
#define glutTimerFunc vglutTimerFunc
#define glutMainLoop vglutMainLoop
#define glutSwapBuffers vglutSwapBuffers
#define glutPostRedisplay vglutPostRedisplay
#define glutSolidSphere vglutSolidSphere
#define glutWireSphere vglutWireSphere
#define glutSolidTorus vglutSolidTorus
#define glutSolidCone vglutSolidCone
#define glutStrokeCharacter vglutStrokeCharacter
#define glutStrokeWidth vglutStrokeWidth

void vglutInit(int* argc, char** argv);
void vglutInitWindowSize(int width, int height);
void vglutInitDisplayMode(unsigned int mode);
int vglutCreateWindow(const char* title);
void vglutSetWindow(int window);
int vglutGet(GLenum what);
void vglutDisplayFunc(void (*callback)());
void vglutIdleFunc(void (*callback)());
void vglutKeyboardFunc(void (*callback)(unsigned char key, int x, int y));
void vglutTimerFunc(unsigned int ms, void (*callback)(int value), int value);
void vglutMainLoop();
void vglutSwapBuffers();
void vglutPostRedisplay();
void vglutSolidSphere(GLdouble radius, GLint slices, GLint stacks);
void vglutWireSphere(GLdouble radius, GLint slices, GLint stacks);
void vglutSolidTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings);
void vglutSolidCone(GLdouble base, GLdouble height, GLint slices, GLint stacks);
void vglutStrokeCharacter(void* font, int character);
int vglutStrokeWidth(void* font, int character);
