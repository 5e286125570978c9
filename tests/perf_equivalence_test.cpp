// Later frames draw only what the view can show: cells outside the view and cells hidden
// behind walls are left out. These tests hold that to what matters: the picture is the same
// pixel for pixel as when the whole grid is drawn, and the elements end up in the same state.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/frame_state.h"
#include "game/main.h"
#include "game/pacing.h"
#include "game/visibility.h"
#include "models/model.h"
#include "support/gl_window.h"

namespace {

using Frame = std::vector<unsigned char>;
using Rows = std::vector<std::string>;

Rows generatedMaze(int size, int seed, const std::string& kind = "labyrinth") {
  const std::string command =
      std::string(MAZEGEN_PATH) + " " + std::to_string(size) + " " + std::to_string(seed) + " " + kind;
  FILE* pipe = popen(command.c_str(), "r");
  Rows rows;
  if (!pipe) return rows;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  return rows;
}

// The player on a cell centre, turned left `turns` times, then `steps` units along the heading.
struct Viewpoint {
  int row, col, turns, steps;
  bool fog, textures, map;
};

std::string nameOf(const Viewpoint& v) {
  return "at-" + std::to_string(v.row) + "-" + std::to_string(v.col) + "-turns-" + std::to_string(v.turns) + "-steps-" +
         std::to_string(v.steps) + (v.fog ? "-fog" : "") + (v.textures ? "-textures" : "") + (v.map ? "-map" : "");
}

void standAt(const Viewpoint& v) {
  camera.initialize(v.row, v.col);
  for (int k = 0; k < v.turns; ++k) camera.turnLeft();
  for (int k = 0; k < v.steps; ++k) camera.moveForward();
  lightPosition[0] = camera.getEyesX();
  lightPosition[1] = camera.getEyesY();
  lightPosition[2] = camera.getEyesZ();
  lightPosition[3] = 1.0f;
  fogOn = v.fog, texturesOn = v.textures, mapView = v.map;
}

// Everything the frames may change or the build may set, list by list, in list order.
using State = std::vector<std::vector<float>>;
State stateOfElements() {
  State state;
  for (const wall& w : wallVector)
    state.push_back({0, float(w.getPositionX()), float(w.getPositionY()), w.getLeftEdge(), w.getTopEdge()});
  for (const door& d : doorVector) state.push_back({1, float(d.getPositionX()), float(d.getPositionY()), d.getAngle()});
  for (const orb& o : orbVector)
    state.push_back({2, float(o.getPositionX()), float(o.getPositionY()), o.getSpinAngle(), float(o.getOrbTaken())});
  for (const ped& p : pedVector)
    state.push_back({3, float(p.getPositionX()), float(p.getPositionY()), p.getSpinAngle(), p.getColor()[0]});
  for (const teleporter& t : teleporterVector)
    state.push_back({4, float(t.getPositionX()), float(t.getPositionY()), t.getSpinAngle()});
  for (const space& s : spaceVector) state.push_back({5, float(s.getPositionX()), float(s.getPositionY())});
  for (const start& s : startVector) state.push_back({6, float(s.getPositionX()), float(s.getPositionY())});
  for (const freezer& f : freezerVector) state.push_back({7, float(f.getPositionX()), float(f.getPositionY())});
  for (const flutter& f : flutters)
    state.push_back({8, float(f.getPositionX()), float(f.getPositionY()), float(f.getFlightX()), float(f.getFlightY()),
                     f.getHeight()});
  state.push_back({9, camera.getEyesX(), camera.getEyesY(), camera.getAngle()});
  return state;
}

int distinctColours(const Frame& frame) {
  std::set<int> colours;
  for (size_t i = 0; i + 2 < frame.size(); i += 3) colours.insert(frame[i] << 16 | frame[i + 1] << 8 | frame[i + 2]);
  return static_cast<int>(colours.size());
}

int differingPixels(const Frame& a, const Frame& b) {
  int count = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3) count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return count;
}

class Equivalence : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
  }
  void TearDown() override { setFrameShortcuts({}); }

  // Draws a frame from `v` with the `shortcuts` and without any, from the same element state,
  // and compares them.
  void expectSamePicture(const Viewpoint& v, FrameShortcuts shortcuts = {}) {
    standAt(v);
    // The map pointer is lit with the light of the frame before; let that frame be this view's.
    display();
    const auto teleporters = teleporterVector;
    const auto orbs = orbVector;
    const auto peds = pedVector;
    setFrameShortcuts(shortcuts);
    display();
    const Frame culled = readFrame();
    teleporterVector = teleporters, orbVector = orbs, pedVector = peds;
    setFrameShortcuts(kNoFrameShortcuts);
    display();
    const Frame whole = readFrame();
    setFrameShortcuts({});
    const int differing = differingPixels(culled, whole);
    EXPECT_EQ(differing, 0) << nameOf(v);
    if (differing) {
      saveFrame(culled, nameOf(v) + "-culled");
      saveFrame(whole, nameOf(v) + "-whole");
    }
  }

  // Builds `rows` once culled and once whole, the first frame seen from the start cell with
  // the toggles of `from`; the first frames and the lists must agree.
  void expectSameBuild(const Rows& rows, Viewpoint from = {}) {
    for (size_t r = 0; r < rows.size(); ++r)
      if (const size_t c = rows[r].find('X'); c != std::string::npos) from.row = int(r), from.col = int(c);
    Frame frames[2];
    State states[2];
    for (int culled = 0; culled < 2; ++culled) {
      resetGame();
      loadMaze(rows);
      seedGameRandom(5);  // the ottos land where they did in the other build
      setFrameShortcuts(culled ? FrameShortcuts{} : kNoFrameShortcuts);
      standAt(from);
      display();
      frames[culled] = readFrame();
      states[culled] = stateOfElements();
    }
    setFrameShortcuts({});
    EXPECT_GT(distinctColours(frames[1]), 8) << "the first frame shows little to compare";
    const int differing = differingPixels(frames[0], frames[1]);
    EXPECT_EQ(differing, 0) << "first frame";
    if (differing) {
      saveFrame(frames[1], "first-frame-culled");
      saveFrame(frames[0], "first-frame-whole");
    }
    EXPECT_EQ(states[0], states[1]) << "lists after the first frame";
  }
};

Rows shippedMaze() {
  std::ifstream in("maze.txt");
  Rows rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

TEST_F(Equivalence, ShippedMazeLooksTheSameCulled) {
  const Rows rows = shippedMaze();
  expectSameBuild(rows);
  const Viewpoint viewpoints[] = {
      {11, 11, 0, 0, false, false, false},       // the start, up a corridor
      {11, 11, 0, 0, true, true, true},          // map view
      {5, 30, 108, 0, false, true, false},       // across the big hall towards +y
      {22, 25, 36, 0, true, false, false},       // down the long corridor of row 22, fogged
      {34, 15, 18, 0, false, true, false},       // diagonally over the lower hall
      {1, 10, 15, 3, false, false, false},       // 0.12 from the wall of row 0, looking at it aslant
      {29, 19, 144 - 30, 0, true, true, false},  // from the door beside the void
  };
  for (const Viewpoint& v : viewpoints) expectSamePicture(v);
}

// Each shortcut alone, too: they are switched apart, and none may lean on another.
TEST_F(Equivalence, EachShortcutAloneLooksTheSame) {
  expectSameBuild(shippedMaze());
  FrameShortcuts alone[] = {kNoFrameShortcuts, kNoFrameShortcuts, kNoFrameShortcuts, kNoFrameShortcuts,
                            kNoFrameShortcuts};
  alone[0].cullCells = alone[1].compiledFaces = alone[2].sharedRunState = alone[3].compiledSolids = true;
  alone[4].recordedFrame = alone[4].recordEveryFrame = true;
  const Viewpoint viewpoints[] = {
      {11, 11, 0, 0, false, true, false},
      {5, 30, 108, 0, true, true, false},
      {34, 15, 18, 0, false, false, true},
  };
  for (const FrameShortcuts& shortcuts : alone)
    for (const Viewpoint& v : viewpoints) {
      SCOPED_TRACE(std::string("culling ") + (shortcuts.cullCells ? "on" : "off") + ", compiled faces " +
                   (shortcuts.compiledFaces ? "on" : "off") + ", shared runs " +
                   (shortcuts.sharedRunState ? "on" : "off") + ", compiled solids " +
                   (shortcuts.compiledSolids ? "on" : "off") + ", recorded " +
                   (shortcuts.recordedFrame ? "on" : "off"));
      expectSamePicture(v, shortcuts);
    }
}

// A frame of the whole grid, recorded, needs more lists than are kept: it is sent in parts as it
// is recorded, in the same order.
TEST_F(Equivalence, ARecordedFrameOfTheWholeGridLooksTheSame) {
  const Rows rows = generatedMaze(100, 4);
  ASSERT_EQ(rows.size(), 100u);
  expectSameBuild(rows);
  FrameShortcuts recordedAlone = kNoFrameShortcuts;
  recordedAlone.recordedFrame = recordedAlone.recordEveryFrame = true;
  expectSamePicture({1, 1, 100, 0, false, true, true}, recordedAlone);
}

TEST_F(Equivalence, GeneratedMazeLooksTheSameCulled) {
  const Rows rows = generatedMaze(60, 7);
  ASSERT_EQ(rows.size(), 60u);
  expectSameBuild(rows);
  // Floor cells spread over the maze, each looked from in another direction.
  std::vector<Viewpoint> viewpoints;
  for (int k = 0, row = 3; row < 60 && viewpoints.size() < 8; row += 7)
    for (int col = 1; col < 59; ++col)
      if (rows[row][col] == '.') {
        viewpoints.push_back({row, col, (k * 23) % 144, 0, k % 2 == 1, k % 3 == 0, k == 5});
        ++k;
        break;
      }
  for (const Viewpoint& v : viewpoints) expectSamePicture(v);
}

// Frames from many places, some showing an element and some not: the spin of every element,
// the lists and the birds come out as when every frame draws everything.
TEST_F(Equivalence, ElementsKeepTheirStateCulled) {
  const Rows rows = generatedMaze(60, 3);
  ASSERT_EQ(rows.size(), 60u);
  State states[2];
  int shown = 0, leftOut = 0;
  for (int culled = 0; culled < 2; ++culled) {
    resetGame();
    loadMaze(rows);
    setFrameShortcuts(culled ? FrameShortcuts{} : kNoFrameShortcuts);
    display();
    // From the cells of some orbs, each looking another way.
    const std::vector<orb> orbs = orbVector;
    for (size_t k = 0; k < orbs.size() && k < 12; ++k) {
      standAt({orbs[k].getPositionX(), orbs[k].getPositionY(), int(k * 37) % 144, 0, k % 2 == 0, false, k % 5 == 4});
      if (culled) {
        const FrameView view = FrameView::current(largestLoadedRadius());
        for (const orb& o : orbVector) (view.shows(o.getPositionX(), o.getPositionY()) ? shown : leftOut)++;
      }
      display();
      display();
    }
    states[culled] = stateOfElements();
  }
  EXPECT_GT(shown, 0);
  EXPECT_GT(leftOut, 0);
  EXPECT_EQ(states[0], states[1]);
}

// The world after some play: birds flown along their paths and bobbing, some orbs and
// freezers taken, the ottos moved off their cells.
void playABit(int seed) {
  for (int i = 0; i < 3; ++i)
    if (flutters[i].isPerched())
      for (int k = 0; k < 10 * (i + 1) + seed % 7; ++k) flutters[i].fly();
  for (size_t k = seed % 2; k < orbVector.size(); k += 3) orbVector[k].setOrbTaken();
  for (size_t k = 0; k < freezerVector.size(); k += 2) freezerVector[k].setFreezerTaken();
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3 + i + seed % 5; ++k) ottos[i].moveOtto();
}

// `count` viewpoints on floor cells picked with `seed`, each turned any way and stepped off the
// cell centre (never into a wall), going through every fog, texture and map setting in turn.
std::vector<Viewpoint> randomViewpoints(const Rows& rows, int count, unsigned seed) {
  std::vector<std::pair<int, int>> floor;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] != '#' && rows[r][c] != ' ') floor.push_back({int(r), int(c)});
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::vector<Viewpoint> points;
  while (points.size() < size_t(count) && !floor.empty()) {
    const auto [row, col] = floor[next() % floor.size()];
    const int k = int(points.size());
    Viewpoint v{row, col, int(next() % 144), int(next() % 3), (k & 1) != 0, (k & 2) != 0, (k & 4) != 0};
    viewer probe;
    probe.initialize(row, col);
    for (int t = 0; t < v.turns; ++t) probe.turnLeft();
    for (int t = 0; t < v.steps; ++t) probe.moveForward();
    const char c = cellAt(int(std::floor(probe.getEyesX() / 5)), int(std::floor(probe.getEyesY() / 5)));
    if (c != '#' && c != ' ') points.push_back(v);
  }
  return points;
}

// Model files that reach beyond what the shipped ones do, in a scratch copy of the data.
class SpoiledModels {
 public:
  explicit SpoiledModels(const std::map<std::string, std::string>& files) : data_(std::filesystem::current_path()) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("vellomar-spoiled-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(data_))
      if (entry.is_regular_file() && !files.count(entry.path().filename().string()))
        fs::create_symlink(entry.path(), dir_ / entry.path().filename());
    for (const auto& [name, text] : files) std::ofstream(dir_ / name) << text;
    fs::current_path(dir_);
    forgetLoadedModels();
  }
  ~SpoiledModels() {
    std::filesystem::current_path(data_);
    forgetLoadedModels();
    resetGame();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path data_, dir_;
};

// A closed box model, faces anticlockwise seen from outside, with whole-number normals.
std::string boxModel(double x0, double x1, double y0, double y1, double z0, double z1, const char* colour) {
  std::ostringstream m;
  m << "6\n" << colour << "\n";
  auto face = [&](const char* normal, std::initializer_list<std::array<double, 3>> corners) {
    m << "4\n" << normal << "\n";
    for (const auto& p : corners) m << p[0] << " " << p[1] << " " << p[2] << "\n";
  };
  face("1 0 0", {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}});
  face("0 1 0", {{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}});
  face("-1 0 0", {{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}});
  face("0 -1 0", {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});
  face("0 0 1", {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});
  face("0 0 -1", {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}});
  return m.str();
}

// The optimised frame against the straightforward one from many places, after some play, in
// every setting: on the shipped maze, a labyrinth, a field of scattered walls, fields full of
// orbs, of freezers and of teleporters, and with models
// that reach into the neighbouring cells and below the floor.
TEST_F(Equivalence, RandomViewsLookTheSameAfterPlay) {
  struct Case {
    const char* name;
    Rows rows;
    std::map<std::string, std::string> models;
  };
  const std::string wallBelowFloor = boxModel(-2.5, 2.5, -2.5, 2.5, -3, 10, "0.25 0.5 0.2");
  const std::string wallIntoNeighbours = boxModel(-3.5, 3.5, -3.5, 3.5, -1, 10, "0.25 0.5 0.2");
  const std::string bigOrb = boxModel(-4, 4, -4, 4, -3, 3, "1 1 0");
  const Case cases[] = {
      {"shipped", shippedMaze(), {}},
      {"labyrinth", generatedMaze(60, 11), {}},
      {"scattered walls", generatedMaze(40, 2, "walls"), {}},
      {"walls below the floor, a big orb", shippedMaze(), {{"wall.txt", wallBelowFloor}, {"orb.txt", bigOrb}}},
      {"walls into their neighbours", generatedMaze(60, 11), {{"wall.txt", wallIntoNeighbours}, {"orb.txt", bigOrb}}},
      // Open fields where most cells hold an element: every view is full of them.
      {"field of orbs", generatedMaze(40, 3, "orbs"), {}},
      {"field of freezers", generatedMaze(40, 3, "freezers"), {}},
      {"field of teleporters", generatedMaze(40, 3, "teleporters"), {}},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.rows.size(), 20u);
    std::optional<SpoiledModels> spoiled;
    if (!c.models.empty()) spoiled.emplace(c.models);
    expectSameBuild(c.rows, {0, 0, 0, 0, seed % 2 == 0, true, false});
    playABit(int(seed));
    // Every other frame recorded whatever it costs; the others recorded as the game would.
    bool recordEvery = false;
    for (const Viewpoint& v : randomViewpoints(c.rows, 48, seed++)) {
      FrameShortcuts shortcuts;
      shortcuts.recordEveryFrame = recordEvery = !recordEvery;
      expectSamePicture(v, shortcuts);
    }
  }
}

// A tick for the test below: it turns the player, takes every orb and moves the ottos, and counts.
int worldChanges = 0;
void changeTheWorld(int) {
  ++worldChanges;
  camera.turnLeft();
  for (orb& o : orbVector) o.setOrbTaken();
  for (otto& o : ottos) o.moveOtto();
  armTick(changeTheWorld);
}
void noTick(int) {}

// A frame of the game loop is recorded whole before it is sent, and a tick that falls due while
// it is sent runs then: the picture is the world as the frame began, however the tick changes it.
TEST_F(Equivalence, TicksWhileAFrameIsSentLeaveItsPictureAlone) {
  const Rows rows = generatedMaze(40, 3, "orbs");
  loadMaze(rows);
  display();
  // The view that shows the most of the field.
  FrameShortcuts direct;
  direct.recordedFrame = false;
  setFrameShortcuts(direct);
  Viewpoint v{};
  int most = 0;
  for (Viewpoint candidate : randomViewpoints(rows, 8, 9)) {
    candidate.fog = candidate.textures = true, candidate.map = false;
    standAt(candidate);
    display();
    if (const int colours = distinctColours(readFrame()); colours > most) most = colours, v = candidate;
  }
  standAt(v);
  display();
  const auto orbs = orbVector;
  const auto peds = pedVector;
  const viewer eye = camera;
  display();
  const Frame expected = readFrame();
  FrameShortcuts recorded;
  recorded.recordEveryFrame = true;
  setFrameShortcuts(recorded);
  orbVector = orbs, pedVector = peds;
  worldChanges = 0;
  armTick(changeTheWorld);
  // Long enough for the tick to be due and for the pacing to draw a frame at once.
  usleep(30'000);
  idleFrame();
  armTick(noTick);  // the armed timer may still fire in a later test
  ASSERT_GT(worldChanges, 0) << "the due tick waited for the frame to end";
  EXPECT_NE(camera.getAngle(), eye.getAngle());
  const int differing = differingPixels(readFrame(), expected);
  EXPECT_EQ(differing, 0);
  if (differing) saveFrame(readFrame(), "ticked-while-sent");
}

// A wall block across the view hides the room behind it; a cell seen past its end stays.
const Rows kWallAcrossTheView = {
    "#########", "#.......#", "#.......#", "#.......#", "####....#", "#.......#", "#.......#", "#.X.....#", "#########",
};

TEST_F(Equivalence, WallsHideTheCellsBehindThem) {
  loadMaze(kWallAcrossTheView);
  display();
  display();
  struct Case {
    bool map;
    int row, col;
    bool shows;
  } cases[] = {
      {false, 1, 2, false}, {false, 2, 2, false}, {false, 1, 5, true}, {true, 3, 2, true},  // from above nothing hides
  };
  for (const Case& c : cases) {
    mapView = c.map;
    const FrameView view = FrameView::current(largestLoadedRadius());
    EXPECT_EQ(view.shows(c.row, c.col), c.shows) << c.row << "," << c.col << (c.map ? " from above" : "");
  }
}

// A wall lower than the eye hides nothing.
TEST_F(Equivalence, LowWallsHideNothing) {
  namespace fs = std::filesystem;
  const fs::path data = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("vellomar-low-walls-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file() && entry.path().filename() != "wall.txt")
      fs::create_symlink(entry.path(), dir / entry.path().filename());
  std::ofstream(dir / "wall.txt") << "5\n0.25 0.5 0.2\n"
                                     "4\n1 0 0\n2.5 -2.5 0\n2.5 2.5 0\n2.5 2.5 4\n2.5 -2.5 4\n"
                                     "4\n0 1 0\n2.5 2.5 0\n-2.5 2.5 0\n-2.5 2.5 4\n2.5 2.5 4\n"
                                     "4\n-1 0 0\n-2.5 2.5 0\n-2.5 -2.5 0\n-2.5 -2.5 4\n-2.5 2.5 4\n"
                                     "4\n0 -1 0\n-2.5 -2.5 0\n2.5 -2.5 0\n2.5 -2.5 4\n-2.5 -2.5 4\n"
                                     "4\n0 0 1\n-2.5 -2.5 4\n2.5 -2.5 4\n2.5 2.5 4\n-2.5 2.5 4\n";
  fs::current_path(dir);
  forgetLoadedModels();
  resetGame();
  loadMaze(kWallAcrossTheView);
  display();
  display();
  const bool shows = FrameView::current(largestLoadedRadius()).shows(1, 2);
  fs::current_path(data);
  forgetLoadedModels();
  resetGame();
  fs::remove_all(dir);
  EXPECT_TRUE(shows);
}

}  // namespace
