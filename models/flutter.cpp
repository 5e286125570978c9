/*
 * Draws birds that hop along their flight paths and bob in height. The tick counter is shared by
 * every bird, so whichever bird's call of fly makes it ten hops one cell, chirps, and resets it.
 */
#include "models/flutter.h"

#include <GL/freeglut.h>

#include "media/sound.h"
#include "models/common.h"
#include "models/variant.h"
#include "render/draw_run.h"

int flutterTicks = 0;

flutter::flutter() {
  if (programReadsBirdsBeforeMain) takeModel();
  pathIndex = 0;
  perched = 0;
  height = 3.5f;
  rising = 1;
  falling = 0;
}

void flutter::takeModel() {
  // The workstation build has no birds and ships no bird model.
  if (model || programIsReduced) return;
  model = &loadModel(flutterfile, NormalFormat::Decimal);
  for (int k = 0; k < 3; ++k) color[k] = model->color[k];
}

void flutter::placeFlutter(int row, int col, int index) {
  // While perched is 0, placing also moves the bird's path and flight cell to the given cell.
  if (perched == 0) {
    pathNumber = index;
    flightX = row;
    flightY = col;
  }
  positionX = row;
  positionY = col;
}

void flutter::drawFlutter(int row, int col, int index) {
  placeFlutter(row, col, index);
  if (!model) return;
  glPushMatrix();
  // Cells are 5 units wide; the added 2.5 centres the bird in its cell, with its height as z.
  glTranslatef(flightX * 5 + 2.5f, flightY * 5 + 2.5f, height);
  const float material[4] = {color[0], color[1], color[2], 1.0f};
  setDiffuseMaterial(material);
  drawModelFaces(*model, {});
  glutSolidSphere(0.5, 20, 20);
  glPopMatrix();
}

void flutter::fly() {
  flutterTicks = flutterTicks + 1;
  if (flutterTicks == 10) {
    pathIndex = pathIndex + 2;
    // Each cell takes two ints; for path 1, 18 ints and last index 16, 16 + 2 = 18 wraps back to
    // the perch.
    if (pathIndex > lastPathIndex[pathNumber]) pathIndex = 0;
    flightX = flightPaths[pathNumber][pathIndex];
    flightY = flightPaths[pathNumber][pathIndex + 1];
    playChirp();
    flutterTicks = 0;
  }
  // Height moves 0.1 a call, turning above 4 and below 2.5, so the bird bobs about 1.5 units.
  if (height > 4.0f) falling = 1, rising = 0;
  if (height < 2.5f) rising = 1, falling = 0;
  if (rising == 1) height = static_cast<float>(height + 0.1);
  if (falling == 1) height = static_cast<float>(height - 0.1);
}
