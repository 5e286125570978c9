/*
 * Draws a door panel at its cell from the shared door model: pink, lit by its first face's normal,
 * under the reduced rules, else in its own color with texture corners.
 */
#include "models/door.h"

#include "models/common.h"
#include "models/variant.h"

door::door() : model(&loadModel(doorfile, reducedRules ? NormalFormat::WholeNumber : NormalFormat::Decimal)) {
  for (int k = 0; k < 3; ++k) color[k] = baseColor[k] = model->color[k];
  angle = 0.0f;
}

void door::drawDoor(int row, int column) {
  placeDoor(row, column);
  if (reducedRules) {
    static const float pink[3] = {1.0f, 0.5f, 1.0f};
    drawModelAtCell(*model, row, column, 7.0f, true, angle, pink, {.firstFaceNormal = true});
    return;
  }
  drawModelAtCell(*model, row, column, 7.0f, true, angle, color, {.textureCorners = true});
}

void door::brightestColor() {
  for (int k = 0; k < 3; ++k) color[k] = baseColor[k];
}
void door::darkestColor() { color[0] = color[1] = color[2] = 0; }
// Only channels present in the model's color change, so the door keeps its hue while v sets its
// brightness.
void door::changeColor(float v) {
  for (int k = 0; k < 3; ++k)
    if (baseColor[k] > 0) color[k] = v;
}
