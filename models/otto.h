#pragma once

// A small pink sphere that wanders the maze diagonally. Its leading edge, one radius ahead of
// the centre on each axis, is what meets walls, teleporters and the player.
class otto {
 public:
  otto();
  void placeAt(int i, int j);
  void moveOtto();
  void drawOtto() const;
  float getX() const { return x; }
  float getY() const { return y; }
  float getEdgeX() const { return edgeX; }
  float getEdgeY() const { return edgeY; }
  float getNextEdgeX() const { return nextEdgeX; }
  float getNextEdgeY() const { return nextEdgeY; }
  void headPositiveY() { headingPositiveY = 1, headingNegativeY = 0; }
  void headNegativeY() { headingPositiveY = 0, headingNegativeY = 1; }
  void headNegativeX() { headingNegativeX = 1, headingPositiveX = 0; }
  void headPositiveX() { headingNegativeX = 0, headingPositiveX = 1; }
  int isHeadingPositiveX() const { return headingPositiveX; }
  int isHeadingNegativeX() const { return headingNegativeX; }
  int isHeadingPositiveY() const { return headingPositiveY; }
  int isHeadingNegativeY() const { return headingNegativeY; }
  void freeze() { frozen = 1; }
  void unfreeze() { frozen = 0; }
  int isFrozen() const { return frozen; }

 private:
  double radius;
  int slices, stacks;
  float x, y, z;
  float edgeX, edgeY;
  float nextEdgeX, nextEdgeY;
  int headingPositiveY, headingNegativeY, headingNegativeX, headingPositiveX;
  int frozen;
};
