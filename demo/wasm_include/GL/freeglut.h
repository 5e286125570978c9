#pragma once
// Emscripten's system headers have freeglut's standard part only; the windowless checker, built
// with them to run under node, needs nothing beyond it (its GL and GLUT are null_gl.cpp's).
#include <GL/freeglut_std.h>
