#include "models/freezer.h"

#include <GL/freeglut.h>

#include "render/compiled_shapes.h"
#include "render/draw_run.h"
#include "render/frame_context.h"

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
  // Every freezer has the same dome and ring, so each is compiled once for all of them.
  const auto dome = [this] { glutWireSphere(outerRadius, 20, 20); };
  const auto ring = [this] { glutSolidTorus(innerRadius, outerRadius, sides, rings); };
  const bool compiled = frameContext().shortcuts.compiledSolids;
  glEnable(GL_CLIP_PLANE0);
  compiled ? callCompiledShape("freezer dome", dome) : dome();
  glDisable(GL_CLIP_PLANE0);
  compiled ? callCompiledShape("freezer ring", ring) : ring();
  glPopMatrix();
}
