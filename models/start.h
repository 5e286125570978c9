/*
 * The start marker's cell and colour. Its colour methods set only green and leave red and blue at
 * 0.
 */
#pragma once
#include "models/model.h"

// The marker on the player's start cell.
class start {
 public:
  start();
  void drawStart(int row, int column);
  void placeStart(int row, int column) { positionX = row, positionY = column; }
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  void brightestColor() { setColor(0, 1, 0); }
  void darkestColor() { setColor(0, 0, 0); }
  // changeColor(0.5) gives half-bright green.
  void changeColor(float v) { setColor(0, v, 0); }
  const float* getColor() const { return color; }

 private:
  void setColor(float r, float g, float b) { color[0] = r, color[1] = g, color[2] = b; }
  const ModelGeometry* model;
  float color[3];
  int positionX = 0, positionY = 0;
};
