// Small scenes of what the GL 1.x layer must do as fixed-function GL does, though the full game
// does not show it: display lists that leave the normal to the caller or set a colour before
// what they draw, lines on either side of the clip plane and in it, lists drawn near and far,
// and GL's errors for misuse. Built against the
// system's GL and against the layer; gl_layer_test compares what the two write.
//
//   layer_fixtures OUTDIR FIXTURE...
//
// A picture fixture writes OUTDIR/FIXTURE.ppm; `errors` writes OUTDIR/errors.txt, one line per
// misuse: what was done and the error glGetError gives after it.
#include <GL/freeglut.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/window.h"

namespace {
constexpr int kSize = 96;

// A square of side 0.5 centred on (x, y), in a view from -1 to 1 on both axes.
void square(float x, float y) {
  glBegin(GL_QUADS);
  glVertex2f(x - 0.25f, y - 0.25f);
  glVertex2f(x + 0.25f, y - 0.25f);
  glVertex2f(x + 0.25f, y + 0.25f);
  glVertex2f(x - 0.25f, y + 0.25f);
  glEnd();
}

// Lit squares: a list draws one square with no normal of its own, then sets a normal facing
// away from the light and draws a second; the first takes the normal current at the call (tilted
// towards the light: lit at 0.8), the second the list's (dark), and so does a square drawn after
// the call.
void listNormals() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const float towardViewer[4] = {0, 0, 1, 0}, white[4] = {1, 1, 1, 1}, red[4] = {0.9f, 0.3f, 0.2f, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, towardViewer);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
  glNormal3f(1, 0, 0);  // current while the list is compiled: the list must not keep it
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  square(-0.5f, 0.5f);
  glNormal3f(1, 0, 0);
  square(0.5f, 0.5f);
  glEndList();
  glNormal3f(0, 0.6f, 0.8f);
  glCallList(list);
  square(0.0f, -0.5f);
}

// Unlit squares: a list draws one square in the colour current at the call (green), then sets
// red and draws a second; red stays current after the call.
void listColours() {
  glColor3f(0, 0, 1);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  square(-0.5f, 0.5f);
  glColor3f(1, 0, 0);
  square(0.5f, 0.5f);
  glEndList();
  glColor3f(0, 1, 0);
  glCallList(list);
  square(0.0f, -0.5f);
}

// Unlit: a list holds a GLUT torus, compiled while the matrix would put it in the middle, and is
// called at the top left and the top right; the middle stays empty (compiling draws nothing).
void listSolids() {
  glColor3f(1, 1, 0);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glutSolidTorus(0.08, 0.18, 8, 16);
  glEndList();
  for (const float x : {-0.5f, 0.5f}) {
    glPushMatrix();
    glTranslatef(x, 0.5f, 0);
    glCallList(list);
    glPopMatrix();
  }
}

// Unlit lines about the clip plane y = -0.25, which keeps what is at or above it: upright lines
// crossing it, one lying in it, and two wholly below it. The left half is drawn directly; the
// right half comes from a list called under a translation, with the lines below repeated until
// the run is large enough for a layer to keep it in a buffer of its own.
void clipSides() {
  glColor3f(0, 1, 0);
  const GLdouble keepAbove[4] = {0, 1, 0, 0.25};
  glClipPlane(GL_CLIP_PLANE0, keepAbove);
  glEnable(GL_CLIP_PLANE0);
  // The lines, moved down by dy (in the list, the translation moves them back).
  const auto lines = [](float dy, int belowRepeats) {
    glBegin(GL_LINES);
    for (const float x : {-0.8f, -0.6f, -0.4f, -0.2f}) {
      glVertex2f(x, -0.75f - dy);
      glVertex2f(x, 0.75f - dy);
    }
    glVertex2f(-0.9f, -0.25f - dy);
    glVertex2f(-0.1f, -0.25f - dy);
    for (int i = 0; i < belowRepeats; ++i)
      for (const float y : {-0.5f, -0.75f}) {
        glVertex2f(-0.9f, y - dy);
        glVertex2f(-0.1f, y - dy);
      }
    glEnd();
  };
  lines(0, 1);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  lines(0.25f, 300);
  glEndList();
  glPushMatrix();
  glTranslatef(1.0f, 0.25f, 0);
  glCallList(list);
  glPopMatrix();
  glDisable(GL_CLIP_PLANE0);
}

// Lit spheres from lists under a perspective view, a wire one above a solid one, from near
// (7 pixels across their radius) to far (under one): a layer may draw the far ones coarser.
void farSolids() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  // gluPerspective(60, 1, 0.1, 200), which the fixtures do without (they link no GLU).
  const float f = 1.7320508f, zNear = 0.1f, zFar = 200.0f;
  const float perspective[16] = {
      f, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1, 0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
  glLoadMatrixf(perspective);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const float fromAbove[4] = {0.3f, 1, 1, 0}, white[4] = {1, 1, 1, 1}, green[4] = {0.2f, 1, 0.3f, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, fromAbove);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, green);
  const GLuint lists = glGenLists(2);
  glNewList(lists, GL_COMPILE);
  glutWireSphere(0.25, 20, 20);
  glEndList();
  glNewList(lists + 1, GL_COMPILE);
  glutSolidSphere(0.25, 20, 20);
  glEndList();
  const float tanHalf = 0.57735f;
  for (int i = 0; i < 5; ++i) {
    const float depth = 3.0f * static_cast<float>(1 << i), x = -0.72f + 0.36f * static_cast<float>(i);
    for (int k = 0; k < 2; ++k) {
      glPushMatrix();
      glTranslatef(x * depth * tanHalf, (k == 0 ? 0.45f : -0.45f) * depth * tanHalf, -depth);
      glRotatef(30.0f * static_cast<float>(i), 1, 0.5f, 0);
      glCallList(lists + static_cast<GLuint>(k));
      glPopMatrix();
    }
  }
  glDisable(GL_LIGHT0);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

bool writeShot(const std::string& path) {
  std::vector<unsigned char> rgb(kSize * kSize * 3);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kSize << " " << kSize << "\n255\n";
  for (int row = kSize - 1; row >= 0; --row)
    out.write(reinterpret_cast<const char*>(rgb.data()) + static_cast<size_t>(row) * kSize * 3, kSize * 3);
  return static_cast<bool>(out);
}

// Each misuse, then the error GL reports for it. The stacks are popped past their bottom and
// pushed past their top (32 modelview matrices deep in Mesa and the layer alike).
void misuse(std::ofstream& out) {
  auto note = [&](const char* what) {
    out << what << " " << glGetError() << std::endl;  // flushed: a debug layer stops at the next
  };
  glPopMatrix();
  note("glPopMatrix-on-empty");
  glPopMatrix();
  note("glPopMatrix-on-empty-again");
  glPopAttrib();
  note("glPopAttrib-on-empty");
  glEnd();
  note("glEnd-without-glBegin");
  glEndList();
  note("glEndList-without-glNewList");
  glNewList(0, GL_COMPILE);
  note("glNewList-of-0");
  for (int i = 0; i < 32; ++i) glPushMatrix();
  note("glPushMatrix-32-times");
  for (int i = 0; i < 31; ++i) glPopMatrix();
  note("glPopMatrix-back-to-the-bottom");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: layer_fixtures OUTDIR FIXTURE...\n");
    return 2;
  }
  openGameWindow("layer_fixtures", "layer fixtures", kSize);
  const std::string outDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string fixture = argv[i];
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (fixture == "list-normals") {
      listNormals();
    } else if (fixture == "list-colours") {
      listColours();
    } else if (fixture == "list-solids") {
      listSolids();
    } else if (fixture == "clip-sides") {
      clipSides();
    } else if (fixture == "far-solids") {
      farSolids();
    } else if (fixture == "errors") {
      std::ofstream out(outDir + "/errors.txt");
      misuse(out);
      continue;
    } else {
      std::fprintf(stderr, "layer_fixtures: unknown fixture '%s'\n", fixture.c_str());
      return 2;
    }
    if (!writeShot(outDir + "/" + fixture + ".ppm")) return 1;
    glDisable(GL_LIGHTING);
  }
  return 0;
}
