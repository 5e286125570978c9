#pragma once
// Stands in for the system's <GL/freeglut.h>: the GLUT calls the game makes. The solids and the
// stroke font are the layer's; window, callbacks and timers are the platform's beneath it
// (platform/: freeglut natively, the page in the browser).
#include <GL/gl.h>
#include <GL/glu.h>

#define glutInit vglutInit
#define glutInitWindowSize vglutInitWindowSize
#define glutInitDisplayMode vglutInitDisplayMode
#define glutCreateWindow vglutCreateWindow
#define glutSetWindow vglutSetWindow
#define glutGet vglutGet
#define glutDisplayFunc vglutDisplayFunc
#define glutIdleFunc vglutIdleFunc
#define glutKeyboardFunc vglutKeyboardFunc
#define glutJoystickFunc vglutJoystickFunc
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
