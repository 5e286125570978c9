/*
 * Defines the state that the whole game shares, and resetWorld, which puts it back as it was
 * before the first frame with an empty grid, so that one process can start one world after
 * another.
 */
#include "game/world.h"

#include <cstring>

#include "game/maze.h"
#include "game/scene.h"

// Constructed in this order before main; the birds read their model file here.
std::vector<wall> wallVector;
std::vector<door> doorVector;
std::vector<orb> orbVector;
std::vector<ped> pedVector;
std::vector<teleporter> teleporterVector;
std::vector<space> spaceVector;
std::vector<start> startVector;
std::vector<freezer> freezerVector;
otto ottos[3];
flutter flutters[3];

int flags[4];
int fogOn, mapView, texturesOn;
float lightPosition[4];
unsigned int textureLeaf, textureWall, textureGrass;
viewer camera;
counter orbCounter, ottoCounter;

void resetWorld() {
  resetScene();
  std::memset(theMaze, ' ', sizeof theMaze);
  indexMazeDigits();
  // Setting the build pass makes the next frame build the element lists again, and ticks wait
  // until that frame has cleared it.
  flags[kBuildPass] = 1;
  flags[kForwardRequest] = flags[kLeftRequest] = flags[kRightRequest] = 0;
  fogOn = mapView = texturesOn = 0;
  std::memset(lightPosition, 0, sizeof lightPosition);
  camera = viewer{};
  for (otto& o : ottos) o = otto{};
  for (flutter& f : flutters) f = flutter{};
  flutterTicks = 0;
  orbCounter = counter{};
  ottoCounter = counter{};
  reducedRules = false;
}
