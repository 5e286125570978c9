/*
 * A wall block loaded with whole-number normals in both builds. Placing it records its cell square
 * for collisions.
 */
#include "models/wall.h"

#include "models/common.h"
#include "models/variant.h"

wall::wall() : model(&loadModel(wallfile, NormalFormat::WholeNumber)) {
  for (int k = 0; k < 3; ++k) color[k] = model->color[k];
  wallIsDoor = 0;
}

void wall::placeWall(int row, int column) {
  positionX = row;
  positionY = column;
  // Row 2, column 3 gives x from 10 to 15 and y from 15 to 20.
  leftEdge = 5.0f * row;
  rightEdge = leftEdge + 5.0f;
  bottomEdge = 5.0f * column;
  topEdge = bottomEdge + 5.0f;
}

void wall::drawWall(int row, int column, int textured) {
  placeWall(row, column);
  static const float white[3] = {1, 1, 1}, red[3] = {1, 0, 0};
  if (reducedRules) {
    drawModelAtCell(*model, row, column, 0.0f, false, 0.0f, red, {});
    return;
  }
  drawModelAtCell(*model, row, column, 0.0f, false, 0.0f, textured ? white : color, {.textureCorners = true});
}

void wall::brightestColor() {
  // A door keeps its colour through the brightest and changing calls, but darkestColor always
  // blackens it.
  if (wallIsDoor == 0) color[0] = 1, color[1] = 0, color[2] = 0;
}
void wall::darkestColor() { color[0] = color[1] = color[2] = 0; }
void wall::changeColor(float v) {
  if (wallIsDoor == 0) color[0] = v, color[1] = 0, color[2] = 0;
}
