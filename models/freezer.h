#pragma once

// A green wire dome on a flat ring; taking it freezes every otto.
class freezer {
 public:
  freezer();
  void placeAt(int i, int j);
  void drawFreezer() const;
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  void setFreezerTaken() { freezerTaken = 1; }
  int getFreezerTaken() const { return freezerTaken; }

 private:
  double innerRadius, outerRadius;
  int sides, rings;
  float x = 0, y = 0, z;
  int positionX = 0, positionY = 0;
  int freezerTaken;
};
