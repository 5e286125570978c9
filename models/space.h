/*
 * A floor tile that records its cell and a grey colour level. The tile model it points at is
 * loaded once and shared by all tiles, and getModel exposes that geometry.
 */
#pragma once
#include "models/model.h"

// The floor tile under every walkable cell.
class space {
 public:
  space();
  void drawSpace(int row, int column, int textured);
  void placeSpace(int row, int column) { positionX = row, positionY = column; }
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  void brightestColor() { setColor(1, 1, 1); }
  void darkestColor() { setColor(0, 0, 0); }
  // v sets all three channels, so 0.5 gives mid grey.
  void changeColor(float v) { setColor(v, v, v); }
  const float* getColor() const { return color; }
  const ModelGeometry& getModel() const { return *model; }

 private:
  void setColor(float r, float g, float b) { color[0] = r, color[1] = g, color[2] = b; }
  const ModelGeometry* model;
  float color[3];
  int positionX = 0, positionY = 0;
};
