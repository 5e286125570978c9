#include "models/freezer.h"

#include <GL/freeglut.h>

#include "models/draw_run.h"

freezer::freezer() : innerRadius(0.1), outerRadius(0.8), sides(2), rings(30), z(3.0f), freezerTaken(0) {}

void freezer::placeAt(int i, int j) {
  positionX = i;
  positionY = j;
  x = i * 5 + 2.5f;
  y = j * 5 + 2.5f;
}

void freezer::drawFreezer() const {
  // Given before the translation, the plane is fixed in maze coordinates: it keeps only what
  // lies at or above the freezer's height, so the sphere shows as a dome from every side.
  const double equation[4] = {0.0, 0.0, 1.0, -static_cast<double>(z)};
  glPushMatrix();
  static const float green[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  setDiffuseMaterial(green);
  glClipPlane(GL_CLIP_PLANE0, equation);
  glTranslatef(x, y, z);
  glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
  glEnable(GL_CLIP_PLANE0);
  glutWireSphere(outerRadius, 20, 20);
  glDisable(GL_CLIP_PLANE0);
  glutSolidTorus(innerRadius, outerRadius, sides, rings);
  glPopMatrix();
}
