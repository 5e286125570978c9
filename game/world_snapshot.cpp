/*
 * Copies the world's changing state into a WorldSnapshot and writes it back, field for field in
 * the same order, including the game's random state, so a restore also puts back what the
 * generator will draw next. The walls, floor tiles and spaces are not kept. bytes estimates what
 * one snapshot holds.
 */
#include "game/world_snapshot.h"

#include <algorithm>
#include <iterator>

#include "game/random.h"
#include "game/world.h"

// The struct itself plus each vector's elements by count times size; capacity and anything the
// elements point to are not counted.
std::size_t WorldSnapshot::bytes() const {
  return sizeof *this + doors.size() * sizeof(door) + orbs.size() * sizeof(orb) + peds.size() * sizeof(ped) +
         teleporters.size() * sizeof(teleporter) + starts.size() * sizeof(start) + freezers.size() * sizeof(freezer);
}

WorldSnapshot takeWorldSnapshot() {
  WorldSnapshot s;
  s.doors = doorVector, s.orbs = orbVector, s.peds = pedVector, s.teleporters = teleporterVector;
  s.starts = startVector, s.freezers = freezerVector;
  std::copy(std::begin(ottos), std::end(ottos), s.ottos);
  std::copy(std::begin(flutters), std::end(flutters), s.flutters);
  s.flutterTicks = flutterTicks;
  std::copy(std::begin(flags), std::end(flags), s.flags);
  s.fogOn = fogOn, s.mapView = mapView, s.texturesOn = texturesOn;
  std::copy(std::begin(lightPosition), std::end(lightPosition), s.lightPosition);
  s.camera = camera;
  s.orbCounter = orbCounter, s.ottoCounter = ottoCounter;
  s.random = gameRandomState();
  return s;
}

// Assigning the vectors replaces their contents outright, so elements added since the snapshot was
// taken are dropped.
void restoreWorldSnapshot(const WorldSnapshot& s) {
  doorVector = s.doors, orbVector = s.orbs, pedVector = s.peds, teleporterVector = s.teleporters;
  startVector = s.starts, freezerVector = s.freezers;
  std::copy(std::begin(s.ottos), std::end(s.ottos), ottos);
  std::copy(std::begin(s.flutters), std::end(s.flutters), flutters);
  flutterTicks = s.flutterTicks;
  std::copy(std::begin(s.flags), std::end(s.flags), flags);
  fogOn = s.fogOn, mapView = s.mapView, texturesOn = s.texturesOn;
  std::copy(std::begin(s.lightPosition), std::end(s.lightPosition), lightPosition);
  camera = s.camera;
  orbCounter = s.orbCounter, ottoCounter = s.ottoCounter;
  restoreGameRandomState(s.random);
}
