/*
 * An orb drawn from a model shared by all orbs. Constructing one loads that model, so a missing or
 * malformed file ends the process. Each place call spins the full build's orb by 1.5 degrees.
 */
#include "models/orb.h"

#include "models/common.h"
#include "models/variant.h"

orb::orb() : model(&loadModel(orbfile, reducedRules ? NormalFormat::WholeNumber : NormalFormat::Decimal)) {
  for (int k = 0; k < 3; ++k) color[k] = model->color[k];
  orbTaken = 0;
  spinAngle = 0.0f;
}

void orb::placeOrb(int x, int y) {
  positionX = x;
  positionY = y;
  if (!reducedRules) spinAngle = spinAngle + 1.5f;
}

void orb::drawOrb(int x, int y) {
  placeOrb(x, y);
  if (reducedRules) {
    static const float yellow[3] = {1, 1, 0};
    drawModelAtCell(*model, x, y, 5.0f, false, 0.0f, yellow, {});
    return;
  }
  drawModelAtCell(*model, x, y, 3.5f, true, spinAngle, color, {});
}

void orb::brightestColor() {
  // Colour changes apply only while orbTaken is 0; darkestColor always applies.
  if (orbTaken == 0) color[0] = 1, color[1] = 1, color[2] = 0;
}
void orb::darkestColor() { color[0] = color[1] = color[2] = 0; }
void orb::changeColor(float v) {
  if (orbTaken == 0) color[0] = v, color[1] = v, color[2] = 0;
}
