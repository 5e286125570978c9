// The reduced workstation build: keys, turn step and tick, cell kinds, step rules, the random
// teleport, the zero-filled grid, door placement, model formats, materials and render state,
// and the built program itself. The fixture switches the shared code to the workstation rules
// and plays from the run directory's reduced/ folder, where that build's data lives.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/main.h"
#include "media/sound.h"
#include "models/model.h"
#include "support/files.h"
#include "support/gl_window.h"

namespace {

namespace fs = std::filesystem;

// Every test runs inside reduced/ with the workstation rules on: SetUp opens the window, clears
// the game, enters the folder, switches the rules and render state on and starts collecting cues,
// and TearDown climbs back out and clears the game again, so each test starts from the same
// directory and an empty world.
class Reduced : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
    // From here on, relative file names such as "door.txt" resolve inside reduced/, so anything
    // loaded by name comes from the workstation data; a fatal failure here skips the test body,
    // though gtest still runs TearDown.
    ASSERT_EQ(chdir("reduced"), 0) << "the run directory has no reduced/ folder";
    reducedRules = true;
    setUpRenderState();
    // Every cue the game reports is appended by name, so a test that ends with an empty list shows
    // that nothing sounded since SetUp.
    setCueListener([this](const char* cue) { cues.emplace_back(cue); });
  }
  // Going back up to the run directory lets the next test's SetUp enter reduced/ again; resetting
  // afterwards keeps one test's maze and elements out of the next.
  void TearDown() override {
    EXPECT_EQ(chdir(".."), 0);
    resetGame();
  }

  // Reads maze text as the workstation build reads maze.txt, then draws the first frame.
  static void build(std::string_view text) {
    // The ASSERT only returns from this helper, not from the calling test, so a maze that fails to
    // parse still lets the caller go on; the parser's error is printed with the failure. The
    // element vectors that the tests inspect are filled by the time this returns.
    const MazeParseResult parsed = parseMaze(text, theMaze, false);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    indexMazeDigits();
    display();
  }

  // Cue names in the order they arrived since SetUp.
  std::vector<std::string> cues;
};

// Table rows print as their names in failure messages.
template <class Case>
requires requires(const Case& c) { c.name; }
// gtest finds this by argument-dependent lookup when it prints a parameter, so failures show a
// case's name instead of its bytes; the constraint keeps it to rows that have a name member, which
// excludes KeyCase.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A linear scan that is true as soon as any element sits at (row, col); positions are compared
// exactly, with X taken as the row and Y as the column.
template <class List>
bool hasEntryAt(const List& list, int row, int col) {
  for (const auto& element : list)
    if (element.getPositionX() == row && element.getPositionY() == col) return true;
  return false;
}

// ---- Keys and tick ----

struct KeyCase {
  // The values each request flag must hold after this key alone.
  unsigned char key;
  int forward, left, right;
};

// Clearing the three request flags before each key means the expected values reflect only that
// key. The last check requires fog, map view and textures to add up to zero after every key, so
// 'm', 'f', 't' and their capitals switch none of them on.
TEST_F(Reduced, OnlyLowerCaseIJLDoAnything) {
  const KeyCase cases[] = {{'i', 1, 0, 0}, {'j', 0, 1, 0}, {'l', 0, 0, 1}, {'I', 0, 0, 0}, {'J', 0, 0, 0},
                           {'L', 0, 0, 0}, {'m', 0, 0, 0}, {'M', 0, 0, 0}, {'f', 0, 0, 0}, {'F', 0, 0, 0},
                           {'t', 0, 0, 0}, {'T', 0, 0, 0}, {27, 0, 0, 0},  {'x', 0, 0, 0}};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string("key ") + std::to_string(c.key));
    flags[kForwardRequest] = flags[kLeftRequest] = flags[kRightRequest] = 0;
    keyboard(c.key, 0, 0);  // Esc included: the process must go on
    EXPECT_EQ(flags[kForwardRequest], c.forward);
    EXPECT_EQ(flags[kLeftRequest], c.left);
    EXPECT_EQ(flags[kRightRequest], c.right);
    EXPECT_EQ(fogOn + mapView + texturesOn, 0);
  }
}

// Each case re-initializes the camera, so the angles do not accumulate. "jj" still gives 1.5, so a
// tick turns once however many presses are queued; "jl" gives +1.5, so when both are pending the
// left turn is the one taken. The hypot check requires the look-at point to stay 5 units from the
// eye in the horizontal plane after the turn.
TEST_F(Reduced, ATickTurnsByOneAndAHalfDegrees) {
  const struct {
    const char* keys;
    float angle;
  } cases[] = {{"j", 1.5f}, {"l", -1.5f}, {"jj", 1.5f}, {"jl", 1.5f}, {"J", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    camera.initialize(10, 10);
    for (const char* k = c.keys; *k; ++k) keyboard(static_cast<unsigned char>(*k), 0, 0);
    runTick();
    EXPECT_FLOAT_EQ(camera.getAngle(), c.angle);
    EXPECT_NEAR(std::hypot(camera.getLookAtX() - camera.getEyesX(), camera.getLookAtY() - camera.getEyesY()), 5.0,
                1e-4);
  }
}

// The full build's tick would move the otto, catch it (the player stands in its cell), copy the
// eye into the light and let the near bird fly.
TEST_F(Reduced, TickLeavesOttosLightAndBirdsAlone) {
  // The otto is placed in the player's own cell at (0, 0), and three ticks then must leave its
  // position, the otto count, the light position, the bird's flutter ticks and the cue list all as
  // they were.
  camera.initialize(0, 0);
  ottos[0].placeAt(0, 0);
  const float ottoX = ottos[0].getX(), ottoY = ottos[0].getY();
  for (int i = 0; i < 3; ++i) runTick();
  EXPECT_EQ(ottos[0].getX(), ottoX);
  EXPECT_EQ(ottos[0].getY(), ottoY);
  EXPECT_EQ(ottoCounter.getOttos(), 0);
  EXPECT_EQ(lightPosition[0] + lightPosition[1] + lightPosition[2] + lightPosition[3], 0.0f);
  EXPECT_EQ(flutterTicks, 0);
  EXPECT_TRUE(cues.empty());
}

// ---- What each cell character builds ----

struct DispatchCase {
  // Row name, the character placed at (2, 2), and whether each element vector must hold an entry
  // at (2, 2).
  const char* name;
  char c;
  bool wall, floor, teleporter, door, orb, ped, start;
};

// Shares the Reduced fixture's setup and adds a DispatchCase parameter.
class ReducedDispatch : public Reduced, public ::testing::WithParamInterface<DispatchCase> {};

// The start sits at (0, 0), and only row 2, column 2 changes from case to case. Assigning '\0'
// into the std::string keeps its length, so the code-zero case reaches the parser as a real cell
// character inside the line. Every case also requires that no freezer is built and that no bird
// ends up perched.
TEST_P(ReducedDispatch, BuildsTheElementsOfItsCell) {
  const DispatchCase& c = GetParam();
  std::string text = "X....\n.....\n..?..\n.....\n";
  text[text.find('?')] = c.c;
  build(text);
  EXPECT_EQ(hasEntryAt(wallVector, 2, 2), c.wall);
  EXPECT_EQ(hasEntryAt(spaceVector, 2, 2), c.floor);
  EXPECT_EQ(hasEntryAt(teleporterVector, 2, 2), c.teleporter);
  EXPECT_EQ(hasEntryAt(doorVector, 2, 2), c.door);
  EXPECT_EQ(hasEntryAt(orbVector, 2, 2), c.orb);
  EXPECT_EQ(hasEntryAt(pedVector, 2, 2), c.ped);
  EXPECT_EQ(hasEntryAt(startVector, 2, 2), c.start);
  EXPECT_TRUE(freezerVector.empty());
  for (const flutter& bird : flutters) EXPECT_FALSE(bird.isPerched());
}

// In the table an orb cell builds both an orb and a pedestal; digits, 'F', 'Z', the blank and code
// zero build nothing, and the start cell builds a floor as well. The generator uses each row's
// name in the test's name, for example Cells/ReducedDispatch.BuildsTheElementsOfItsCell/Orb.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReducedDispatch,
    ::testing::Values(DispatchCase{"Floor", '.', false, true, false, false, false, false, false},
                      DispatchCase{"Teleporter", 'T', false, true, true, false, false, false, false},
                      DispatchCase{"Door", 'D', false, true, false, true, false, false, false},
                      DispatchCase{"Orb", 'O', false, true, false, false, true, true, false},
                      DispatchCase{"Pedestal", 'P', false, true, false, false, false, true, false},
                      DispatchCase{"Start", 'X', false, true, false, false, false, false, true},
                      DispatchCase{"Wall", '#', true, false, false, false, false, false, false},
                      DispatchCase{"Blank", ' ', false, false, false, false, false, false, false},
                      DispatchCase{"CodeZero", '\0', false, false, false, false, false, false, false},
                      DispatchCase{"OddDigit", '1', false, false, false, false, false, false, false},
                      DispatchCase{"EvenDigit", '0', false, false, false, false, false, false, false},
                      DispatchCase{"Bird", 'F', false, false, false, false, false, false, false},
                      DispatchCase{"Freezer", 'Z', false, false, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What a step toward each cell character does ----

enum class Outcome { Stands, Undone, Teleported };

// One step from row 2 into the target character in row 1, and what must come of it.
struct StepCase {
  const char* name;
  char target;
  int column;  // of the start cell (2, column) and the target (1, column)
  Outcome outcome;
};

// Shares the Reduced fixture's setup and adds a StepCase parameter.
class ReducedStep : public Reduced, public ::testing::WithParamInterface<StepCase> {};

// Columns 0 and 2 of row 1 both hold the target, so one maze serves either starting column; the
// start cell is far away at (4, 4).
TEST_P(ReducedStep, EndingInTheCellAppliesItsRule) {
  const StepCase& c = GetParam();
  std::string rowOne = ".....";
  rowOne[0] = rowOne[2] = c.target;
  build(".....\n" + rowOne + "\n.....\n.....\n....X\n");

  // Two steps from the centre of (2, column) reach x = 10.5; the third crosses into row 1.
  camera.initialize(2, c.column);
  // The start is the centre of row 2 at x = 12.5, and these two steps take the eye down to 10.5,
  // still inside row 2.
  camera.moveForward();
  camera.moveForward();
  // Stands requires x = 9.5, one step further and inside row 1 (cells are 5 units wide); Undone
  // requires the eye left at 10.5.
  resolveForwardMove();

  // The eye stays on the centre line of its column, for example 5 × 2 + 2.5 = 12.5 for column 2.
  const float y = 5.0f * c.column + 2.5f;
  switch (c.outcome) {
    case Outcome::Stands:
      EXPECT_FLOAT_EQ(camera.getEyesX(), 9.5f);
      EXPECT_FLOAT_EQ(camera.getEyesY(), y);
      break;
    case Outcome::Undone:
      EXPECT_FLOAT_EQ(camera.getEyesX(), 10.5f);
      EXPECT_FLOAT_EQ(camera.getEyesY(), y);
      break;
    case Outcome::Teleported: {
      // A teleport must land on the centre of a '.' cell that is not the cell the step started
      // from.
      const int row = cellOf(camera.getEyesX()), col = cellOf(camera.getEyesY());
      EXPECT_EQ(theMaze[row][col], '.');
      EXPECT_FALSE(row == 2 && col == c.column);
      EXPECT_FLOAT_EQ(camera.getEyesX(), 5.0f * row + 2.5f);
      EXPECT_FLOAT_EQ(camera.getEyesY(), 5.0f * col + 2.5f);
      break;
    }
  }
  // gtest evaluates the streamed message only when the expectation fails, so cues.front() is
  // reached only when the list is not empty.
  EXPECT_TRUE(cues.empty()) << "first cue: " << cues.front();
}

// Door, pedestal and orb let the step through from column 2 but undo it from column 0; code zero
// lets it through from either column; blank and wall always undo it.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReducedStep,
    ::testing::Values(
        StepCase{"Floor", '.', 2, Outcome::Stands}, StepCase{"Blank", ' ', 2, Outcome::Undone},
        StepCase{"CodeZero", '\0', 2, Outcome::Stands}, StepCase{"CodeZeroAtTheEdge", '\0', 0, Outcome::Stands},
        StepCase{"Wall", '#', 2, Outcome::Undone}, StepCase{"Door", 'D', 2, Outcome::Stands},
        StepCase{"DoorFromColumnZero", 'D', 0, Outcome::Undone}, StepCase{"Pedestal", 'P', 2, Outcome::Stands},
        StepCase{"PedestalFromColumnZero", 'P', 0, Outcome::Undone}, StepCase{"Orb", 'O', 2, Outcome::Stands},
        StepCase{"OrbFromColumnZero", 'O', 0, Outcome::Undone}, StepCase{"Teleporter", 'T', 2, Outcome::Teleported},
        StepCase{"TeleporterAtTheEdge", 'T', 0, Outcome::Teleported}, StepCase{"OddDigit", '1', 2, Outcome::Stands},
        StepCase{"Bird", 'F', 2, Outcome::Stands}, StepCase{"Freezer", 'Z', 2, Outcome::Stands}),
    [](const auto& info) { return std::string(info.param.name); });

// A step that starts and ends in the orb's cell takes it: silently and without counting.
TEST_F(Reduced, TakingAnOrbNeitherSoundsNorCounts) {
  // The orb stands at (2, 2), the same cell as the camera, and a single tick with a forward
  // request moves the eye from 12.5 to 11.5, which is still inside row 2. The orb and its pedestal
  // must then both be marked taken, while the orb count stays at 0 and no cue sounds.
  build("X....\n.....\n..O..\n.....\n");
  camera.initialize(2, 2);
  flags[kForwardRequest] = 1;
  runTick();
  EXPECT_EQ(orbVector[0].getOrbTaken(), 1);
  EXPECT_EQ(pedVector[0].getOrbTaken(), 1);
  EXPECT_FLOAT_EQ(camera.getEyesX(), 11.5f);
  EXPECT_EQ(orbCounter.getOrbs(), 0);
  EXPECT_TRUE(cues.empty());
}

// ---- The random teleport ----

TEST_F(Reduced, TeleportLandsOnAnotherFloorCellOfTheFirstHundredRowsAndColumns) {
  // With two floor cells in range, each leads to the other whatever the sequence draws.
  build("XT.\n.#\n");
  // The only '.' cells are (0, 2) and (1, 0). For twenty different seeds, a teleport from each of
  // them must land in the other.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    seedGameRandom(seed);
    collideWithTeleporter(0, 2);
    EXPECT_EQ(cellOf(camera.getEyesX()), 1);
    EXPECT_EQ(cellOf(camera.getEyesY()), 0);
    collideWithTeleporter(1, 0);
    EXPECT_EQ(cellOf(camera.getEyesX()), 0);
    EXPECT_EQ(cellOf(camera.getEyesY()), 2);
  }

  // A wide floor with walls among it, also beyond the range the draws cover.
  for (int row = 0; row < 150; ++row)
    for (int col = 0; col < 150; ++col) theMaze[row][col] = (row * 7 + col * 3) % 5 == 0 ? '#' : '.';
  // theMaze was written directly, bypassing the parser, so the digit index is rebuilt by hand. The
  // pattern puts a wall wherever 7·row + 3·col is a multiple of 5; for example (0, 0) is a wall
  // and (0, 1) is floor. Cells beyond 150 keep whatever the earlier parse left there.
  indexMazeDigits();
  seedGameRandom(7);
  camera.initialize(4, 4);
  // Three left turns set the angle to 4.5, and the final check requires each of the 500 jumps to
  // keep it unchanged.
  for (int i = 0; i < 3; ++i) camera.turnLeft();
  int maxRow = 0, maxCol = 0;
  // Each jump starts from where the previous one landed, and the ASSERTs stop the test at the
  // first landing that is not floor, repeats its source, or lies outside rows and columns 0–99.
  // Maxima above 90 show that the landings spread across the whole range.
  for (int jump = 0; jump < 500; ++jump) {
    const int fromRow = cellOf(camera.getEyesX()), fromCol = cellOf(camera.getEyesY());
    collideWithTeleporter(fromRow, fromCol);
    const int row = cellOf(camera.getEyesX()), col = cellOf(camera.getEyesY());
    ASSERT_EQ(theMaze[row][col], '.');
    ASSERT_FALSE(row == fromRow && col == fromCol);
    ASSERT_LE(row, 99);
    ASSERT_LE(col, 99);
    maxRow = std::max(maxRow, row);
    maxCol = std::max(maxCol, col);
  }
  EXPECT_GT(maxRow, 90);
  EXPECT_GT(maxCol, 90);
  EXPECT_FLOAT_EQ(camera.getAngle(), 4.5f);
}

// With the other floor cell on column 99, the draw still ends: from the seed that makes it
// wait longest (tests/otto_test.cpp) it lands there after 42,982,652 pairs.
TEST_F(Reduced, TeleportFindsAFloorCellOfColumn99FromTheSlowestSeed) {
  // Row 0 is X at 0, T at 1, '.' at 2, walls from 3 to 98, and '.' at 99, so (0, 99) is the only
  // landing the draw may end on.
  build("XT." + std::string(96, '#') + ".\n");
  seedGameRandom(4294918693u);
  const auto start = std::chrono::steady_clock::now();
  collideWithTeleporter(0, 2);
  // The teleport is timed by the wall clock, and it must finish in under 10 seconds.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(cellOf(camera.getEyesX()), 0);
  EXPECT_EQ(cellOf(camera.getEyesY()), 99);
  EXPECT_LT(seconds, 10.0);
}

// ---- Reading the maze ----

TEST_F(Reduced, CellsTheFileDoesNotReachHoldCodeZero) {
  // The rows have 2, 4 and 1 characters, so reading one past the end of each row shows code zero,
  // and so does (499, 499), far past the text. A maze without a teleporter is accepted here.
  ASSERT_TRUE(parseMaze("#.\n#X..\n \n", theMaze, false).ok);
  EXPECT_EQ(theMaze[0][0], '#');
  EXPECT_EQ(theMaze[0][2], '\0');
  EXPECT_EQ(theMaze[1][3], '.');
  EXPECT_EQ(theMaze[1][4], '\0');
  EXPECT_EQ(theMaze[2][0], ' ');
  EXPECT_EQ(theMaze[2][1], '\0');
  EXPECT_EQ(theMaze[499][499], '\0');
}

// "floor only past column 99": 'X' followed by 99 walls places the '.' cells at columns 100 and
// 101. In the (99, 99) rows the 98 line breaks leave rows 1–98 empty, so the floor cells are (0,
// 1) and (99, 99), and adding '.' at (0, 3) gives the second accepted case. The long-line case is
// 2 + 499 = 501 characters, and the long-maze case is 1 + 499 + 1 = 501 lines.
TEST_F(Reduced, RefusesMazesItCannotPlay) {
  const struct {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"teleporter with two floor cells", "X.T\n.\n", true},
      {"floor without teleporter", "X.\n", true},
      {"teleporter with one floor cell", "X.T\n", false},
      {"teleporter with floor only past column 99", "X" + std::string(99, '#') + "..T\n", false},
      // The random draws reach (99, 99) about once in a billion tries: it does not count.
      {"teleporter with floor at (99, 99) and one cell more",
       "X.T\n" + std::string(98, '\n') + std::string(99, '#') + ".\n", false},
      {"teleporter with floor at (99, 99) and two cells more",
       "X.T.\n" + std::string(98, '\n') + std::string(99, '#') + ".\n", true},
      {"no start cell", "..T.\n", false},
      {"line of 501 characters", "X." + std::string(499, '#') + "\n", false},
      {"501 lines", "X.\n" + std::string(499, '\n') + "#\n", false},
  };
  // The loop does not stop at the first wrong answer, so every case reports its own name and the
  // parser's error.
  for (const auto& c : cases) {
    const MazeParseResult parsed = parseMaze(c.text, theMaze, false);
    EXPECT_EQ(parsed.ok, c.accepted) << c.name << ": " << parsed.error;
  }
}

// ---- Door placement ----

struct DoorCase {
  // Expected door angle, and whether exactly one wall element is built in the door's cell.
  const char* name;
  std::string maze;  // the door stands at (1, 2)
  float angle;
  bool doorWall;
};

// Shares the Reduced fixture's setup and adds a DoorCase parameter.
class ReducedDoor : public Reduced, public ::testing::WithParamInterface<DoorCase> {};

// Each wall found in the door cell must have left edge 5 and bottom edge 10; the count then
// requires one such wall when doorWall is set and none otherwise.
TEST_P(ReducedDoor, OnlyABlankDiagonalTurnsAndWallsIt) {
  const DoorCase& c = GetParam();
  build(c.maze);
  ASSERT_EQ(doorVector.size(), 1u);
  EXPECT_EQ(doorVector[0].getAngle(), c.angle);
  int wallsInDoorCell = 0;
  for (const wall& w : wallVector)
    if (w.getPositionX() == 1 && w.getPositionY() == 2) {
      ++wallsInDoorCell;
      EXPECT_EQ(w.getLeftEdge(), 5.0f);
      EXPECT_EQ(w.getBottomEdge(), 10.0f);
    }
  EXPECT_EQ(wallsInDoorCell, c.doorWall ? 1 : 0);
}

// In BlankDiagonal the blank is at (0, 1), and in the fourth case at (2, 3); both are diagonal to
// the door. In ShortLineAbove the cells beside X are code zero, not blank, and the door neither
// turns nor gets a wall.
INSTANTIATE_TEST_SUITE_P(Neighbours, ReducedDoor,
                         ::testing::Values(DoorCase{"WallsAtTheSides", "X....\n.#D#.\n.....\n", 0.0f, false},
                                           DoorCase{"WallsAboveAndBelow", "X.#..\n..D..\n..#..\n", 0.0f, false},
                                           DoorCase{"BlankDiagonal", "X ...\n..D..\n.....\n", 90.0f, true},
                                           DoorCase{"WallsAtTheSidesAndABlankDiagonal", "X....\n.#D#.\n... .\n", 90.0f,
                                                    true},
                                           DoorCase{"ShortLineAbove", "X\n..D..\n.....\n", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Model files ----

std::string readText(const fs::path& path) {
  // Reads the whole file byte for byte; a file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The layout, as counted in the next test, is four numbers, then each face's size, then three
// normal numbers per face where the format has them, then the coordinates.
TEST(ReducedModelFormat, StartAndTeleporterRecordsCarryNoNormal) {
  // One triangle: vertex count, then straight to the vertices.
  const std::string bare = "1\n0 1 0\n3\n0 0 0\n1 0 0\n0 1 0\n";
  const ModelParseResult parsed = parseModel(bare, NormalFormat::None);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(parsed.model.faceSizes, std::vector<int>{3});
  EXPECT_TRUE(parsed.model.normals.empty());
  // The vertices come back as one flat x, y, z list.
  EXPECT_EQ(parsed.model.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  // Read as if it had a normal, the same text runs out before its last vertex.
  EXPECT_FALSE(parseModel(bare, NormalFormat::Decimal).ok);

  // The other files write whole-number normals; a decimal one is refused.
  EXPECT_TRUE(parseModel("1\n1 0 0\n3\n0 0 -7\n0 0 0\n1 0 0\n0 1 0\n", NormalFormat::WholeNumber).ok);
  // The normal's "1.0" is what gets this text refused; the same text with "1" is accepted above.
  EXPECT_FALSE(parseModel("1\n1 0 0\n3\n0 0 1.0\n0 0 0\n1 0 0\n0 1 0\n", NormalFormat::WholeNumber).ok);
}

// The shipped files read in their formats, have the full build's faces, and every whole-number
// normal points to the side the face is wound toward.
TEST(ReducedModelFormat, ShippedFilesReadWithTheFullBuildsFaces) {
  // For each file, the normal format used by the reduced/ copy and the one used by the full
  // build's copy in the run directory.
  const struct {
    const char* name;
    NormalFormat reduced, full;
  } files[] = {
      {"door.txt", NormalFormat::WholeNumber, NormalFormat::Decimal},
      {"wall.txt", NormalFormat::WholeNumber, NormalFormat::WholeNumber},
      {"space.txt", NormalFormat::WholeNumber, NormalFormat::TruncatedDecimal},
      {"orb.txt", NormalFormat::WholeNumber, NormalFormat::Decimal},
      {"ped.txt", NormalFormat::WholeNumber, NormalFormat::Decimal},
      {"start.txt", NormalFormat::None, NormalFormat::Decimal},
      {"tele.txt", NormalFormat::None, NormalFormat::Decimal},
  };
  // This is a plain TEST, not a Reduced one, so the working directory is the run directory, and
  // reduced/ paths are spelled out in full.
  ASSERT_FALSE(fs::exists("reduced/flutter.txt")) << "the workstation build ships no bird";
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::string text = readText(fs::path("reduced") / file.name);
    const ModelParseResult reduced = parseModel(text, file.reduced);
    const ModelParseResult full = parseModel(readText(file.name), file.full);
    ASSERT_TRUE(reduced.ok) << reduced.error;
    ASSERT_TRUE(full.ok) << full.error;
    const ModelGeometry& model = reduced.model;
    EXPECT_EQ(model.faceSizes, full.model.faceSizes);
    const bool withNormals = file.reduced != NormalFormat::None;
    // Nothing is left after the last vertex.
    std::istringstream words(text);
    // Counts every whitespace-separated word in the file. With normals each face adds 4 words
    // (size and normal), without them 1; a one-triangle file with normals therefore has 4 + 4 + 9
    // = 17. Equality means nothing follows the last vertex.
    const auto numbers = std::distance(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    EXPECT_EQ(static_cast<size_t>(numbers), 4 + model.faceSizes.size() * (withNormals ? 4 : 1) + model.vertices.size());
    if (!withNormals) continue;
    const float* v = model.vertices.data();
    // v walks the flat vertex list face by face and moves on by 3 × size after each face.
    for (int f = 0; f < model.numFaces; ++f) {
      // Newell's normal of the polygon as wound.
      double n[3] = {0, 0, 0};
      const int size = model.faceSizes[f];
      for (int k = 0; k < size; ++k) {
        const float* a = v + 3 * k;
        const float* b = v + 3 * ((k + 1) % size);
        // Newell's sums give a vector along the polygon's normal whose direction follows the
        // winding, even for faces with more than three vertices.
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
      }
      const float* given = &model.normals[3 * f];
      const double dot = n[0] * given[0] + n[1] * given[1] + n[2] * given[2];
      const double lengths = std::hypot(n[0], n[1], n[2]) * std::hypot(given[0], given[1], given[2]);
      // A dot product above 0.99 times the product of the lengths means the two directions are
      // less than about 8.1 degrees apart. A face of zero area makes both sides 0, so it fails.
      EXPECT_GT(dot, 0.99 * lengths) << "face " << f + 1;
      v += 3 * size;
    }
  }
}

// ---- Drawing ----

std::vector<float> glVector(GLenum what, int count = 4) {
  // Unused slots stay zero, and count keeps only the first values, for example one for
  // GL_FOG_START.
  float values[4] = {};
  glGetFloatv(what, values);
  return {values, values + count};
}

// The front diffuse material currently in GL state.
std::vector<float> frontDiffuse() {
  float rgba[4] = {};
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, rgba);
  return {rgba, rgba + 4};
}

template <class Element>
std::vector<float> colourOf(const Element& element) {
  // The element's first three colour components, taken as RGB.
  return {element.getColor(), element.getColor() + 3};
}

struct MaterialCase {
  const char* name;
  std::function<std::vector<float>()> draw;  // returns the element's own colour
  std::vector<float> material;               // empty: the element sets no material
  // When set, the current normal after drawing must equal the door model's first face normal.
  bool normalOfFirstFace;
};

// Shares the Reduced fixture's setup and adds a MaterialCase parameter.
class ReducedMaterial : public Reduced, public ::testing::WithParamInterface<MaterialCase> {};

// Material, colour and normal are set to known values first, so that any of them the drawing
// leaves alone can still be recognized afterwards.
TEST_P(ReducedMaterial, EachClassDrawsInItsFixedMaterial) {
  const MaterialCase& c = GetParam();
  const float untouched[4] = {0.2f, 0.3f, 0.4f, 1.0f};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, untouched);
  glColor3f(0.5f, 0.5f, 0.5f);
  glNormal3f(0.0f, 0.0f, -1.0f);

  const std::vector<float> own = c.draw();

  if (c.material.empty()) {
    // Coloured with glColor, without material or normals.
    EXPECT_EQ(frontDiffuse(), std::vector<float>(untouched, untouched + 4));
    EXPECT_EQ(glVector(GL_CURRENT_COLOR, 3), own);
    EXPECT_EQ(glVector(GL_CURRENT_NORMAL, 3), (std::vector<float>{0, 0, -1}));
  } else {
    EXPECT_EQ(frontDiffuse(), c.material);
  }
  if (c.normalOfFirstFace) {
    // The path is relative, so inside the fixture this loads reduced/door.txt.
    const ModelGeometry& model = loadModel("door.txt", NormalFormat::WholeNumber);
    EXPECT_EQ(glVector(GL_CURRENT_NORMAL, 3), std::vector<float>(model.normals.begin(), model.normals.begin() + 3));
  }
}

// The pedestal case takes the orb and calls makeRed before drawing, and still has to draw in
// yellow material; start and teleporter set no material and draw with glColor in their own colour.
INSTANTIATE_TEST_SUITE_P(Classes, ReducedMaterial,
                         ::testing::Values(MaterialCase{"WallRedEvenTextured",
                                                        [] {
                                                          wall w;
                                                          w.drawWall(3, 3, 1);
                                                          return colourOf(w);
                                                        },
                                                        {1, 0, 0, 1},
                                                        false},
                                           MaterialCase{"FloorWhite",
                                                        [] {
                                                          space s;
                                                          s.drawSpace(3, 3, 0);
                                                          return colourOf(s);
                                                        },
                                                        {1, 1, 1, 1},
                                                        false},
                                           MaterialCase{"DoorPinkWithTheFirstFacesNormal",
                                                        [] {
                                                          door d;
                                                          d.drawDoor(3, 3);
                                                          return colourOf(d);
                                                        },
                                                        {1, 0.5f, 1, 1},
                                                        true},
                                           MaterialCase{"OrbYellow",
                                                        [] {
                                                          orb o;
                                                          o.drawOrb(3, 3);
                                                          return colourOf(o);
                                                        },
                                                        {1, 1, 0, 1},
                                                        false},
                                           MaterialCase{"EmptyPedestalStillYellow",
                                                        [] {
                                                          ped p;
                                                          p.setOrbTaken();
                                                          p.makeRed();
                                                          p.drawPed(3, 3);
                                                          return colourOf(p);
                                                        },
                                                        {1, 1, 0, 1},
                                                        false},
                                           MaterialCase{"StartByColour",
                                                        [] {
                                                          start s;
                                                          s.drawStart(3, 3);
                                                          return colourOf(s);
                                                        },
                                                        {},
                                                        false},
                                           MaterialCase{"TeleporterByColour",
                                                        [] {
                                                          teleporter t;
                                                          t.drawTeleporter(3, 3);
                                                          return colourOf(t);
                                                        },
                                                        {},
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Orbs and pedestals stand still; teleporters turn a degree a frame, seen or not.
TEST_F(Reduced, OnlyTeleportersSpin) {
  // The orb at (2, 1) builds a pedestal as well, so two pedestals exist. build's own display
  // counts as a frame, which makes four frames in all and a teleporter angle of 4.
  build("X.........\n..........\n.OT.......\n.P........\n");
  for (int frame = 0; frame < 3; ++frame) display();
  EXPECT_EQ(orbVector[0].getSpinAngle(), 0.0f);
  EXPECT_EQ(pedVector[0].getSpinAngle(), 0.0f);
  EXPECT_EQ(pedVector[1].getSpinAngle(), 0.0f);
  EXPECT_EQ(teleporterVector[0].getSpinAngle(), 4.0f);
}

// ---- Render state ----

double farPlane() {
  // For a perspective matrix (column-major), m[10] = −(f+n)/(f−n) and m[14] = −2fn/(f−n), so m[10]
  // + 1 = −2n/(f−n) and the quotient is f, the far plane.
  double m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  return m[14] / (m[10] + 1.0);
}

// The same state is checked twice, once straight after SetUp before any frame and once after a
// frame, so display must neither set it up late nor change it.
TEST_F(Reduced, FogLightAndFarPlaneAreSetOnceForTheWholeRun) {
  const auto checkState = [] {
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glVector(GL_FOG_START, 1)[0], 10.0f);
    EXPECT_EQ(glVector(GL_FOG_END, 1)[0], 110.0f);
    EXPECT_NEAR(farPlane(), 110.0, 1e-3);
    // The light's position is kept in eye space: at the eye, as given under the identity.
    float light[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    EXPECT_EQ(std::vector<float>(light, light + 4), (std::vector<float>{0, 0, 0, 1}));
  };
  checkState();

  build("X...\n....\n");
  // The view loads its own identity: neither a stray model-view matrix nor the projection
  // being selected shows in the next frame.
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(50.0f, 0.0f, 0.0f);
  glMatrixMode(GL_PROJECTION);
  // display runs with a stray translation on the model-view matrix and with the projection matrix
  // selected.
  display();
  checkState();

  float shown[16], expected[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, shown);
  // The expected matrix is rebuilt from the camera's eye and look-at with z as up, and every
  // element must match the frame's model-view matrix.
  glLoadIdentity();
  gluLookAt(camera.getEyesX(), camera.getEyesY(), camera.getEyesZ(), camera.getLookAtX(), camera.getLookAtY(),
            camera.getLookAtZ(), 0, 0, 1);
  glGetFloatv(GL_MODELVIEW_MATRIX, expected);
  for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(shown[k], expected[k]) << "element " << k;
}

// ---- The built program ----

struct ProgramRun {
  // Bytes the program wrote to stdout.
  std::string output;
  // Stays −1 unless the program exited normally, so a failed pipe or a death by signal also leave
  // −1.
  int exitCode = -1;
  // Set when the deadline passed and the program had to be killed.
  bool stillRunning = false;
};

// Starts the workstation program in `dir` and waits up to `wait` for it to end; one still
// running then is stopped.
ProgramRun runProgramIn(const fs::path& dir, std::chrono::milliseconds wait) {
  // If pipe fails, the run returns with no output, −1 and stillRunning false.
  ProgramRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  const pid_t pid = fork();
  // In the child, stdout goes to the pipe's write end; 127 is the status when either chdir or exec
  // fails.
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (chdir(dir.c_str()) == 0) execl(VELLOMAR_REDUCED_PATH, VELLOMAR_REDUCED_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Closing the parent's write end lets the reads below see end-of-file once the child is gone.
  close(out[1]);
  int status = 0;
  pid_t ended = 0;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Polls every 20 ms, so the wait can overshoot the deadline by about one interval.
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (ended == 0) {
    run.stillRunning = true;
    // SIGKILL cannot be caught, and the waitpid that follows reaps the child so no zombie is left.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  }
  char buffer[512];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  return run;
}

// Unlike Reduced, there is no window and no change of directory, and each test gets a fresh
// scratch folder. dir is declared after scratch, so it is initialized from a ScratchDir that
// already exists.
class ReducedProgram : public ::testing::Test {
 protected:
  ScratchDir scratch{"vellomar-reduced"};
  const fs::path dir = scratch.path();
};

// The scratch folder starts empty, so the program has no maze to open.
TEST_F(ReducedProgram, WithoutAMazeSaysSoAndEnds) {
  const ProgramRun run = runProgramIn(dir, std::chrono::seconds(20));
  EXPECT_FALSE(run.stillRunning);
  EXPECT_EQ(run.output, "Couldn't open file\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST_F(ReducedProgram, PlaysItsOwnDataWithoutABirdModel) {
  // The relative "reduced" resolves against the run directory, and its files are copied into the
  // scratch folder.
  fs::copy("reduced", dir);
  ASSERT_FALSE(fs::exists(dir / "flutter.txt"));
  const ProgramRun run = runProgramIn(dir, std::chrono::seconds(3));
  // Here success means the program is still running after 3 seconds with nothing written to
  // stdout; it is then killed.
  EXPECT_TRUE(run.stillRunning) << "ended with status " << run.exitCode << ": " << run.output;
  EXPECT_EQ(run.output, "");
}

}  // namespace
