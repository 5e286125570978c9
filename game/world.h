#pragma once
// The state the whole game shares (world.cpp): one world on one thread, so it is global.
#include <vector>

#include "game/counter.h"
#include "game/viewer.h"
#include "models/door.h"
#include "models/flutter.h"
#include "models/freezer.h"
#include "models/orb.h"
#include "models/otto.h"
#include "models/ped.h"
#include "models/space.h"
#include "models/start.h"
#include "models/tele.h"
#include "models/wall.h"

// flags[kBuildPass] stays set until the first frame has built the element lists: a frame reads it
// once, as it begins, and from then on asks itself (FrameState::building, frame_state.h); ticks
// wait for it to clear. The other three are the key requests that the next tick carries out.
extern int flags[4];
enum FlagIndex : int { kBuildPass = 0, kForwardRequest = 1, kLeftRequest = 2, kRightRequest = 3 };
extern int fogOn, mapView, texturesOn;
extern float lightPosition[4];
extern unsigned int textureLeaf, textureWall, textureGrass;
extern viewer camera;
extern std::vector<wall> wallVector;
extern std::vector<door> doorVector;
extern std::vector<orb> orbVector;
extern std::vector<ped> pedVector;
extern std::vector<teleporter> teleporterVector;
extern std::vector<space> spaceVector;
extern std::vector<start> startVector;
extern std::vector<freezer> freezerVector;
extern otto ottos[3];
extern flutter flutters[3];
extern counter orbCounter, ottoCounter;

// Everything above as before the first frame, with an empty grid: for programs that start one
// world after another in one process (tests, benchmarks).
void resetWorld();
