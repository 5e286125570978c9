#pragma once
#include "models/flight_paths.h"
#include "models/model.h"

// A bird that perches on an 'F' cell and, while the player is near, bobs and hops along its
// own flight path, chirping at every hop.
class flutter {
 public:
  flutter();
  // Reads the bird model, once (the full build's birds; the workstation build has none).
  void takeModel();
  // Records the perch cell (row, col); until setPerched also starts the flight there on path
  // `index`. Then draws the bird at its flight cell.
  void drawFlutter(int row, int col, int index);
  // drawFlutter without the drawing: for cells the frame leaves out, and for tests.
  void placeFlutter(int row, int col, int index);
  void setPerched() { perched = 1; }
  void fly();
  int getPositionX() const { return positionX; }
  int getPositionY() const { return positionY; }
  int getFlightX() const { return flightX; }
  int getFlightY() const { return flightY; }
  float getHeight() const { return height; }
  int getPathIndex() const { return pathIndex; }
  int isRising() const { return rising; }
  int isPerched() const { return perched; }

 private:
  const ModelGeometry* model = nullptr;
  float color[3] = {0, 0, 0};
  int positionX = 0, positionY = 0;
  int flightX = 0, flightY = 0;
  float height = 3.5f;
  int pathIndex = 0;
  int perched = 0;
  int rising = 1;
  int falling = 0;
  int pathNumber = 0;
};

// Flight steps counted over all birds since the last hop of any of them.
extern int flutterTicks;
