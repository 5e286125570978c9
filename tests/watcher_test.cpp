// Watching a recording like a film: wherever the watcher goes, forward or back, in any order and
// however little memory it may keep, the game stands exactly where a straight replay to that tick
// leaves it.
#include "demo/watcher.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/replay.h"
#include "game/main.h"
#include "game/state_line.h"
#include "support/files.h"
#include "support/gl_window.h"

namespace {

// shipped.rec opened and its world started, as the checker does.
class OpenedRecording {
 public:
  OpenedRecording() {
    ensureGlWindow();
    resetGame();
    ok_ = source_.open("recordings/shipped.rec", false);
    if (!ok_) return;
    seedGameRandom(source_.header().seed);
    startWorld(&source_.header().maze);
    display();
    replay_ = std::make_unique<Replay>(source_.reader());
  }
  bool ok() const { return ok_; }
  Replay& replay() { return *replay_; }

 private:
  ReplaySource source_;
  bool ok_ = false;
  std::unique_ptr<Replay> replay_;
};

const std::vector<long long> kTargets = {6000, 0, 1, 999, 1000, 1001, 25275, 4321, 30000, 200, 12345, 12344, 8000};

// The state line after each target tick, from one straight replay.
std::map<long long, std::string> straightStates() {
  std::map<long long, std::string> states;
  OpenedRecording opened;
  EXPECT_TRUE(opened.ok());
  Replay& replay = opened.replay();
  replay.begin();
  const auto note = [&] {
    for (long long t : kTargets)
      if (t == replay.tick()) states[t] = gameStateLine();
  };
  note();
  while (!replay.done()) {
    replay.step();
    note();
  }
  for (long long t : kTargets)
    if (t > replay.tick()) states[t] = gameStateLine();  // past the end: where it ended
  return states;
}

TEST(Watcher, EveryTickItGoesToLooksAsAStraightReplayLeavesIt) {
  const std::map<long long, std::string> expected = straightStates();
  for (const std::size_t budget : {std::size_t{256} << 20, std::size_t{16} << 10}) {
    SCOPED_TRACE("budget " + std::to_string(budget));
    OpenedRecording opened;
    ASSERT_TRUE(opened.ok());
    Watcher watcher(opened.replay(), budget);
    watcher.begin();
    for (long long target : kTargets) {
      watcher.seek(target);
      EXPECT_EQ(gameStateLine(), expected.at(target)) << "at " << target;
    }
    EXPECT_LE(static_cast<std::size_t>(watcher.keptStates()) * takeWorldSnapshot().bytes(), budget);
    if (budget < (std::size_t{1} << 20)) {
      EXPECT_GT(watcher.spacing(), 5 * kTicksPerSecond) << "thinned out";
    }
  }
}

TEST(Watcher, GameTimeIsTicksByTwoHundred) {
  for (const auto& [tick, time] : std::vector<std::pair<long long, std::string>>{
           {0, "0.00 s"}, {1, "0.00 s"}, {2, "0.01 s"}, {199, "0.99 s"}, {8260, "41.30 s"}, {60000, "300.00 s"}})
    EXPECT_EQ(gameTimeOf(tick), time) << tick;
}

// The position bar spans the recording: its last tick, read ahead without moving the replay; a
// recording cut short ends where its last line does.
TEST(Watcher, KnowsWhereTheRecordingEndsBeforeReplayingIt) {
  const std::string text = slurp("recordings/shipped.rec");
  const std::string cutAfter = "\ndigest 1000 ";
  const ScratchDir scratch("vellomar-watch-length");
  const std::string cut = (scratch.path() / "cut.rec").string();
  spit(cut, text.substr(0, text.find('\n', text.find(cutAfter) + 1) + 1));
  for (const auto& [file, lastTick] : std::vector<std::pair<std::string, long long>>{
           {"recordings/shipped.rec", 25275}, {"recordings/labyrinth-500.rec", 52776}, {cut, 1000}}) {
    ReplaySource source;
    ASSERT_TRUE(source.open(file, false)) << source.error();
    EXPECT_EQ(source.lastTick(), lastTick) << file;
    RecordingEvent first;
    ASSERT_TRUE(source.reader().next(first));
    EXPECT_EQ(first.tick, 0) << file;
  }
}

}  // namespace
