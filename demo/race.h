#pragma once
// Racing a recorded run on its maze. Before the race, the run is replayed once from the world as
// the race starts it (the same seed and maze, just built): that checks it, gives its result, and
// gives the ghost's place at every tick; then the world is put back as it was and the race
// begins. During the race the ghost is drawn over the scene at the race's tick; it blocks
// nothing and nothing meets it.
#include <string>
#include <vector>

#include "demo/replay.h"

struct GhostPlace {
  float x = 0, y = 0, z = 0, angle = 0;
};

class Ghost {
 public:
  // Replays the run from the world as it stands (built from the run's seed and maze, before any
  // tick or key) and puts the world back; sounds are held meanwhile. False when the run does not
  // replay, with `line` the replay's verdict.
  bool follow(Replay& replay, const std::string& name, std::string& line);
  // The tick at which the run took the last orb of the maze, or -1.
  long long goalTick() const { return goalTick_; }
  // The replay's result line (Replay::resultLine), taken before the world was put back.
  const std::string& resultLine() const { return resultLine_; }
  // Where the ghost is at the race's `tick`; after the run's end, where it ended.
  const GhostPlace& at(long long tick) const;

 private:
  std::vector<GhostPlace> places_;
  long long goalTick_ = -1;
  std::string resultLine_;
};

// Draws the ghost at `place` in the scene's view: a pointer like the player's, in its own colour.
void drawGhost(const GhostPlace& place);

// The race's closing lines: the run's time and the player's, and which was faster.
std::string raceSummary(long long runGoalTick, long long playerGoalTick);
