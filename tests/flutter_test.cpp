// The birds: their flight paths, the hop counter they share, the bob, the range test of the
// tick, and where a bird is drawn once it has left its perch.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/frame_state.h"
#include "game/main.h"
#include "media/sound.h"
#include "support/gl_window.h"

namespace {
struct Cell {
  int row, col;
  bool operator==(const Cell&) const = default;
};

void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.row << ", " << c.col << ")"; }

Cell flightCell(int bird) { return {flutters[bird].getFlightX(), flutters[bird].getFlightY()}; }

class FlutterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGame();
    setCueListener([this](const char* name) { cues.emplace_back(name); });
  }
  void TearDown() override { resetGame(); }

  // Bird i on its perch, as the first frame leaves it.
  static void perch(int i) {
    flutters[i].placeFlutter(perchCells[i][0], perchCells[i][1], i);
    flutters[i].setPerched();
  }

  std::vector<std::string> cues;
};

TEST_F(FlutterTest, EachBirdFliesItsPathAndChirpsAtEveryHop) {
  struct Tour {
    int bird;
    std::vector<Cell> hops;  // the cell after each hop, in order, back to the perch
  };
  const Tour tours[] = {
      {0,
       {{14, 23},
        {14, 24},
        {14, 26},
        {13, 27},
        {13, 28},
        {13, 29},
        {13, 30},
        {13, 31},
        {14, 32},
        {14, 33},
        {14, 34},
        {14, 35},
        {13, 35},
        {14, 22},
        {14, 23}}},
      {1, {{18, 14}, {19, 14}, {20, 14}, {20, 13}, {20, 12}, {20, 11}, {20, 10}, {20, 9}, {17, 14}}},
      {2, {{18, 30}, {19, 30}, {19, 31}, {19, 32}, {19, 33}, {19, 34}, {19, 35}, {17, 30}}},
  };
  for (const Tour& tour : tours) {
    SCOPED_TRACE("bird " + std::to_string(tour.bird));
    resetGame();
    setCueListener([this](const char* name) { cues.emplace_back(name); });
    cues.clear();
    perch(tour.bird);
    Cell at{perchCells[tour.bird][0], perchCells[tour.bird][1]};
    for (size_t hop = 0; hop < tour.hops.size(); ++hop) {
      for (int step = 1; step < 10; ++step) flyFlutter(tour.bird);
      ASSERT_EQ(flightCell(tour.bird), at) << "moved before its tenth step, hop " << hop;
      flyFlutter(tour.bird);
      at = tour.hops[hop];
      ASSERT_EQ(flightCell(tour.bird), at) << "hop " << hop;
      ASSERT_EQ(cues, std::vector<std::string>(hop + 1, "bluejay2.au"));
    }
    // Drawing is tied to the perch, whichever cell the bird is in.
    EXPECT_EQ(flutters[tour.bird].getPositionX(), perchCells[tour.bird][0]);
    EXPECT_EQ(flutters[tour.bird].getPositionY(), perchCells[tour.bird][1]);
  }
}

TEST_F(FlutterTest, ThreeBirdsInRangeShareOneHopCounter) {
  for (int i = 0; i < 3; ++i) perch(i);
  std::vector<std::pair<int, int>> hops;  // (tick, bird)
  for (int tick = 1; tick <= 20; ++tick)
    for (int i = 0; i < 3; ++i) {
      const Cell before = flightCell(i);
      flyFlutter(i);
      if (flightCell(i) != before) hops.emplace_back(tick, i);
    }
  const std::vector<std::pair<int, int>> expected = {{4, 0}, {7, 1}, {10, 2}, {14, 0}, {17, 1}, {20, 2}};
  EXPECT_EQ(hops, expected);
  EXPECT_EQ(cues.size(), expected.size());
}

TEST_F(FlutterTest, BobTurnsPastEachLimitAndRepeatsEvery34Steps) {
  perch(1);
  std::vector<float> heights;
  for (int step = 0; step < 3 * 34; ++step) {
    flyFlutter(1);
    heights.push_back(flutters[1].getHeight());
  }
  const float start[] = {3.6f, 3.7f, 3.8f, 3.9f, 4.0f, 4.1f, 4.0f, 3.9f};
  for (size_t n = 0; n < std::size(start); ++n) EXPECT_NEAR(heights[n], start[n], 1e-4) << "step " << n + 1;
  EXPECT_NEAR(*std::min_element(heights.begin(), heights.end()), 2.4f, 1e-4);
  EXPECT_NEAR(*std::max_element(heights.begin(), heights.end()), 4.1f, 1e-4);
  for (size_t n = 34; n < heights.size(); ++n) ASSERT_EQ(heights[n], heights[n - 34]) << "step " << n + 1;
}

// The tick lets a bird fly while the eye is within 10 units of the centre of the cell the bird
// is in now; otherwise the bird keeps cell, height, direction and the shared count.
TEST_F(FlutterTest, TickFliesOnlyBirdsInRangeOfTheirFlightCell) {
  loadMaze({});
  for (int i = 0; i < 3; ++i) {
    ottos[i].placeAt(100 + i, 100);
    ottos[i].freeze();
  }
  perch(1);
  camera.initialize(17, 14);
  for (int tick = 0; tick < 13; ++tick) runTick();
  ASSERT_EQ(flightCell(1), (Cell{18, 14}));

  struct State {
    Cell cell;
    float height;
    int rising, ticks;
    bool operator==(const State&) const = default;
  };
  auto state = [] { return State{flightCell(1), flutters[1].getHeight(), flutters[1].isRising(), flutterTicks}; };
  const State held = state();
  const size_t cuesBefore = cues.size();

  // Far off; 11.2 units from the flight cell; 10 from the perch but 15 from the flight cell.
  for (const Cell eye : {Cell{40, 40}, Cell{20, 15}, Cell{15, 14}}) {
    camera.initialize(eye.row, eye.col);
    for (int tick = 0; tick < 30; ++tick) runTick();
    EXPECT_EQ(state(), held) << "eye at cell (" << eye.row << ", " << eye.col << ")";
  }
  EXPECT_EQ(cues.size(), cuesBefore);

  // Exactly 10 units from the flight cell's centre (and 15 from the perch): it flies on.
  camera.initialize(20, 14);
  runTick();
  EXPECT_EQ(flutterTicks, held.ticks + 1);
  EXPECT_NEAR(flutters[1].getHeight(), held.height + (held.rising ? 0.1f : -0.1f), 1e-4);
}

// Fixture for the drawing check: an overhead orthographic view of world x 80..100 (across the
// window) and y 60..80 (up the window), unlit, so a bird shows as a white disc.
class FlutterDrawingTest : public FlutterTest {
 protected:
  void SetUp() override {
    FlutterTest::SetUp();
    ensureGlWindow();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(80, 100, 60, 80, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  }
  void TearDown() override {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    FlutterTest::TearDown();
  }

  // Draws the 'F' cell (row, col) alone and tells which of the cells in `probes` show a bird.
  std::vector<bool> drawCell(int row, int col, const std::vector<Cell>& probes, const char* name) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ::drawFlutter(row, col);
    const auto frame = readFrame();
    std::vector<bool> shown;
    for (const Cell& c : probes) {
      // The cell centre in window pixels, y from the top.
      const int x = static_cast<int>((c.row * 5 + 2.5 - 80) / 20 * 500);
      const int y = 500 - static_cast<int>((c.col * 5 + 2.5 - 60) / 20 * 500);
      const Rgb p = pixelAt(frame, x, y);
      shown.push_back(p.r + p.g + p.b > 300);
    }
    if (HasFailure()) saveFrame(frame, name);
    return shown;
  }
};

TEST_F(FlutterDrawingTest, BirdIsDrawnAtItsFlightCellWhenItsPerchIsDrawn) {
  const Cell perchCell{17, 14}, nextCell{18, 14};
  const std::vector<Cell> probes = {perchCell, nextCell};
  // The first frame perches bird 1 on its cell; an 'F' elsewhere has no bird. (Without the
  // shortcuts, the build frame draws every cell whatever the camera sees.)
  setFrameShortcuts(kNoFrameShortcuts);
  {
    FrameState buildFrame(true);
    drawCell(5, 5, probes, "flutter-stray");
    EXPECT_FALSE(flutters[1].isPerched());
    EXPECT_EQ(drawCell(17, 14, probes, "flutter-build"), (std::vector<bool>{true, false}));
    EXPECT_TRUE(flutters[1].isPerched());
  }
  setFrameShortcuts({});

  for (int step = 0; step < 10; ++step) flyFlutter(1);
  EXPECT_EQ(drawCell(17, 14, probes, "flutter-hopped"), (std::vector<bool>{false, true}));
  // The cell it flew to does not draw it.
  EXPECT_EQ(drawCell(18, 14, probes, "flutter-other-cell"), (std::vector<bool>{false, false}));
}
}  // namespace
