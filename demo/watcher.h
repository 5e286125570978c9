#pragma once
// Watching a recording like a film: a tick at a time either way, or jumps by seconds. As the
// replay passes, the watcher keeps the game's state every few seconds of game time, so that
// going back puts the nearest kept state before the tick back and replays from there, never
// from the start. What it keeps stays within a memory budget: when the next state would pass
// it, every other state is let go and the spacing doubles.
#include <cstddef>
#include <string>
#include <vector>

#include "demo/replay.h"
#include "game/world_snapshot.h"

class Watcher {
 public:
  explicit Watcher(Replay& replay, std::size_t budgetBytes = std::size_t{256} << 20,
                   long long spacing = 5 * kTicksPerSecond);
  // After the first frame, in place of Replay::begin.
  void begin();
  // The next tick, as Replay::step does, keeping the state when one is due.
  bool step();
  // Goes to `tick`, or as near as the recording goes: forward tick by tick, back from the
  // nearest kept state.
  void seek(long long tick);

  long long keptStates() const { return static_cast<long long>(kept_.size()); }
  long long spacing() const { return spacing_; }

 private:
  struct Kept {
    Replay::Mark replay;
    WorldSnapshot world;
  };
  void keepIfDue();

  Replay& replay_;
  std::size_t budgetBytes_;
  long long spacing_;
  std::vector<Kept> kept_;  // by tick, the first at tick 0
};
