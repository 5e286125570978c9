// Racing a recorded run: replaying it for its ghost leaves the world as the race starts it; the
// ghost stands where the run's player stood at each tick and shows in map view at that place;
// the closing line compares the two times.
#include "demo/race.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/main.h"
#include "game/state_line.h"
#include "support/gl_window.h"

namespace {

const char* const kRun = TEST_CORPUS_DIR "/room.rec";

// The run opened and its world started, as a race starts it.
struct OpenedRun {
  ReplaySource source;
  std::unique_ptr<Replay> replay;
  OpenedRun() {
    ensureGlWindow();
    resetGame();
    EXPECT_TRUE(source.open(kRun, false)) << source.error();
    seedGameRandom(source.header().seed);
    startWorld(&source.header().maze);
    display();
    replay = std::make_unique<Replay>(source.reader());
  }
};

TEST(Race, TheGhostFollowsTheRunAndLeavesTheWorldAsItFoundIt) {
  const std::vector<long long> ticks = {0, 2400, 4400, 6609, 8688};
  std::vector<GhostPlace> expected;
  {
    OpenedRun straight;
    straight.replay->begin();
    for (long long t : ticks) {
      while (straight.replay->tick() < t) straight.replay->step();
      expected.push_back({camera.getEyesX(), camera.getEyesY(), camera.getEyesZ(), camera.getAngle()});
    }
  }
  OpenedRun race;
  const std::string before = gameStateLine();
  Ghost ghost;
  std::string line;
  ASSERT_TRUE(ghost.follow(*race.replay, "room.rec", line)) << line;
  EXPECT_EQ(gameStateLine(), before);
  EXPECT_EQ(ghost.goalTick(), 6609);
  for (size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE(ticks[i]);
    EXPECT_EQ(ghost.at(ticks[i]).x, expected[i].x);
    EXPECT_EQ(ghost.at(ticks[i]).y, expected[i].y);
    EXPECT_EQ(ghost.at(ticks[i]).angle, expected[i].angle);
  }
  EXPECT_EQ(ghost.at(1000000).x, expected.back().x) << "after the run's end, where it ended";
}

// In map view the ghost at the player's own place covers the player's pointer in its colour;
// without a race the same frame shows none of it.
TEST(Race, TheGhostShowsInMapViewAtItsPlace) {
  OpenedRun race;
  Ghost ghost;
  std::string line;
  ASSERT_TRUE(ghost.follow(*race.replay, "room.rec", line)) << line;
  mapView = 1;
  static Ghost* shown = nullptr;
  shown = &ghost;
  // The ghost's colour (0.2, 0.8, 1.0), which nothing of the room's map view has.
  const auto ghostPixels = [] {
    display();
    const std::vector<unsigned char> frame = readFrame();
    int count = 0;
    for (size_t i = 0; i + 2 < frame.size(); i += 3)
      if (frame[i] < 90 && frame[i + 1] > 170 && frame[i + 2] > 220) ++count;
    return count;
  };
  const int without = ghostPixels();
  drawOverScene([] { drawGhost(shown->at(0)); });
  const int with = ghostPixels();
  drawOverScene(nullptr);
  mapView = 0;
  EXPECT_EQ(without, 0);
  EXPECT_GT(with, 40);
}

TEST(Race, TheClosingLineComparesTheTimes) {
  const struct {
    long long run, player;
    const char* line;
  } cases[] = {
      {8260, 8000, "the run to beat: 41.30 s; yours: 40.00 s: you were faster"},
      {8260, 8260, "the run to beat: 41.30 s; yours: 41.30 s: a tie"},
      {8260, 9000, "the run to beat: 41.30 s; yours: 45.00 s"},
      {8260, -1, "the run to beat: 41.30 s; yours: every orb not taken"},
      {-1, 9000, "the run to beat: every orb not taken; yours: 45.00 s: you were faster"},
  };
  for (const auto& c : cases) EXPECT_EQ(raceSummary(c.run, c.player), c.line);
}

}  // namespace
