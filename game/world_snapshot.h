#pragma once
// The whole state of the game's world between two ticks, kept to be put back later: what the
// rules and the frames change after the first frame has built the world. The walls and floor
// tiles never change after that and are not kept, so a snapshot costs what the maze's elements
// cost, not its grid.
#include <cstddef>
#include <vector>

#include "game/counter.h"
#include "game/viewer.h"
#include "models/door.h"
#include "models/flutter.h"
#include "models/freezer.h"
#include "models/orb.h"
#include "models/otto.h"
#include "models/ped.h"
#include "models/start.h"
#include "models/tele.h"

struct WorldSnapshot {
  std::vector<door> doors;
  std::vector<orb> orbs;
  std::vector<ped> peds;
  std::vector<teleporter> teleporters;
  std::vector<start> starts;
  std::vector<freezer> freezers;
  otto ottos[3];
  flutter flutters[3];
  int flutterTicks = 0;
  int flags[4] = {};
  int fogOn = 0, mapView = 0, texturesOn = 0;
  float lightPosition[4] = {};
  viewer camera;
  counter orbCounter, ottoCounter;
  unsigned long random = 0;

  // About how many bytes it holds, for keeping a number of them within a budget.
  std::size_t bytes() const;
};

WorldSnapshot takeWorldSnapshot();
void restoreWorldSnapshot(const WorldSnapshot& snapshot);
