/*
 * A pink sphere that moves half a unit per moveOtto call along each axis it heads on. It keeps its
 * edge one radius ahead of the centre and its next edge half a unit beyond that.
 */
#include "models/otto.h"

#include <GL/freeglut.h>

#include "render/draw_run.h"

otto::otto()
    : radius(1.0),
      slices(20),
      stacks(20),
      x(0),
      y(0),
      z(5.0f),
      edgeX(-1.0f),
      edgeY(1.0f),
      nextEdgeX(0),
      nextEdgeY(0),
      headingPositiveY(0),
      headingNegativeY(0),
      headingNegativeX(0),
      headingPositiveX(0),
      frozen(0) {}

void otto::placeAt(int i, int j) {
  x = i * 5 + 2.5f;
  y = j * 5 + 2.5f;
  // Each placed otto starts heading toward negative x and positive y, so it moves diagonally from
  // the cell centre.
  headingNegativeX = 1;
  headingPositiveX = 0;
  headingPositiveY = 1;
  headingNegativeY = 0;
}

void otto::moveOtto() {
  if (headingPositiveX) {
    // Example: with x at 12.5 and heading positive x, a call gives x 13, edgeX 14 and nextEdgeX
    // 14.5. moveOtto itself does not look at frozen.
    x = static_cast<float>(x + 0.5);
    edgeX = static_cast<float>(x + radius);
    nextEdgeX = static_cast<float>(edgeX + 0.5);
  }
  if (headingNegativeX) {
    x = static_cast<float>(x - 0.5);
    edgeX = static_cast<float>(x - radius);
    nextEdgeX = static_cast<float>(edgeX - 0.5);
  }
  if (headingNegativeY) {
    y = static_cast<float>(y - 0.5);
    edgeY = static_cast<float>(y - radius);
    nextEdgeY = static_cast<float>(edgeY - 0.5);
  }
  if (headingPositiveY) {
    y = static_cast<float>(y + 0.5);
    edgeY = static_cast<float>(y + radius);
    nextEdgeY = static_cast<float>(edgeY + 0.5);
  }
  z = 5.0f;
}

void otto::drawOtto() const {
  glPushMatrix();
  static const float pink[4] = {1.0f, 0.5f, 1.0f, 1.0f};
  setDiffuseMaterial(pink);
  glTranslatef(x, y, z);
  glutSolidSphere(radius, slices, stacks);
  glPopMatrix();
}
