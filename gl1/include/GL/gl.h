#pragma once
// Stands in for the system's <GL/gl.h>: the GL names the game calls, as macros over the layer's
// own entry points (vgl.h), so that the real GL the layer draws with keeps its names.
#include "../../vgl.h"

// These go to immediate.cpp, which turns each glBegin/glEnd primitive into triangles or segments,
// or hands it to the display list being compiled.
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
// List names and replay are display_lists.cpp's, where glCallList draws the runs that
// glBegin/glEnd recorded.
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
