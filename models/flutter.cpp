#include "models/flutter.h"

#include <GL/freeglut.h>

#include <iterator>

#include "game/variant.h"
#include "media/sound.h"
#include "models/common.h"

int flutterTicks = 0;

namespace {
// Each path is a flat list of cells, row then column; cell 0 is the perch.
constexpr int path0[] = {14, 22, 14, 23, 14, 24, 14, 26, 13, 27, 13, 28, 13, 29,
                         13, 30, 13, 31, 14, 32, 14, 33, 14, 34, 14, 35, 13, 35};
constexpr int path1[] = {17, 14, 18, 14, 19, 14, 20, 14, 20, 13, 20, 12, 20, 11, 20, 10, 20, 9};
constexpr int path2[] = {17, 30, 18, 30, 19, 30, 19, 31, 19, 32, 19, 33, 19, 34, 19, 35};
constexpr const int* paths[3] = {path0, path1, path2};
constexpr int lastPathIndex[3] = {std::size(path0) - 2, std::size(path1) - 2, std::size(path2) - 2};
}  // namespace

flutter::flutter() {
  // The workstation build has no birds and ships no bird model.
  if (!programIsReduced) {
    model = &loadModel(flutterfile, NormalFormat::Decimal);
    for (int k = 0; k < 3; ++k) color[k] = model->color[k];
  }
  pathIndex = 0;
  perched = 0;
  height = 3.5f;
  rising = 1;
  falling = 0;
}

void flutter::placeFlutter(int row, int col, int index) {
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
  glTranslatef(flightX * 5 + 2.5f, flightY * 5 + 2.5f, height);
  const float material[4] = {color[0], color[1], color[2], 1.0f};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, material);
  drawModelFaces(*model, {});
  glutSolidSphere(0.5, 20, 20);
  glPopMatrix();
}

void flutter::fly() {
  flutterTicks = flutterTicks + 1;
  if (flutterTicks == 10) {
    pathIndex = pathIndex + 2;
    if (pathIndex > lastPathIndex[pathNumber]) pathIndex = 0;
    flightX = paths[pathNumber][pathIndex];
    flightY = paths[pathNumber][pathIndex + 1];
    playChirp();
    flutterTicks = 0;
  }
  if (height > 4.0f) falling = 1, rising = 0;
  if (height < 2.5f) rising = 1, falling = 0;
  if (rising == 1) height = static_cast<float>(height + 0.1);
  if (falling == 1) height = static_cast<float>(height - 0.1);
}
