/*
 * A pedestal drawn from the shared pedestal model. placePed spins the full build's pedestal 1.5
 * degrees per call; the reduced build draws it yellow on the floor without turning.
 */
#include "models/ped.h"

#include "models/common.h"
#include "models/variant.h"

ped::ped() : model(&loadModel(pedfile, reducedRules ? NormalFormat::WholeNumber : NormalFormat::Decimal)) {
  for (int k = 0; k < 3; ++k) color[k] = model->color[k];
  orbTaken = 0;
  spinAngle = 0.0f;
}

void ped::placePed(int x, int y) {
  positionX = x;
  positionY = y;
  if (!reducedRules) spinAngle = spinAngle + 1.5f;
}

void ped::drawPed(int x, int y) {
  placePed(x, y);
  if (reducedRules) {
    static const float yellow[3] = {1, 1, 0};
    drawModelAtCell(*model, x, y, 0.0f, false, 0.0f, yellow, {});
    return;
  }
  drawModelAtCell(*model, x, y, 1.0f, true, spinAngle, color, {});
}

void ped::makeRed() { color[0] = 1.0f, color[1] = 0.0f, color[2] = 0.0f; }

// Once orbTaken is set, the brightest and changing colours keep green at 0, so an empty pedestal
// shows only shades of red.
void ped::brightestColor() { color[0] = 1, color[1] = orbTaken == 0 ? 1.0f : 0.0f, color[2] = 0; }
void ped::darkestColor() { color[0] = color[1] = color[2] = 0; }
void ped::changeColor(float v) { color[0] = v, color[1] = orbTaken == 0 ? v : 0.0f, color[2] = 0; }
