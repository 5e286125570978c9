#pragma once

// One heads-up line: a label and a number in the GLUT stroke font.
class counter {
 public:
  void setColor(float r, float g, float b) { colour[0] = r, colour[1] = g, colour[2] = b; }
  void drawText(const char* text, float x, float y) const;
  void drawNumber(int n, float x, float y) const;
  void addOrb() { orbs = orbs + 1; }
  void addOtto() { ottos = ottos + 1; }
  int getOrbs() const { return orbs; }
  int getOttos() const { return ottos; }

 private:
  float colour[3];
  int orbs;
  int ottos;
};
