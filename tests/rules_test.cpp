// What a forward step leads to: walls (stop, slide, corner), the void, doors, teleporters,
// orbs and freezers. Each walk builds a small maze with one frame, turns the player, and
// presses 'i' once per tick.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "game/main.h"
#include "media/sound.h"
#include "support/case_names.h"
#include "support/gl_window.h"

namespace {

// The cues played since the recorder started, in order. The birds' chirp is left out: birds
// that were never perched fly whenever the player is near cell (0, 0).
struct CueRecorder {
  std::vector<std::string> cues;
  CueRecorder() {
    setCueListener([this](const char* name) {
      if (std::strcmp(name, "bluejay2.au") != 0) cues.emplace_back(name);
    });
  }
  ~CueRecorder() { setCueListener({}); }
};

// Fills the maze with `rows` from cell (originRow, originCol) on; everything else is void.
void loadMazeAt(int originRow, int originCol, const std::vector<std::string>& rows) {
  std::memset(theMaze, ' ', sizeof theMaze);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) theMaze[originRow + r][originCol + c] = rows[r][c];
  indexMazeDigits();
}

// Ottos wander far away in the void, where they meet nothing for thousands of ticks.
void parkOttos() {
  for (int i = 0; i < 3; ++i) ottos[i].placeAt(300 + 20 * i, 300);
}

// Turns the heading by `turns` steps of 2.5 degrees, left when positive.
void turnBy(viewer& v, int turns) {
  for (; turns > 0; --turns) v.turnLeft();
  for (; turns < 0; ++turns) v.turnRight();
}

void pressForward(int presses) {
  for (int k = 0; k < presses; ++k) {
    keyboard('i', 0, 0);
    runTick();
  }
}

// One stretch of a walk: turn to `heading` (in 2.5 degree turns from the start), then press
// 'i' `presses` times.
struct Leg {
  int heading, presses;
};

void walk(const std::vector<Leg>& legs) {
  int heading = 0;
  for (const Leg& leg : legs) {
    turnBy(camera, leg.heading - heading);
    heading = leg.heading;
    pressForward(leg.presses);
  }
}

struct Walk {
  const char* name;
  int originRow, originCol;
  std::vector<std::string> maze;
  std::vector<Leg> legs;
  float eyeX, eyeY;
  std::vector<std::string> cues;
};

// Headings count turns of 2.5 degrees, left positive. With pi taken as 3.14 one step at 45
// degrees (18) is (-0.70738827, -0.70682518), at -90 degrees (-36) (-0.00079627, +0.99999968)
// and at 180 degrees (72) (+0.9999987, -0.0015927).
// Each maze one row a line, as it is drawn.
// clang-format off
const Walk kWalks[] = {
    {"straight at a wall stops half a unit short and dings at each further press", 0, 0,
     {"###",
      "#.#",
      "#X#",
      "###"},
     {{0, 10}}, 5.5f, 7.5f, {"ding.au", "ding.au", "ding.au"}},
    {"at 45 degrees into a wall along y the y part of each step stands", 0, 0,
     {"#######",
      "#.....#",
      "#....X#",
      "#######"},
     {{18, 16}}, 12.5f - 10 * 0.70738827f, 27.5f - 16 * 0.70682518f,
     {"ding.au", "ding.au", "ding.au", "ding.au", "ding.au", "ding.au"}},
    // Out here a float step snaps to 1/4096: these legs end exactly on x = 2100, the edge
    // shared by row 419 (wall) and row 420 (the player's).
    {"a step ending exactly on a wall's edge is inside the wall", 419, 418,
     {"###",
      "#X#",
      "###"},
     {{-48, 1}, {-1, 1}, {0, 3}}, 2101.0f, 2098.41016f, {"ding.au", "ding.au"}},
    {"a step into a wall diagonally through a corner is undone", 0, 0,
     {"######",
      "##...#",
      "#....#",
      "#..X.#",
      "#....#",
      "######"},
     {{18, 12}}, 17.5f - 10 * 0.70738827f, 17.5f - 10 * 0.70682518f, {"ding.au", "ding.au"}},
    {"at 45 degrees into an inside corner the step is undone", 0, 0,
     {"###",
      "#X.",
      "#.."},
     {{18, 5}}, 7.5f - 3 * 0.70738827f, 7.5f - 3 * 0.70682518f, {"ding.au", "ding.au"}},
    {"a step into the void is undone", 0, 0,
     {" ",
      "X"},
     {{0, 4}}, 5.5f, 2.5f, {}},
    // The cell of -4.5 is 0 (truncated toward zero); the next step would read row -1.
    {"beyond the grid's first row lies void", 0, 0, {"X"}, {{0, 9}}, -4.5f, 2.5f, {}},
    // Row 1 holds floor where a read past the end of row 0 would land.
    {"beyond the grid's last column lies void", 0, 0, {std::string(499, ' ') + "X", "."},
     {{-36, 4}}, 2.5f - 2 * 0.00079627f, 2499.5f, {}},
    {"a door without a wall is walked through, sounding at each step in it", 0, 0,
     {"#.#",
      "#D#",
      "#X#",
      "###"},
     {{0, 8}}, 4.5f, 7.5f, {"Door-1.au", "Door-1.au", "Door-1.au", "Door-1.au", "Door-1.au"}},
    {"a door beside the void has a wall that stops the player; it still sounds", 0, 0,
     {" .#",
      "#D#",
      "#X#",
      "###"},
     {{0, 4}}, 10.5f, 7.5f, {"ding.au", "Door-1.au", "ding.au", "Door-1.au"}},
    {"from row 0 a step into a door is undone and sounds", 0, 0,
     {"#X#",
      "#D#",
      "#.#",
      "###"},
     {{72, 4}}, 4.5f, 7.5f - 2 * 0.0015927f, {"Door-1.au", "Door-1.au"}},
    {"from column 0 a step into a door is undone and sounds", 0, 0,
     {"###",
      "XD.",
      "###"},
     {{-36, 4}}, 7.5f - 2 * 0.00079627f, 4.5f, {"Door-1.au", "Door-1.au"}},
    {"from column 0 a step onto a pedestal is undone", 0, 0,
     {"###",
      "XP.",
      "###"},
     {{-36, 4}}, 7.5f - 2 * 0.00079627f, 4.5f, {}},
    {"from column 0 a step into an orb's cell is undone and takes nothing", 0, 0,
     {"###",
      "XO.",
      "###"},
     {{-36, 4}}, 7.5f - 2 * 0.00079627f, 4.5f, {}},
    {"'3' carries the player to the first '4' row by row", 0, 0,
     {"#####",
      "#..4#",
      "#4..#",
      "#.3.#",
      "#.X.#",
      "#####"},
     {{0, 3}}, 7.5f, 17.5f, {"bubble.au"}},
    {"'9' carries the player to the first '0'", 0, 0,
     {"####",
      "#.0#",
      "#1.#",
      "#9.#",
      "#X0#",
      "####"},
     {{0, 3}}, 7.5f, 12.5f, {"bubble.au"}},
    {"an odd digit without its partner leaves the player in its cell", 0, 0,
     {"###",
      "#4#",
      "#5#",
      "#X#",
      "###"},
     {{0, 3}}, 14.5f, 7.5f, {}},
    {"an even digit does nothing", 0, 0,
     {"###",
      "#3#",
      "#4#",
      "#X#",
      "###"},
     {{0, 3}}, 14.5f, 7.5f, {}},
};
// clang-format on

void PrintTo(const Walk& w, std::ostream* out) { *out << w.name; }

class ForwardStep : public testing::TestWithParam<Walk> {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
  }
  void TearDown() override { resetGame(); }
};

TEST_P(ForwardStep, EndsWhereTheRulesSay) {
  const Walk& w = GetParam();
  loadMazeAt(w.originRow, w.originCol, w.maze);
  display();
  parkOttos();
  CueRecorder recorder;
  walk(w.legs);
  EXPECT_NEAR(camera.getEyesX(), w.eyeX, 1e-3);
  EXPECT_NEAR(camera.getEyesY(), w.eyeY, 1e-3);
  EXPECT_EQ(recorder.cues, w.cues);
}

INSTANTIATE_TEST_SUITE_P(Walks, ForwardStep, testing::ValuesIn(kWalks), ByCaseName());

class Pickup : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
  }
  void TearDown() override { resetGame(); }
};

// From the centre of row 3 the step ending at 14.5 enters row 2; the next one starts there.
TEST_F(Pickup, OrbIsTakenOnTheSecondStepInsideItsCellAndCountedOnce) {
  loadMaze({"###", "#.#", "#O#", "#X#", "###"});
  display();
  parkOttos();
  CueRecorder recorder;
  const int orbsAfterPress[] = {0, 0, 0, 1, 1, 1, 1};
  for (int expected : orbsAfterPress) {
    pressForward(1);
    EXPECT_EQ(orbCounter.getOrbs(), expected) << "eye x " << camera.getEyesX();
    EXPECT_EQ(orbVector[0].getOrbTaken(), expected);
  }
  EXPECT_EQ(recorder.cues, std::vector<std::string>{"beep_arcade.au"});
  EXPECT_EQ(pedVector[0].getOrbTaken(), 1);
  const float* colour = pedVector[0].getColor();
  EXPECT_EQ((std::vector<float>{colour[0], colour[1], colour[2]}), (std::vector<float>{1, 0, 0}));
}

TEST_F(Pickup, FreezerIsTakenOnceAndFreezesEveryOtto) {
  loadMaze({"###", "#.#", "#Z#", "#X#", "###"});
  display();
  parkOttos();
  CueRecorder recorder;
  pressForward(3);
  EXPECT_EQ(freezerVector[0].getFreezerTaken(), 0) << "the step into the cell takes nothing";
  for (const otto& o : ottos) EXPECT_EQ(o.isFrozen(), 0);
  pressForward(1);
  EXPECT_EQ(freezerVector[0].getFreezerTaken(), 1);
  for (const otto& o : ottos) EXPECT_EQ(o.isFrozen(), 1);
  pressForward(3);
  EXPECT_EQ(recorder.cues, std::vector<std::string>{"cymbal.au"});
  EXPECT_EQ(camera.getEyesX(), 10.5f) << "the freezer never stops the player";
}

// ---- The wall test looks only at the walls around the point ----

// Builds the player's last step from the centre of cell (row, col): turns and steps as in
// `legs`, without any rule applied.
viewer stepsFrom(int row, int col, const std::vector<Leg>& legs) {
  viewer v{};
  v.initialize(row, col);
  int heading = 0;
  for (const Leg& leg : legs) {
    turnBy(v, leg.heading - heading);
    heading = leg.heading;
    for (int k = 0; k < leg.presses; ++k) v.moveForward();
  }
  return v;
}

struct WallOutcome {
  float eyeX, eyeY;
  int dings;
};

// The wall rule tried on every wall of the list.
WallOutcome everyWallReference(const viewer& v) {
  const float ex = v.getCurrentEyesX(), ey = v.getCurrentEyesY();
  const float fx = v.getNextEyesX(), fy = v.getNextEyesY();
  const int ci = cellOf(ex), cj = cellOf(ey), ni = cellOf(fx), nj = cellOf(fy);
  bool slideY = false, slideX = false;
  int dings = 0;
  for (const wall& w : wallVector) {
    if (fx < w.getLeftEdge() || fx > w.getRightEdge() || fy < w.getBottomEdge() || fy > w.getTopEdge()) continue;
    ++dings;
    const bool yFree = cellAt(ci, nj) != '#', xFree = cellAt(ni, cj) != '#';
    if (yFree) slideY = true;
    if (xFree) slideX = true;
    if (!yFree && !xFree) slideY = slideX = true;
  }
  if (slideY && slideX) return {ex, ey, dings};
  if (slideY) return {ex, fy, dings};
  if (slideX) return {fx, ey, dings};
  return {fx, fy, dings};
}

// Steps ending exactly on an edge or a corner of the cells (419..420, 419..420). Out there a
// float step snaps to 1/4096, which these legs were chosen for.
struct EdgeStep {
  const char* name;
  int row, col;
  std::vector<Leg> legs;
  float x, y;  // where the step ends
};

const EdgeStep kEdgeSteps[] = {
    {"on x = 2100", 420, 419, {{-48, 1}, {-1, 1}, {0, 2}}, 2100.0f, 2098.41016f},
    {"on y = 2100", 420, 419, {{-17, 1}, {-15, 1}, {-5, 1}, {-36, 1}}, 2099.99194f, 2100.0f},
    {"on the corner (2100, 2100)", 420, 420, {{-97, 1}, {-93, 1}, {22, 1}, {-144, 1}, {0, 2}}, 2100.0f, 2100.0f},
};

// Every way of filling the four cells around the corner with wall, door (which the void
// around gives a wall) and floor.
TEST(WallTest, AgreesWithTestingEveryWallOnSharedEdgesAndCorners) {
  ensureGlWindow();
  std::vector<viewer> steps;
  for (const EdgeStep& s : kEdgeSteps) {
    steps.push_back(stepsFrom(s.row, s.col, s.legs));
    ASSERT_EQ(steps.back().getNextEyesX(), s.x) << s.name;
    ASSERT_EQ(steps.back().getNextEyesY(), s.y) << s.name;
  }
  const char kinds[] = {'#', 'D', '.'};
  for (int pattern = 0; pattern < 81; ++pattern) {
    resetGame();
    std::vector<std::string> block = {"  ", "  "};
    for (int k = 0, p = pattern; k < 4; ++k, p /= 3) block[k / 2][k % 2] = kinds[p % 3];
    loadMazeAt(419, 419, block);
    camera = steps[0];
    display();
    for (size_t s = 0; s < steps.size(); ++s) {
      const WallOutcome want = everyWallReference(steps[s]);
      int dings = 0;
      setCueListener([&](const char* name) { dings += std::strcmp(name, "ding.au") == 0; });
      camera = steps[s];
      collideWithAllWalls();
      setCueListener({});
      SCOPED_TRACE(std::string(kEdgeSteps[s].name) + ", cells " + block[0] + "/" + block[1]);
      EXPECT_EQ(camera.getEyesX(), want.eyeX);
      EXPECT_EQ(camera.getEyesY(), want.eyeY);
      EXPECT_EQ(dings, want.dings);
    }
  }
  resetGame();
}

}  // namespace
