#pragma once
#include "models/model.h"

// A wall block filling one cell; its cell square is what the player collides with.
class wall {
 public:
  wall();
  void drawWall(int row, int column, int textured);
  // Records the cell and its edges without drawing (an unseen cell).
  void placeWall(int row, int column);
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  float getLeftEdge() const { return leftEdge; }
  float getRightEdge() const { return rightEdge; }
  float getTopEdge() const { return topEdge; }
  float getBottomEdge() const { return bottomEdge; }
  void setWallIsDoor() { wallIsDoor = 1; }
  void brightestColor();
  void darkestColor();
  void changeColor(float v);
  const float* getColor() const { return color; }

 private:
  const ModelGeometry* model;
  float color[3];
  int positionX = 0, positionY = 0;
  float leftEdge = 0, rightEdge = 0, topEdge = 0, bottomEdge = 0;
  int wallIsDoor = 0;
};
