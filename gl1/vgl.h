#pragma once
// vgl: the GL 1.x subset that the game draws with, over a shader-based GL underneath (WebGL in
// the browser, desktop GL natively). Every entry point carries the prefix vgl; the stand-in
// headers in include/GL/ name them glBegin, gluLookAt, glutSolidSphere..., so that the game's
// calls compile unchanged against them.
//
// Setting it up. A platform's glutCreateWindow makes the real GL context current and calls
// vglSetUp, which builds the shaders and the vertex buffer; vglShutDown releases them and puts
// every state back to GL's defaults. The layer's state lives in one object (context.h). Before
// the picture is shown the platform calls vglSendQueued.
//
// What it implements.
// - Matrices: modelview and projection stacks (32 deep, as Mesa's), load, multiply, translate,
//   rotate, scale; gluPerspective and gluLookAt, computed as GLU computes them.
// - Immediate mode: glBegin/glEnd of every primitive but points, glVertex2f/3f, glNormal3f,
//   glTexCoord2f, glColor3f/4f. Polygons are drawn as fans from their first corner, as GL does.
//   Colour is kept per primitive: the one current at its glEnd (unlit drawing alone uses it).
// - Display lists: geometry and the current attributes. A vertex whose normal or texture
//   coordinate the list has not set yet takes the one current when the list is called; a colour
//   the list sets applies to what it draws after it; after the call the current attributes are
//   the last ones the list set. With GL_COMPILE_AND_EXECUTE the list is called as it ends.
// - Lighting: GL_LIGHT0 only, positional or directional, its diffuse colour; the diffuse
//   material of front faces (read back by glGetMaterialfv); the default ambient of material and
//   scene (0.2 times 0.2); lighting per vertex, GL_NORMALIZE.
// - Linear fog on the eye distance, with its start, end and colour.
// - Texturing with one 2D texture, modulating the colour; textures themselves, clearing, the
//   viewport, depth test, culling and reading pixels pass to the real GL.
// - One user clip plane, GL_CLIP_PLANE0, kept in eye coordinates as GL keeps it. A primitive
//   wholly below it is not sent at all; one that reaches it or above is drawn and clipped by the
//   fragment shader.
// - glPushAttrib/glPopAttrib of the current attributes (colour, normal, texture coordinate),
//   16 deep, whatever the mask.
// - The GLUT solids sphere, wire sphere, torus and cone, tessellated as GLUT tessellates them,
//   and a stroke font of its own, spaced like GLUT's Roman font.
//
// What it ignores, drawing as the game's settings ask all the same: glShadeModel (always smooth),
// glHint, glTexEnv (always modulate), the fog mode (always linear) and density, every light but
// GL_LIGHT0 and every light or material value but the diffuse ones and the position, back-face
// materials, and the attribute mask of glPushAttrib. A call that asks for what the layer does
// not do (flat shading, a fog mode other than linear, a texture environment other than modulate,
// a switch it does not have, points) is reported as misuse is, though GL sets no error for it.
//
// When draws merge. Vertices are transformed to eye coordinates as they are queued
// (queueVertices, context.h) and carry the diffuse material (under lighting) or the colour, and
// whether texturing and the clip plane are on; they are gathered into two batches, triangles and
// lines, for as long as everything else a draw depends on stays equal: the projection, the
// switches but texturing and clipping, and those values that count while their switch is on (the
// light under lighting, fog, the plane of clipped vertices). A change of any of them, another
// texture bound, the depth test or culling switched, and clearing, reading or showing the
// picture send the batches first, triangles then lines, as one draw each. Elements in different
// materials, textured floor between them, join one draw, and wire domes and solid rings (lines
// and triangles, clipped and not) join one draw of each kind.
//
// Misuse: popping an empty stack, pushing a full one, glEnd without glBegin, list calls out of
// order, a call that a display list being compiled would have to record (matrices, switches,
// light, material, textures: the layer carries them out at once), drawing before vglSetUp. What
// GL counts as an error sets the error glGetError returns, as GL does; then any misuse stops a
// debug build with a message, and a release build logs the message once and goes on.
#include "gl_constants.h"

// ---- Setting up (the platforms' GLUT) ----
void vglSetUp();
void vglShutDown();
// Sends the draws queued so far to the real GL; called before the picture is shown.
void vglSendQueued();

// ---- GL ----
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
void vglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels);
void vglPixelStorei(GLenum pname, GLint param);
void vglViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void vglFlush();
void vglFinish();
void vglReadBuffer(GLenum mode);
void vglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels);
GLenum vglGetError();

// ---- GLU ----
void vgluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void vgluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
                GLdouble upX, GLdouble upY, GLdouble upZ);

// ---- GLUT: the solids and the stroke font are the layer's; the rest is a platform's ----
void vglutSolidSphere(GLdouble radius, GLint slices, GLint stacks);
void vglutWireSphere(GLdouble radius, GLint slices, GLint stacks);
void vglutSolidTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings);
void vglutSolidCone(GLdouble base, GLdouble height, GLint slices, GLint stacks);
void vglutStrokeCharacter(void* font, int character);
int vglutStrokeWidth(void* font, int character);

void vglutInit(int* argc, char** argv);
void vglutInitWindowSize(int width, int height);
void vglutInitDisplayMode(unsigned int mode);
// Makes the window and its GL context, then sets the layer up (vglSetUp).
int vglutCreateWindow(const char* title);
void vglutSetWindow(int window);
int vglutGet(GLenum what);
void vglutDisplayFunc(void (*callback)());
void vglutIdleFunc(void (*callback)());
void vglutKeyboardFunc(void (*callback)(unsigned char key, int x, int y));
// A gamepad as freeglut reports it (buttons, then the stick). The page polls pads itself.
void vglutJoystickFunc(void (*callback)(unsigned int buttons, int x, int y, int z), int pollMs);
void vglutTimerFunc(unsigned int ms, void (*callback)(int value), int value);
void vglutMainLoop();
// Sends what the layer has queued (vglSendQueued), then shows the picture.
void vglutSwapBuffers();
void vglutPostRedisplay();
