/*
 * Draws a floor tile from the shared tile model, which the full build reads with truncated
 * normals.
 */
#include "models/space.h"

#include "models/common.h"
#include "models/variant.h"

space::space()
    : model(&loadModel(spacefile, reducedRules ? NormalFormat::WholeNumber : NormalFormat::TruncatedDecimal)) {
  for (int k = 0; k < 3; ++k) color[k] = model->color[k];
}

void space::drawSpace(int row, int column, int textured) {
  placeSpace(row, column);
  static const float white[3] = {1, 1, 1};
  if (reducedRules) {
    drawModelAtCell(*model, row, column, 0.0f, false, 0.0f, white, {});
    return;
  }
  // Textured tiles use white in place of the tile colour; only the full build sends texture
  // corners.
  drawModelAtCell(*model, row, column, 0.0f, false, 0.0f, textured ? white : color, {.textureCorners = true});
}
