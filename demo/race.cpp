#include "demo/race.h"

#include <GL/freeglut.h>

#include <algorithm>

#include "game/main.h"
#include "game/world_snapshot.h"
#include "media/sound.h"

namespace {
// A ghost keeps its places for an hour of game time at most (about 11 MB); a longer run's ghost
// stands at its last kept place, so that what a race holds does not grow with the file.
constexpr long long kMostGhostTicks = 3600 * kTicksPerSecond;

GhostPlace placeOfPlayer() { return {camera.getEyesX(), camera.getEyesY(), camera.getEyesZ(), camera.getAngle()}; }
}  // namespace

bool Ghost::follow(Replay& replay, const std::string& name, std::string& line) {
  const WorldSnapshot start = takeWorldSnapshot();
  soundsHeld() = true;
  places_.clear();
  replay.begin();
  places_.push_back(placeOfPlayer());
  while (!replay.done()) {
    replay.step();
    if (static_cast<long long>(places_.size()) < kMostGhostTicks) places_.push_back(placeOfPlayer());
  }
  soundsHeld() = false;
  goalTick_ = replay.goalTick();
  resultLine_ = replay.resultLine();
  line = replay.verdict(name);
  restoreWorldSnapshot(start);
  return replay.status() == 0;
}

const GhostPlace& Ghost::at(long long tick) const {
  static const GhostPlace nowhere;
  if (places_.empty()) return nowhere;
  return places_[static_cast<size_t>(std::clamp<long long>(tick, 0, static_cast<long long>(places_.size()) - 1))];
}

void drawGhost(const GhostPlace& place) {
  // Unlit, so that it shows as one flat colour from above and from the side alike; twice the
  // size of the player's pointer. The lighting and the colour are put back as they were.
  glPushAttrib(GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(0.2f, 0.8f, 1.0f);
  glPushMatrix();
  glTranslatef(place.x + 0.5f, place.y, place.z - 1.0f);
  glRotatef(place.angle, 0, 0, 1);
  glRotatef(90, 0, -1, 0);
  glutSolidCone(1.0, 2.0, 20, 20);
  glPopMatrix();
  glEnable(GL_LIGHTING);
  glPopAttrib();
}

std::string raceSummary(long long runGoalTick, long long playerGoalTick) {
  const auto time = [](long long tick) { return tick < 0 ? std::string("every orb not taken") : gameTimeOf(tick); };
  std::string line = "the run to beat: " + time(runGoalTick) + "; yours: " + time(playerGoalTick);
  if (playerGoalTick >= 0 && (runGoalTick < 0 || playerGoalTick < runGoalTick))
    line += ": you were faster";
  else if (playerGoalTick >= 0 && playerGoalTick == runGoalTick)
    line += ": a tie";
  return line;
}
