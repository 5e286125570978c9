#pragma once
// Stands in for the system's <GL/glu.h>: the two GLU calls the game makes, computed by the layer.
#include <GL/gl.h>

#define gluPerspective vgluPerspective
#define gluLookAt vgluLookAt
