// What the first frame builds from a maze, and how later frames keep the elements going.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/frame_state.h"
#include "game/main.h"
#include "support/gl_window.h"

namespace {

using Cell = std::pair<int, int>;

class Scene : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
    setFrameShortcuts({});
  }
  void TearDown() override { setFrameShortcuts({}); }
};

template <class List>
std::vector<Cell> cellsOf(const List& list) {
  std::vector<Cell> cells;
  for (const auto& element : list) cells.emplace_back(element.getPositionX(), element.getPositionY());
  return cells;
}

// The cells of the loaded maze holding any of `chars`, row by row.
std::vector<Cell> cellsHolding(const std::string& chars) {
  std::vector<Cell> cells;
  for (int row = 0; row < kMazeSize; ++row)
    for (int col = 0; col < kMazeSize; ++col)
      if (theMaze[row][col] != ' ' && chars.find(theMaze[row][col]) != std::string::npos) cells.emplace_back(row, col);
  return cells;
}

// A walled room with every kind of cell: an unlisted 'Q' and an 'F' off the birds' perches
// among them. The door has no blank diagonal neighbour and open sides, so it stays unturned.
TEST_F(Scene, FirstFrameFillsEachListRowByRow) {
  loadMaze({"#######", "#X.O.1#", "#2.D.Z#", "#P.FQ.#", "#######"});
  display();

  EXPECT_EQ(cellsOf(wallVector), cellsHolding("#"));
  // Every drawn cell gets its floor tile: not '#', not blank, not the unlisted 'Q'.
  EXPECT_EQ(cellsOf(spaceVector), cellsHolding(".0123456789DFOPXZ"));
  EXPECT_EQ(cellsOf(startVector), (std::vector<Cell>{{1, 1}}));
  EXPECT_EQ(cellsOf(orbVector), (std::vector<Cell>{{1, 3}}));
  EXPECT_EQ(cellsOf(pedVector), (std::vector<Cell>{{1, 3}, {3, 1}}));
  EXPECT_EQ(cellsOf(teleporterVector), (std::vector<Cell>{{1, 5}, {2, 1}}));
  EXPECT_EQ(cellsOf(doorVector), (std::vector<Cell>{{2, 3}}));
  EXPECT_EQ(cellsOf(freezerVector), (std::vector<Cell>{{2, 5}}));
  EXPECT_EQ(wallVector.size(), 20u) << "the door gets no wall of its own";

  ASSERT_EQ(teleporterVector.size(), 2u);
  EXPECT_EQ(teleporterVector[0].getDigit(), '1');
  EXPECT_EQ(teleporterVector[1].getDigit(), '2');
  EXPECT_EQ(doorVector[0].getAngle(), 0.0f);
  ASSERT_EQ(pedVector.size(), 2u);
  EXPECT_EQ(pedVector[0].getOrbTaken(), 0) << "the pedestal under an orb carries it";
  EXPECT_EQ(pedVector[1].getOrbTaken(), 1) << "a 'P' pedestal is empty from the start";
  for (const flutter& bird : flutters) EXPECT_FALSE(bird.isPerched());
  EXPECT_FLOAT_EQ(camera.getEyesX(), 7.5f);
  EXPECT_FLOAT_EQ(camera.getEyesY(), 7.5f);

  // Later frames neither add nor move anything.
  display();
  EXPECT_EQ(cellsOf(wallVector), cellsHolding("#"));
  EXPECT_EQ(cellsOf(spaceVector), cellsHolding(".0123456789DFOPXZ"));
}

TEST_F(Scene, LaterStartCellPlacesTheViewerAndBothMarkersStay) {
  loadMaze({"#####", "#X..#", "#..X#", "#####"});
  display();
  EXPECT_EQ(cellsOf(startVector), (std::vector<Cell>{{1, 1}, {2, 3}}));
  EXPECT_FLOAT_EQ(camera.getEyesX(), 12.5f);
  EXPECT_FLOAT_EQ(camera.getEyesY(), 17.5f);
  display();
  EXPECT_FLOAT_EQ(camera.getEyesX(), 12.5f) << "later frames do not place the viewer again";
}

// The material the frame set last: the maze below ends with the 'P' cell, so it is the
// pedestal's.
std::vector<float> lastDiffuse() {
  float rgba[4];
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

TEST_F(Scene, EmptyPedestalShowsItsFileColourOnceThenRed) {
  const ped fresh;
  const float* fileColour = fresh.getColor();
  ASSERT_NE(std::vector<float>(fileColour, fileColour + 3), (std::vector<float>{1, 0, 0}));
  loadMaze({"#####", "#X.P#", "#####"});
  setFrameShortcuts({.cullCells = false});  // the first frame is drawn from the unplaced viewer, which shows nothing

  display();
  EXPECT_EQ(lastDiffuse(), (std::vector<float>{fileColour[0], fileColour[1], fileColour[2], 1}));
  display();
  EXPECT_EQ(lastDiffuse(), (std::vector<float>{1, 0, 0, 1}));
}

struct DoorCase {
  const char* name;
  std::vector<std::string> maze;
  Cell door;
  float angle;
  bool doorWall;
};
// Test listings show the case's name, not its bytes.
void PrintTo(const DoorCase& c, std::ostream* out) { *out << c.name; }

class DoorPlacement : public Scene, public testing::WithParamInterface<DoorCase> {};

TEST_P(DoorPlacement, TurnsAndWallsTheDoorByItsNeighbours) {
  const DoorCase& c = GetParam();
  loadMaze(c.maze);
  const size_t hashWalls = cellsHolding("#").size();
  display();

  ASSERT_EQ(cellsOf(doorVector), std::vector<Cell>{c.door});
  EXPECT_EQ(doorVector[0].getAngle(), c.angle);
  ASSERT_EQ(wallVector.size(), hashWalls + (c.doorWall ? 1 : 0));
  if (!c.doorWall) return;
  // The door wall comes after every '#' wall, even those of later rows.
  const wall& w = wallVector.back();
  EXPECT_EQ(Cell(w.getPositionX(), w.getPositionY()), c.door);
  const float row = static_cast<float>(c.door.first), col = static_cast<float>(c.door.second);
  EXPECT_EQ(w.getLeftEdge(), 5 * row);
  EXPECT_EQ(w.getRightEdge(), 5 * row + 5);
  EXPECT_EQ(w.getBottomEdge(), 5 * col);
  EXPECT_EQ(w.getTopEdge(), 5 * col + 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoorPlacement,
                         testing::Values(DoorCase{"WallsAtTheSidesTurnIt", {"#.#", "#D#", "#.#"}, {1, 1}, 90, false},
                                         DoorCase{"WallsAboveAndBelowLeaveIt", {"###", ".D.", "###"}, {1, 1}, 0, false},
                                         DoorCase{
                                             "BlankDiagonalTurnsAndWallsIt", {"#. ", ".D.", "#.#"}, {1, 1}, 90, true},
                                         // Row -1 lies outside the grid and reads as blank.
                                         DoorCase{"OnTheGridBorder", {"#D#", "#.#"}, {0, 1}, 90, true}),
                         [](const testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

// Teleporters turn 1 degree and orbs and pedestals 1.5 degrees per frame, whether the frame
// shows them or not: the far group lies 190 units behind the viewer.
TEST_F(Scene, SpinFollowsFrameCountSeenOrNot) {
  std::vector<std::string> rows(41);
  rows[0] = "1.O.P";
  rows[2] = ".....";
  rows[3] = "..X..";
  rows[40] = "3.O.P";
  loadMaze(rows);
  display();

  const FrameView firstPerson = FrameView::current(5.0f);
  ASSERT_TRUE(firstPerson.shows(0, 0));
  ASSERT_FALSE(firstPerson.shows(40, 0));

  // Each later frame with another view: plain, fog, map, textures, and back.
  const int views[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0}};
  int k = 0;
  for (const auto& v : views) {
    fogOn = v[0], mapView = v[1], texturesOn = v[2];
    display();
    ++k;
    for (const teleporter& t : teleporterVector)
      EXPECT_EQ(t.getSpinAngle(), k + 1.0f) << "teleporter in row " << t.getPositionX() << " after " << k;
    for (const orb& o : orbVector)
      EXPECT_EQ(o.getSpinAngle(), 1.5f * (k + 1)) << "orb in row " << o.getPositionX() << " after " << k;
    for (const ped& p : pedVector)
      EXPECT_EQ(p.getSpinAngle(), 1.5f * (k + 1)) << "pedestal in row " << p.getPositionX() << " after " << k;
  }
  EXPECT_EQ(teleporterVector.size(), 2u);
  EXPECT_EQ(orbVector.size(), 2u);
  EXPECT_EQ(pedVector.size(), 4u);
}

}  // namespace
