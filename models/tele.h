#pragma once
#include "models/model.h"

// A spinning teleporter on a digit cell; odd digits send the player on to the next digit.
class teleporter {
 public:
  teleporter();
  // The digit of its cell, and whether the cell table says the cell sends (game/cell_meanings.h).
  void setDigit(char c, bool sendsOn) {
    digit = c;
    sends = sendsOn;
  }
  char getDigit() const { return digit; }
  void drawTeleporter(int row, int column);
  // Records the cell and turns one degree further without drawing (an unseen cell).
  void placeTeleporter(int row, int column);
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  float getSpinAngle() const { return spinAngle; }
  void brightestColor() { setColor(0, 1, 1); }
  void darkestColor() { setColor(0, 0, 0); }
  void changeColor(float v) { setColor(0, v, v); }
  const float* getColor() const { return color; }

 private:
  void setColor(float r, float g, float b) { color[0] = r, color[1] = g, color[2] = b; }
  const ModelGeometry* model;
  float color[3];
  char digit = 0;
  bool sends = false;
  int positionX = 0, positionY = 0;
  float spinAngle = 0.0f;
};
