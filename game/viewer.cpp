/*
 * Holds the player's camera: an eye position, a heading in degrees and a look-at point, with cells
 * 5 units wide and their centres at 2.5. Turning and stepping take the heading's sine and cosine
 * from sineCosine, so every build gets the same bits. moveForward saves the position from before
 * and after a one-unit step. newXoldY, oldXnewY or oldXoldY can then keep the new or the old
 * coordinate on each axis and re-aim the view.
 */
#include "game/viewer.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include "game/trig.h"
#include "models/variant.h"
#include "render/draw_run.h"

float radiansOf(float degrees) {
  // The factor is computed in double and the product is rounded to float once. Changing pi here
  // would shift every heading, and recorded games would no longer replay.
  constexpr double kRadiansPerDegree = 3.14 / 180;  // pi taken as 3.14, as the game always has
  return static_cast<float>(degrees * kRadiansPerDegree);
}

namespace {
// The heading's cosine and sine, in single precision like the rest of the heading arithmetic,
// and the same on every build (game/trig.h).
SineCosine headingOf(float angle) { return sineCosine(radiansOf(angle)); }
}  // namespace

// The centre of cell x is at 5x + 2.5; cell 3, for example, gives 17.5. The look-at point starts
// one cell toward smaller x, which is where heading 0 (cosine 1) points.
void viewer::initialize(int x, int y) {
  eyesX = static_cast<float>(x * 5.0 + 2.5);
  eyesY = static_cast<float>(y * 5.0 + 2.5);
  eyesZ = 5.0f;
  angle = 0.0f;
  currentPositionX = cellOf(eyesX);
  currentPositionY = cellOf(eyesY);
  lookAtX = static_cast<float>((x - 1) * 5.0 + 2.5);
  lookAtY = eyesY;
  lookAtZ = eyesZ;
}

void viewer::turnBy(double degrees) {
  angle = static_cast<float>(angle + degrees);
  const SineCosine h = headingOf(angle);
  // Turning puts the look-at point 5 units along the heading, while steps and re-aims put it 1
  // unit ahead.
  lookAtX = static_cast<float>(eyesX - h.cosine * 5.0);
  lookAtY = static_cast<float>(eyesY - h.sine * 5.0);
}

// The workstation build turns in finer steps.
void viewer::turnLeft() { turnBy(reducedRules ? 1.5 : 2.5); }
void viewer::turnRight() { turnBy(reducedRules ? -1.5 : -2.5); }

void viewer::aimOneUnitAhead() {
  const SineCosine h = headingOf(angle);
  lookAtX = static_cast<float>(static_cast<double>(eyesX) - h.cosine);
  lookAtY = static_cast<float>(static_cast<double>(eyesY) - h.sine);
}

void viewer::moveForward() {
  currentPositionX = cellOf(eyesX);
  currentPositionY = cellOf(eyesY);
  currentEyesX = eyesX;
  currentEyesY = eyesY;
  const SineCosine h = headingOf(angle);
  eyesX = static_cast<float>(static_cast<double>(eyesX) - h.cosine);
  eyesY = static_cast<float>(static_cast<double>(eyesY) - h.sine);
  aimOneUnitAhead();
  nextPositionX = cellOf(eyesX);
  nextPositionY = cellOf(eyesY);
  nextEyesX = eyesX;
  nextEyesY = eyesY;
}

void viewer::newXoldY() {
  eyesX = nextEyesX;
  eyesY = currentEyesY;
  aimOneUnitAhead();
}

void viewer::oldXnewY() {
  eyesX = currentEyesX;
  eyesY = nextEyesY;
  aimOneUnitAhead();
}

void viewer::oldXoldY() {
  eyesX = currentEyesX;
  eyesY = currentEyesY;
  aimOneUnitAhead();
}

void viewer::changeEyes(int x, int y) {
  eyesX = static_cast<float>(x * 5.0 + 2.5);
  eyesY = static_cast<float>(y * 5.0 + 2.5);
  aimOneUnitAhead();
}

void viewer::lookAt() const {
  if (reducedRules) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  gluLookAt(eyesX, eyesY, eyesZ, lookAtX, lookAtY, lookAtZ, 0.0, 0.0, 1.0);
}

void viewer::lookFromAbove() const { gluLookAt(eyesX, eyesY, eyesZ + 40.0, eyesX, eyesY, eyesZ, -1.0, 0.0, 0.0); }

void viewer::drawPointer() const {
  glPushMatrix();
  static const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  setDiffuseMaterial(red);
  glTranslatef(static_cast<float>(eyesX + 0.5), eyesY, static_cast<float>(eyesZ - 1.0));
  glRotatef(angle, 0, 0, 1);
  glPushMatrix();
  glRotatef(90, 0, -1, 0);
  glutSolidCone(0.5, 1.0, 20, 20);
  glPopMatrix();
  glPopMatrix();
}
