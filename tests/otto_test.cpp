// The ottos: their step and leading edges, turning away from walls, riding teleporters,
// respawning on random floor cells, being caught, frozen and released; and the freezer.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/main.h"
#include "media/sound.h"
#include "support/case_names.h"
#include "support/gl_window.h"

namespace {

struct Headings {
  bool plusX, plusY;
  bool operator==(const Headings&) const = default;
};

// Both headings, checking that each axis has exactly one.
Headings headingsOf(const otto& o) {
  EXPECT_NE(o.isHeadingPositiveX(), o.isHeadingNegativeX());
  EXPECT_NE(o.isHeadingPositiveY(), o.isHeadingNegativeY());
  return {o.isHeadingPositiveX() == 1, o.isHeadingPositiveY() == 1};
}

void head(otto& o, Headings h) {
  h.plusX ? o.headPositiveX() : o.headNegativeX();
  h.plusY ? o.headPositiveY() : o.headNegativeY();
}

std::pair<int, int> edgeCell(const otto& o) { return {cellOf(o.getEdgeX()), cellOf(o.getEdgeY())}; }
std::pair<int, int> nextEdgeCell(const otto& o) { return {cellOf(o.getNextEdgeX()), cellOf(o.getNextEdgeY())}; }

class Ottos : public testing::Test {
 protected:
  void SetUp() override { resetGame(); }
  void TearDown() override { resetGame(); }
};

// Centre and edges: x, y, edgeX, edgeY, nextEdgeX, nextEdgeY.
std::vector<float> stateOf(const otto& o) {
  return {o.getX(), o.getY(), o.getEdgeX(), o.getEdgeY(), o.getNextEdgeX(), o.getNextEdgeY()};
}

TEST_F(Ottos, EdgesFollowTheLastStepAndNotPlaceAt) {
  otto o;
  o.placeAt(10, 20);
  EXPECT_EQ(stateOf(o), (std::vector<float>{52.5f, 102.5f, -1, 1, 0, 0})) << "placeAt leaves the edges";
  o.moveOtto();  // placeAt heads -x and +y
  EXPECT_EQ(stateOf(o), (std::vector<float>{52, 103, 51, 104, 50.5f, 104.5f}));
  o.headPositiveX();
  o.headNegativeY();
  o.moveOtto();
  EXPECT_EQ(stateOf(o), (std::vector<float>{52.5f, 102.5f, 53.5f, 101.5f, 54, 101}));
  o.placeAt(3, 4);
  EXPECT_EQ(stateOf(o), (std::vector<float>{17.5f, 22.5f, 53.5f, 101.5f, 54, 101}));
  EXPECT_EQ(headingsOf(o), (Headings{false, true}));
}

// ---- Turning away from walls ----

// An otto leaves the centre of (10, 10) with `from` and takes `steps` steps; then the cell at
// `offset` from its leading edge's cell holds `ahead`, which must be the cell its next edge
// is in.
struct BounceCase {
  const char* name;
  Headings from;
  int steps;
  std::pair<int, int> offset;
  char ahead;
  Headings turnsTo;
};

// From a cell centre x and y both move half a unit every step. A wall ahead at (+1, -1) or
// (-1, +1) from the edge's cell would need one of them an even and the other an odd number of
// half units from its cell centre, so those two turns never come up.
const BounceCase kBounces[] = {
    {"wall ahead in plus y turns to minus y", {false, true}, 2, {0, 1}, '#', {false, false}},
    {"wall ahead in minus y turns to plus y", {true, false}, 3, {0, -1}, '#', {true, true}},
    {"wall ahead in plus x turns to minus x", {true, false}, 2, {1, 0}, '#', {false, false}},
    {"wall ahead in minus x turns to plus x", {false, true}, 3, {-1, 0}, '#', {true, true}},
    {"wall diagonally ahead in plus x plus y turns both", {true, true}, 2, {1, 1}, '#', {false, false}},
    {"wall diagonally ahead in minus x minus y turns both", {false, false}, 3, {-1, -1}, '#', {true, true}},
    {"edge already inside the wall ahead turns nothing", {true, true}, 3, {0, 0}, '#', {true, true}},
    {"floor ahead turns nothing", {true, true}, 2, {1, 1}, '.', {true, true}},
    {"door ahead turns nothing", {true, false}, 2, {1, 0}, 'D', {true, false}},
};

void PrintTo(const BounceCase& c, std::ostream* out) { *out << c.name; }

class Bounce : public Ottos, public testing::WithParamInterface<BounceCase> {};

TEST_P(Bounce, TurnsAwayFromTheWallAhead) {
  const BounceCase& c = GetParam();
  otto& o = ottos[0];
  o.placeAt(10, 10);
  head(o, c.from);
  for (int k = 0; k < c.steps; ++k) o.moveOtto();
  const auto [ex, ey] = edgeCell(o);
  const std::pair<int, int> ahead{ex + c.offset.first, ey + c.offset.second};
  ASSERT_EQ(nextEdgeCell(o), ahead);
  theMaze[ahead.first][ahead.second] = c.ahead;
  const float x = o.getX(), y = o.getY();
  bounceOtto(0);
  EXPECT_EQ(headingsOf(o), c.turnsTo);
  EXPECT_EQ(o.getX(), x) << "turning does not move it";
  EXPECT_EQ(o.getY(), y);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bounce, testing::ValuesIn(kBounces), ByCaseName());

// ---- Riding teleporters ----

struct TeleportCase {
  const char* name;
  char ahead;
  std::vector<std::pair<int, int>> digitCells;  // where `digit` lies
  char digit;
  bool moves;
  std::pair<int, int> exit;
};

const TeleportCase kTeleports[] = {
    {"'9' leads to the first '0' row by row", '9', {{30, 40}, {31, 2}}, '0', true, {30, 40}},
    {"'3' leads to the first '4' of a row", '3', {{5, 80}, {5, 20}}, '4', true, {5, 20}},
    {"an odd digit without an exit does nothing", '7', {{5, 5}}, '6', false, {}},
    {"an even digit does nothing", '4', {{5, 5}}, '5', false, {}},
};

void PrintTo(const TeleportCase& c, std::ostream* out) { *out << c.name; }

class Teleport : public Ottos, public testing::WithParamInterface<TeleportCase> {};

TEST_P(Teleport, ComesOutAtTheFirstExitHeadingMinusXPlusY) {
  const TeleportCase& c = GetParam();
  otto& o = ottos[0];
  o.placeAt(10, 10);
  o.headPositiveX();
  o.moveOtto();
  o.moveOtto();
  ASSERT_EQ(nextEdgeCell(o), std::make_pair(11, 11));
  theMaze[11][11] = c.ahead;
  for (const auto& [row, col] : c.digitCells) theMaze[row][col] = c.digit;
  indexMazeDigits();
  const float x = o.getX(), y = o.getY();
  teleportOtto(0);
  if (c.moves) {
    EXPECT_EQ(o.getX(), c.exit.first * 5 + 2.5f);
    EXPECT_EQ(o.getY(), c.exit.second * 5 + 2.5f);
    EXPECT_EQ(headingsOf(o), (Headings{false, true}));
  } else {
    EXPECT_EQ(o.getX(), x);
    EXPECT_EQ(o.getY(), y);
    EXPECT_EQ(headingsOf(o), (Headings{true, true}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Teleport, testing::ValuesIn(kTeleports), ByCaseName());

// ---- Random floor cells ----

TEST_F(Ottos, FloorAtTheOriginTakesNoRandomDraw) {
  theMaze[0][0] = '.';
  theMaze[7][7] = '.';
  indexMazeDigits();
  seedGameRandom(7);
  const int first = gameRandom();
  seedGameRandom(7);
  for (int i = 0; i < 3; ++i) {
    ottos[i].headPositiveX();
    respawnOtto(i);
    EXPECT_EQ(ottos[i].getX(), 2.5f);
    EXPECT_EQ(ottos[i].getY(), 2.5f);
    EXPECT_EQ(headingsOf(ottos[i]), (Headings{false, true}));
  }
  EXPECT_EQ(gameRandom(), first);
}

// The only '.' within rows and columns 0 to 99 is (42, 17); the others lie just outside.
TEST_F(Ottos, RespawnLandsOnTheFloorCellWithinTheFirstHundredRowsAndColumns) {
  for (auto [row, col] : {std::pair{42, 17}, {100, 5}, {5, 100}, {100, 100}}) theMaze[row][col] = '.';
  indexMazeDigits();
  for (unsigned seed : {1u, 2u, 99u, 20261212u}) {
    seedGameRandom(seed);
    respawnOtto(1);
    EXPECT_EQ(ottos[1].getX(), 212.5f) << "seed " << seed;
    EXPECT_EQ(ottos[1].getY(), 87.5f) << "seed " << seed;
  }
}

// An index of 99 needs the draw 32767, so a cell of row or column 99 is rare, but the game's
// own sequence still finds it soon enough. Of every seed, the one below makes the draws wait
// longest for (0, 99): 42,982,652 pairs (found by walking the sequence's whole period). The
// draws are the game's own, pair after pair, to the very one that lands there.
TEST_F(Ottos, RespawnFindsAFloorCellOfColumn99FromTheSlowestSeed) {
  constexpr unsigned kSlowestSeed = 4294918693u;
  constexpr long kPairs = 42982652;
  theMaze[0][99] = '.';
  indexMazeDigits();
  seedGameRandom(kSlowestSeed);
  const auto start = std::chrono::steady_clock::now();
  respawnOtto(0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(ottos[0].getX(), 2.5f);
  EXPECT_EQ(ottos[0].getY(), 497.5f);
  const int next = gameRandom();
  seedGameRandom(kSlowestSeed);
  for (long k = 0; k < 2 * kPairs; ++k) gameRandom();
  EXPECT_EQ(gameRandom(), next) << "not the game's own draws, pair after pair";
  RecordProperty("seconds", std::to_string(seconds));
  EXPECT_LT(seconds, 10.0);
}

// A grid that holds no '.' in range other than (99, 99), which the maze reader refuses, leaves
// the otto where it is instead of drawing for ever.
TEST_F(Ottos, RespawnDoesNotSearchForTheFarCornerAlone) {
  theMaze[99][99] = '.';
  indexMazeDigits();
  ottos[2].placeAt(3, 4);
  respawnOtto(2);
  EXPECT_EQ(ottos[2].getX(), 17.5f);
  EXPECT_EQ(ottos[2].getY(), 22.5f);
}

// The draws span 0 to 32767, so a scaled index spans 0 to 99 and never more.
TEST_F(Ottos, RandomDrawsStayWithinFifteenBits) {
  seedGameRandom(12345);
  int highest = 0, lowestIndex = 99, highestIndex = 0;
  for (int k = 0; k < 100000; ++k) {
    const int v = gameRandom();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
    highest = std::max(highest, v);
    const int index = randomMazeIndex();
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 99);
    lowestIndex = std::min(lowestIndex, index);
    highestIndex = std::max(highestIndex, index);
  }
  EXPECT_GT(highest, 32000);
  EXPECT_EQ(lowestIndex, 0);
  EXPECT_GE(highestIndex, 98);
}

// At the grid's far edge the cell ahead is row 500: no teleporter is looked for there, and the
// otto is sent to a floor cell instead.
TEST_F(Ottos, CellAheadBeyondTheGridRespawns) {
  theMaze[0][0] = '.';
  indexMazeDigits();
  otto& o = ottos[2];
  o.placeAt(499, 10);
  o.headPositiveX();
  o.moveOtto();
  o.moveOtto();
  ASSERT_EQ(nextEdgeCell(o).first, 500);
  teleportOtto(2);
  EXPECT_EQ(o.getX(), 499 * 5 + 3.5f);
  bounceOtto(2);
  EXPECT_EQ(o.getX(), 2.5f);
  EXPECT_EQ(o.getY(), 2.5f);
}

// ---- Meeting the player; freezers ----

class Meeting : public Ottos {
 protected:
  void SetUp() override {
    ensureGlWindow();
    Ottos::SetUp();
    setCueListener([this](const char* name) {
      if (std::strcmp(name, "bluejay2.au") != 0) cues.emplace_back(name);
    });
  }

  // Floor at (0, 0), where a caught otto goes back without a random draw; the player on (2, 2).
  void build(const std::vector<std::string>& maze) {
    loadMaze(maze);
    display();
    for (int i = 0; i < 3; ++i) ottos[i].placeAt(300 + 20 * i, 300);
  }

  // Otto i one step off the centre of the player's cell, its leading edge in that cell.
  static void meetPlayer(int i) {
    ottos[i].placeAt(2, 2);
    ottos[i].moveOtto();
    ASSERT_EQ(edgeCell(ottos[i]), std::make_pair(2, 2));
  }

  std::vector<std::string> cues;
};

const std::vector<std::string> kRoom = {
    ".....", ".Z...", "..X..", "...Z.", ".....",
};

TEST_F(Meeting, MovingOttoIsCaughtCountedAndRespawnedEveryTime) {
  build(kRoom);
  for (int catches = 1; catches <= 2; ++catches) {
    meetPlayer(0);
    collideWithOtto(0);
    EXPECT_EQ(ottoCounter.getOttos(), catches);
    EXPECT_EQ(ottos[0].getX(), 2.5f);
    EXPECT_EQ(ottos[0].getY(), 2.5f);
  }
  collideWithOtto(1);
  EXPECT_EQ(ottoCounter.getOttos(), 2) << "an otto elsewhere is not met";
  EXPECT_EQ(cues, (std::vector<std::string>{"beep_drop_of_water.au", "beep_drop_of_water.au"}));
}

TEST_F(Meeting, FrozenOttoIsReleasedUncountedAndCaughtAfterItsNextStep) {
  build(kRoom);
  meetPlayer(0);
  ottos[0].freeze();
  const float x = ottos[0].getX();
  runTick();
  EXPECT_EQ(ottos[0].isFrozen(), 0) << "meeting the player releases it";
  EXPECT_EQ(ottoCounter.getOttos(), 0);
  EXPECT_EQ(ottos[0].getX(), x) << "frozen, it did not move in that tick";
  runTick();
  EXPECT_EQ(ottoCounter.getOttos(), 1) << "it moved on, still in the player's cell, and was caught";
  EXPECT_EQ(ottos[0].getX(), 2.5f);
  EXPECT_EQ(cues, (std::vector<std::string>{"beep_drop_of_water.au", "beep_drop_of_water.au"}));
}

TEST_F(Meeting, EachFreezerFreezesEveryOttoOnce) {
  build(kRoom);
  ASSERT_EQ(freezerVector.size(), 2u);
  auto frozen = [] { return std::vector<int>{ottos[0].isFrozen(), ottos[1].isFrozen(), ottos[2].isFrozen()}; };
  collideWithFreezer(1, 1);
  EXPECT_EQ(frozen(), (std::vector<int>{1, 1, 1}));
  const float x = ottos[2].getX();
  runTick();
  EXPECT_EQ(ottos[2].getX(), x) << "a frozen otto stands still";
  ottos[1].unfreeze();
  collideWithFreezer(1, 1);
  EXPECT_EQ(frozen(), (std::vector<int>{1, 0, 1})) << "a taken freezer does nothing";
  collideWithFreezer(2, 2);
  EXPECT_EQ(frozen(), (std::vector<int>{1, 0, 1})) << "no freezer in that cell";
  collideWithFreezer(3, 3);
  EXPECT_EQ(frozen(), (std::vector<int>{1, 1, 1})) << "the second freezer freezes the released otto again";
  EXPECT_EQ(freezerVector[0].getFreezerTaken() + freezerVector[1].getFreezerTaken(), 2);
  EXPECT_EQ(cues, (std::vector<std::string>{"cymbal.au", "cymbal.au"}));
}

// ---- The freezer's look ----

// Seen level with its height of 3 from two sides, the dome shows above the middle row of the
// window and nothing of the sphere below it.
TEST(FreezerDrawing, DomeShowsOnlyAboveItsHeightAndTheClipPlaneIsOffAfter) {
  ensureGlWindow();
  freezer item;
  item.placeAt(10, 10);  // centre (52.5, 52.5, 3)
  const double eyes[2][2] = {{55.5, 52.5}, {52.5, 49.5}};
  for (const auto& eye : eyes) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gluLookAt(eye[0], eye[1], 3.0, 52.5, 52.5, 3.0, 0, 0, 1);
    item.drawFreezer();
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0), GL_FALSE);
    glPopAttrib();
    const std::vector<unsigned char> frame = readFrame();
    int above = 0, below = 0;
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 500; ++x) {
        const Rgb p = pixelAt(frame, x, y);
        if (p.r + p.g + p.b < 60) continue;
        // The flat ring lies edge-on along the middle row.
        if (y < 245) ++above;
        if (y > 255) ++below;
      }
    EXPECT_GT(above, 200) << saveFrame(frame, "freezer_dome");
    EXPECT_EQ(below, 0) << saveFrame(frame, "freezer_dome");
  }
}

}  // namespace
