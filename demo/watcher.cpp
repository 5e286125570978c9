#include "demo/watcher.h"

Watcher::Watcher(Replay& replay, std::size_t budgetBytes, long long spacing)
    : replay_(replay), budgetBytes_(budgetBytes), spacing_(spacing < 1 ? 1 : spacing) {}

void Watcher::begin() {
  replay_.begin();
  keepIfDue();
}

bool Watcher::step() {
  const bool more = replay_.step();
  keepIfDue();
  return more;
}

void Watcher::keepIfDue() {
  const long long tick = replay_.tick();
  if (tick % spacing_ != 0 || replay_.faulty()) return;
  if (!kept_.empty() && kept_.back().replay.tick >= tick) return;  // kept already, on the way back
  Kept state{replay_.mark(), takeWorldSnapshot()};
  // Thin out until the new state fits; the state at tick 0 always stays.
  while (kept_.size() >= 2 && (kept_.size() + 1) * state.world.bytes() > budgetBytes_) {
    std::vector<Kept> fewer;
    for (std::size_t i = 0; i < kept_.size(); i += 2) fewer.push_back(std::move(kept_[i]));
    kept_ = std::move(fewer);
    spacing_ *= 2;
    if (tick % spacing_ != 0) return;
  }
  kept_.push_back(std::move(state));
}

void Watcher::seek(long long tick) {
  if (tick < 0) tick = 0;
  if (tick < replay_.tick()) {
    // The latest kept state at or before the tick; there is always the one at tick 0.
    std::size_t from = 0;
    while (from + 1 < kept_.size() && kept_[from + 1].replay.tick <= tick) ++from;
    if (kept_.empty()) return;
    restoreWorldSnapshot(kept_[from].world);
    replay_.rewind(kept_[from].replay);
  }
  while (replay_.tick() < tick && !replay_.done()) step();
}
