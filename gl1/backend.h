#pragma once
// The real, shader-based GL that the layer draws with: WebGL (as OpenGL ES 2) in the browser,
// the desktop GL of the system natively, restricted to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
