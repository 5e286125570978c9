/*
 * Draws the start marker. The reduced build's model has no normals, so that build draws it with
 * glColor and sends no normals.
 */
#include "models/start.h"

#include <GL/gl.h>

#include "models/common.h"
#include "models/variant.h"

start::start() : model(&loadModel(startfile, reducedRules ? NormalFormat::None : NormalFormat::Decimal)) {
  for (int k = 0; k < 3; ++k) color[k] = model->color[k];
}

void start::drawStart(int row, int column) {
  placeStart(row, column);
  if (reducedRules) {
    // The workstation build colours the marker with glColor and no material.
    glPushMatrix();
    glTranslatef(5 * row + 2.5f, 5 * column + 2.5f, 0.0f);
    glColor3f(color[0], color[1], color[2]);
    // The translation matches drawModelAtCell's cell centre at height 0, with sendNormals off
    // because the None model holds no normals.
    drawModelFaces(*model, {.sendNormals = false});
    glPopMatrix();
    return;
  }
  drawModelAtCell(*model, row, column, 0.0f, false, 0.0f, color, {});
}
