// The maze can be played by ear: a player that hears only what the sound guide says (the tones'
// values, the sources' bearings and distances, the guide's words; never the maze or the state)
// takes at least half the orbs of the shipped maze in a bounded number of ticks. Beside it, for
// the report, a player that sees the maze and walks the shortest way to the nearest orb; both
// press a key at most every 7 ticks, as fast as a held key repeats, on the shipped maze and on
// two mazes the ear player was not tuned on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "game/ear_guide.h"
#include "game/main.h"
#include "support/files.h"
#include "support/gl_window.h"

namespace {

constexpr int kTicksPerPress = 7;
constexpr long kTickBudget = 200000;  // 1000 s of game time
constexpr float kTurnDegrees = 2.5f;

// A player: told each tick what the guide said, asked every kTicksPerPress ticks for a key (0
// for none).
class Player {
 public:
  virtual ~Player() = default;
  virtual void hear(const GuideOutput&) {}
  virtual char press() = 0;
};

// Hears the guide and keeps only what a listener can: where the nearest orb was heard last,
// turned with the turns it made since; what was ahead after its last step or turn; a bump.
// It heads for the orb, walks a few cells, and when blocked turns a random way and walks on.
class EarPlayer : public Player {
 public:
  void hear(const GuideOutput& out) override {
    for (const GuideSound& s : out.sounds) {
      if (s.kind == GuideSoundKind::Ahead) ahead_ = s.freeCells;
      if (s.kind == GuideSoundKind::Bump) bumped_ = true;
      if (s.kind == GuideSoundKind::Orb) {
        orbBearing_ = s.bearing;
        orbDistance_ = s.distance;
        heardOrb_ = true;
      }
    }
    for (const std::string& line : out.news)
      if (line.rfind("orb taken", 0) == 0) heardOrb_ = false;  // the next pulse names the next orb
  }

  char press() override {
    if (bumped_) {
      bumped_ = false;
      steps_ = 0;
      turns_ = 0;
      ++blocked_;
      // Blocked: turn a random way, further the more often blocked in a row, then walk on.
      const int degrees = 30 + static_cast<int>(random() % 150) + 10 * std::min(blocked_, 6);
      turns_ = (random() % 2 ? 1 : -1) * static_cast<int>(degrees / kTurnDegrees);
      walkAfterTurn_ = 10 + static_cast<int>(random() % 20);
    }
    if (turns_ != 0) return turn();
    if (walkAfterTurn_ > 0) {
      steps_ = walkAfterTurn_;
      walkAfterTurn_ = 0;
    }
    if (steps_ > 0) {
      --steps_;
      if (steps_ % 5 == 0) blocked_ = std::max(0, blocked_ - 1);
      return 'i';
    }
    plan();
    return turns_ != 0 ? turn() : 0;
  }

 private:
  char turn() {
    const bool left = turns_ > 0;
    turns_ += left ? -1 : 1;
    orbBearing_ += left ? -kTurnDegrees : kTurnDegrees;
    return left ? 'j' : 'l';
  }

  // Face the orb (now and then a little off, to get round what stands between) and walk a
  // stretch of the way; with no orb heard, wander.
  void plan() {
    if (!heardOrb_ || random() % 5 == 0) {
      turns_ = static_cast<int>(random() % 145) - 72;
      walkAfterTurn_ = 10 + static_cast<int>(random() % 20);
      return;
    }
    float bearing = orbBearing_ + static_cast<float>(static_cast<int>(random() % 61) - 30) * (blocked_ > 0);
    while (bearing > 180) bearing -= 360;
    while (bearing < -180) bearing += 360;
    turns_ = static_cast<int>(std::lround(bearing / kTurnDegrees));
    walkAfterTurn_ = std::max(3, std::min(15, static_cast<int>(orbDistance_ * 5) + 2));
    if (turns_ == 0) steps_ = walkAfterTurn_, walkAfterTurn_ = 0;
  }

  unsigned random() {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) & 0x7fff;
  }

  unsigned seed_ = 1;
  int ahead_ = 0;
  bool bumped_ = false;
  bool heardOrb_ = false;
  float orbBearing_ = 0, orbDistance_ = 0;
  int turns_ = 0, steps_ = 0, walkAfterTurn_ = 0, blocked_ = 0;
};

// Sees the maze and the state: walks the shortest way through floor cells to the nearest
// untaken orb, steering for the cell two ahead on the way.
class SightedPlayer : public Player {
 public:
  char press() override {
    const int row = cellOf(camera.getEyesX()), col = cellOf(camera.getEyesY());
    std::vector<std::pair<int, int>> way = wayToOrb(row, col);
    // In the orb's cell, one more step takes it.
    if (way.empty()) return untakenOrbAt(row, col) ? 'i' : 0;
    const auto [tr, tc] = way[std::min<size_t>(2, way.size() - 1)];
    const double dx = (tr * 5 + 2.5) - camera.getEyesX(), dy = (tc * 5 + 2.5) - camera.getEyesY();
    // Ahead is (-cos, -sin) of the heading.
    const double want = std::atan2(-dy, -dx) * 180.0 / 3.141592653589793;
    double off = want - camera.getAngle();
    off = std::remainder(off, 360.0);
    if (off > kTurnDegrees) return 'j';
    if (off < -kTurnDegrees) return 'l';
    return 'i';
  }

 private:
  static bool walkable(int r, int c) {
    const CellMeaning& m = meaningOf(cellAt(r, c));
    return m.meansSomething() && m.playerEnters && m.kind != CellKind::Door && m.kind != CellKind::Teleporter;
  }
  static bool untakenOrbAt(int r, int c) {
    for (const orb& o : orbVector)
      if (!o.getOrbTaken() && o.getPositionX() == r && o.getPositionY() == c) return true;
    return false;
  }
  static std::vector<std::pair<int, int>> wayToOrb(int row, int col) {
    std::vector<int> from(kMazeSize * kMazeSize, -1);
    std::deque<int> queue{row * kMazeSize + col};
    from[queue.front()] = queue.front();
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      const int r = at / kMazeSize, c = at % kMazeSize;
      if (untakenOrbAt(r, c)) {
        std::vector<std::pair<int, int>> way;
        for (int k = at; k != from[k]; k = from[k]) way.insert(way.begin(), {k / kMazeSize, k % kMazeSize});
        return way;
      }
      const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& m : moves) {
        const int nr = r + m[0], nc = c + m[1];
        if (nr < 0 || nc < 0 || nr >= kMazeSize || nc >= kMazeSize || !walkable(nr, nc)) continue;
        if (from[nr * kMazeSize + nc] >= 0) continue;
        from[nr * kMazeSize + nc] = at;
        queue.push_back(nr * kMazeSize + nc);
      }
    }
    return {};
  }
};

struct Outcome {
  int orbs = 0, of = 0;
  long ticks = 0;   // when the last orb it took was taken
  long halfAt = 0;  // when it had half of them, or 0
};

Outcome play(const std::string& mazeText, Player& player) {
  resetGame();
  seedGameRandom(12345);
  readMazeText(mazeText);
  display();
  EarGuide guide;
  Outcome outcome;
  outcome.of = static_cast<int>(orbVector.size());
  for (long tick = 0; tick < kTickBudget && outcome.orbs < outcome.of; ++tick) {
    if (tick % kTicksPerPress == 0)
      if (const char key = player.press()) keyboard(static_cast<unsigned char>(key), 0, 0);
    guide.beforeTick();
    runTick();
    player.hear(guide.afterTick());
    if (orbCounter.getOrbs() > outcome.orbs) {
      outcome.orbs = orbCounter.getOrbs();
      outcome.ticks = tick + 1;
      if (outcome.halfAt == 0 && 2 * outcome.orbs >= outcome.of) outcome.halfAt = tick + 1;
    }
  }
  return outcome;
}

// Two mazes the ear player was not tuned on: rooms off a corridor, and a winding hedge.
const char* const kHeldOutRooms =
    "#########################\n"
    "#.....#.....#.....#.....#\n"
    "#..O..#.....#..O..#.....#\n"
    "#.....#..O..#.....#..O..#\n"
    "###.#####.#####.#####.###\n"
    "#.......................#\n"
    "#..........X............#\n"
    "###.#####.#####.#####.###\n"
    "#.....#.....#.....#.....#\n"
    "#..O..#.....#..O..#..O..#\n"
    "#.....#..O..#.....#.....#\n"
    "#########################\n";
const char* const kHeldOutHedge =
    "####################\n"
    "#O.......#.........#\n"
    "#.######.#.######..#\n"
    "#.#....#.#.#....#..#\n"
    "#.#.O..#...#..O.#..#\n"
    "#.#....#####....#..#\n"
    "#.#..............O.#\n"
    "#.######.####.######\n"
    "#........#X.......O#\n"
    "#.O......#.........#\n"
    "####################\n";

TEST(EarPlayer, TakesAtLeastHalfTheShippedMazesOrbsHearingOnlyTheGuide) {
  ensureGlWindow();
  const struct {
    const char* name;
    std::string text;
  } mazes[] = {
      {"shipped maze.txt", slurp("maze.txt")}, {"held-out rooms", kHeldOutRooms}, {"held-out hedge", kHeldOutHedge}};
  for (const auto& maze : mazes) {
    EarPlayer ear;
    SightedPlayer sighted;
    const Outcome byEar = play(maze.text, ear);
    const Outcome bySight = play(maze.text, sighted);
    std::printf(
        "%s: by ear %d of %d orbs (half at tick %ld, last at %ld); seeing the state %d of %d (half at %ld, last at "
        "%ld)\n",
        maze.name, byEar.orbs, byEar.of, byEar.halfAt, byEar.ticks, bySight.orbs, bySight.of, bySight.halfAt,
        bySight.ticks);
    if (&maze == &mazes[0]) {
      EXPECT_GE(2 * byEar.orbs, byEar.of) << maze.name;
    }
  }
  resetGame();
}

}  // namespace
