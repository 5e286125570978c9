#include "game/world.h"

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
