/*
 * Draws a teleporter from the shared model, turning it one degree on every place call, whether or
 * not it is drawn.
 */
#include "models/tele.h"

#include <GL/gl.h>

#include "models/common.h"
#include "models/variant.h"

teleporter::teleporter() : model(&loadModel(telefile, reducedRules ? NormalFormat::None : NormalFormat::Decimal)) {
  for (int k = 0; k < 3; ++k) color[k] = model->color[k];
  spinAngle = 0.0f;
}

void teleporter::placeTeleporter(int row, int column) {
  positionX = row;
  positionY = column;
  spinAngle = spinAngle + 1.0f;
}

void teleporter::drawTeleporter(int row, int column) {
  placeTeleporter(row, column);
  if (reducedRules) {
    glPushMatrix();
    // The reduced build draws it flat on the floor, rotated by its spin, coloured with glColor and
    // sending no normals.
    glTranslatef(5 * row + 2.5f, 5 * column + 2.5f, 0.0f);
    glRotatef(spinAngle, 0.0f, 0.0f, 1.0f);
    glColor3f(color[0], color[1], color[2]);
    drawModelFaces(*model, {.sendNormals = false});
    glPopMatrix();
    return;
  }
  // Teleporters that only receive lose their green.
  const float material[3] = {color[0], sends ? color[1] : 0.0f, color[2]};
  drawModelAtCell(*model, row, column, 3.5f, true, spinAngle, material, {});
}
