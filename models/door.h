#pragma once
#include "models/model.h"

// A door panel in a 'D' cell, hung 7 units up and turned a quarter when its walls call for it.
class door {
 public:
  door();
  void setAngle() { angle = 90.0f; }
  float getAngle() const { return angle; }
  void drawDoor(int row, int column);
  void placeDoor(int row, int column) { positionX = row, positionY = column; }
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  void brightestColor();
  void darkestColor();
  void changeColor(float v);
  const float* getColor() const { return color; }

 private:
  const ModelGeometry* model;
  float color[3];
  float baseColor[3];
  int positionX = 0, positionY = 0;
  float angle = 0.0f;
};
