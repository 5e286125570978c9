#pragma once
#include "models/model.h"

// The pedestal under an orb; red once it is empty.
class ped {
 public:
  ped();
  void drawPed(int x, int y);
  // Records the cell and spins on without drawing (an unseen cell).
  void placePed(int x, int y);
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  void setOrbTaken() { orbTaken = 1; }
  int getOrbTaken() const { return orbTaken; }
  void makeRed();
  float getSpinAngle() const { return spinAngle; }
  void brightestColor();
  void darkestColor();
  void changeColor(float v);
  const float* getColor() const { return color; }

 private:
  const ModelGeometry* model;
  float color[3];
  int positionX = 0, positionY = 0;
  int orbTaken = 0;
  float spinAngle = 0.0f;
};
