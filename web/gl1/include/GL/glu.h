#pragma once
// The two GLU calls the game makes, computed by the layer as GLU computes them.
#include <GL/gl.h>

#define gluPerspective vgluPerspective
#define gluLookAt vgluLookAt

void vgluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void vgluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
                GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);
