/*
 * Gives the game its GL types, the enumerants it passes, and a vgl function for each GL call it
 * makes; fixed_state.cpp and immediate.cpp define those functions. The enumerant values are the
 * same ones legacy.h supplies to the layer's own sources. So a value the game passes compares
 * equal to the one the layer's code tests.
 */
#pragma once
// The GL 1.x subset the game draws with, over a shader-based GL underneath (WebGL in the
// browser, desktop GL natively). Every entry point is renamed to the layer's own symbol so that
// this header can stand in for the system's <GL/gl.h> without clashing with the real GL that the
// layer itself calls.
#include <cstddef>

typedef unsigned int GLenum;
// vglIsEnabled returns GL_TRUE or GL_FALSE in this type.
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
// The double types appear in vglMultMatrixd and vglClipPlane, both of which end up storing floats.
typedef double GLdouble;
typedef double GLclampd;
typedef void GLvoid;

#define GL_FALSE 0
#define GL_TRUE 1

// Primitives
#define GL_POINTS 0x0000
// These are the modes vglBegin accepts. appendPieces turns each into triangles or lines, and
// GL_POINTS yields nothing.
#define GL_LINES 0x0001
#define GL_LINE_LOOP 0x0002
#define GL_LINE_STRIP 0x0003
#define GL_TRIANGLES 0x0004
#define GL_TRIANGLE_STRIP 0x0005
#define GL_TRIANGLE_FAN 0x0006
#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
#define GL_POLYGON 0x0009

// Capabilities and state
#define GL_CULL_FACE 0x0B44
// Lighting, fog, normalize, 2D texturing, light 0 and clip plane 0 are flags the layer keeps
// itself; face culling and depth testing go to the real GL.
#define GL_LIGHTING 0x0B50
#define GL_FOG 0x0B60
#define GL_DEPTH_TEST 0x0B71
#define GL_NORMALIZE 0x0BA1
#define GL_TEXTURE_2D 0x0DE1
#define GL_LIGHT0 0x4000
#define GL_CLIP_PLANE0 0x3000
// vglMaterialfv stores a value only for GL_FRONT or GL_FRONT_AND_BACK.
#define GL_FRONT 0x0404
#define GL_BACK 0x0405
#define GL_FRONT_AND_BACK 0x0408
// Of the light and material parameters, only GL_DIFFUSE, and GL_POSITION for light 0, are kept;
// ambient and specular are accepted and ignored.
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
// vglShadeModel ignores its mode, so GL_FLAT also draws smoothly.
#define GL_SMOOTH 0x1D01
#define GL_FLAT 0x1D00
// vglMatrixMode compares only against GL_PROJECTION.
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
// vglNewList does not read its mode.
#define GL_COMPILE 0x1300
#define GL_COMPILE_AND_EXECUTE 0x1301
// vglPushAttrib ignores its mask and always saves colour, normal and texture coordinate. The
// buffer bits reach the real GL through vglClear.
#define GL_CURRENT_BIT 0x00000001
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000

// Fog
#define GL_FOG_DENSITY 0x0B62
// Only start, end and colour are stored; density, mode and the fog hint are accepted and have no
// effect.
#define GL_FOG_START 0x0B63
#define GL_FOG_END 0x0B64
#define GL_FOG_MODE 0x0B65
#define GL_FOG_COLOR 0x0B66
#define GL_FOG_HINT 0x0C54
#define GL_DONT_CARE 0x1100
#define GL_LINEAR 0x2601
#define GL_EXP 0x0800

// Textures and pixels
#define GL_TEXTURE_ENV 0x2300
// vglTexEnvf and vglTexEnvi ignore the environment names and always modulate. Filter and wrap
// values pass straight to the real GL through vglTexParameteri.
#define GL_TEXTURE_ENV_MODE 0x2200
#define GL_MODULATE 0x2100
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803
#define GL_NEAREST 0x2600
#define GL_REPEAT 0x2901
#define GL_CLAMP_TO_EDGE 0x812F
// Formats, types and alignments pass unchanged to the real GL's texture upload, pixel store and
// pixel read calls.
#define GL_RGB 0x1907
#define GL_RGBA 0x1908
#define GL_UNSIGNED_BYTE 0x1401
#define GL_UNPACK_ALIGNMENT 0x0CF5
#define GL_PACK_ALIGNMENT 0x0D05

// vglGetError returns the real GL's code, so callers compare it with this value.
#define GL_NO_ERROR 0

// The macros rewrite the game's calls at compile time, so even taking the address of glBegin
// yields vglBegin.
#define glBegin vglBegin
#define glEnd vglEnd
#define glVertex3f vglVertex3f
#define glVertex2f vglVertex2f
#define glNormal3f vglNormal3f
#define glTexCoord2f vglTexCoord2f
#define glColor3f vglColor3f
#define glColor4f vglColor4f
#define glEnable vglEnable
#define glDisable vglDisable
#define glIsEnabled vglIsEnabled
#define glCullFace vglCullFace
#define glShadeModel vglShadeModel
#define glHint vglHint
#define glClear vglClear
#define glClearColor vglClearColor
#define glMatrixMode vglMatrixMode
#define glLoadIdentity vglLoadIdentity
#define glLoadMatrixf vglLoadMatrixf
#define glMultMatrixf vglMultMatrixf
#define glMultMatrixd vglMultMatrixd
#define glPushMatrix vglPushMatrix
#define glPopMatrix vglPopMatrix
#define glTranslatef vglTranslatef
#define glRotatef vglRotatef
#define glScalef vglScalef
#define glLightfv vglLightfv
#define glMaterialfv vglMaterialfv
#define glGetMaterialfv vglGetMaterialfv
#define glFogf vglFogf
#define glFogi vglFogi
#define glFogfv vglFogfv
#define glClipPlane vglClipPlane
#define glGenLists vglGenLists
#define glNewList vglNewList
#define glEndList vglEndList
#define glCallList vglCallList
#define glDeleteLists vglDeleteLists
#define glPushAttrib vglPushAttrib
#define glPopAttrib vglPopAttrib
#define glGenTextures vglGenTextures
#define glBindTexture vglBindTexture
#define glTexParameteri vglTexParameteri
#define glTexEnvf vglTexEnvf
#define glTexEnvi vglTexEnvi
#define glTexImage2D vglTexImage2D
#define glPixelStorei vglPixelStorei
#define glViewport vglViewport
#define glFlush vglFlush
#define glFinish vglFinish
#define glReadBuffer vglReadBuffer
#define glReadPixels vglReadPixels
#define glGetError vglGetError

void vglBegin(GLenum mode);
void vglEnd();
void vglVertex3f(GLfloat x, GLfloat y, GLfloat z);
void vglVertex2f(GLfloat x, GLfloat y);
void vglNormal3f(GLfloat x, GLfloat y, GLfloat z);
void vglTexCoord2f(GLfloat s, GLfloat t);
void vglColor3f(GLfloat r, GLfloat g, GLfloat b);
void vglColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void vglEnable(GLenum cap);
void vglDisable(GLenum cap);
GLboolean vglIsEnabled(GLenum cap);
void vglCullFace(GLenum mode);
void vglShadeModel(GLenum mode);
void vglHint(GLenum target, GLenum mode);
void vglClear(GLbitfield mask);
void vglClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void vglMatrixMode(GLenum mode);
void vglLoadIdentity();
void vglLoadMatrixf(const GLfloat* m);
void vglMultMatrixf(const GLfloat* m);
void vglMultMatrixd(const GLdouble* m);
void vglPushMatrix();
void vglPopMatrix();
void vglTranslatef(GLfloat x, GLfloat y, GLfloat z);
void vglRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void vglScalef(GLfloat x, GLfloat y, GLfloat z);
void vglLightfv(GLenum light, GLenum pname, const GLfloat* params);
void vglMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void vglGetMaterialfv(GLenum face, GLenum pname, GLfloat* params);
void vglFogf(GLenum pname, GLfloat param);
void vglFogi(GLenum pname, GLint param);
void vglFogfv(GLenum pname, const GLfloat* params);
void vglClipPlane(GLenum plane, const GLdouble* equation);
GLuint vglGenLists(GLsizei range);
void vglNewList(GLuint list, GLenum mode);
void vglEndList();
void vglCallList(GLuint list);
void vglDeleteLists(GLuint list, GLsizei range);
void vglPushAttrib(GLbitfield mask);
void vglPopAttrib();
void vglGenTextures(GLsizei n, GLuint* textures);
void vglBindTexture(GLenum target, GLuint texture);
void vglTexParameteri(GLenum target, GLenum pname, GLint param);
void vglTexEnvf(GLenum target, GLenum pname, GLfloat param);
void vglTexEnvi(GLenum target, GLenum pname, GLint param);
void vglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                   GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void vglPixelStorei(GLenum pname, GLint param);
void vglViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void vglFlush();
void vglFinish();
void vglReadBuffer(GLenum mode);
void vglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);
GLenum vglGetError();
