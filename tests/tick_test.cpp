// The keyboard only raises requests and flips toggles; the tick carries them out in a fixed
// order. Esc ends the real program.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/frame_state.h"
#include "game/main.h"
#include "game/pacing.h"
#include "support/case_names.h"
#include "support/gl_window.h"
#include "support/private_display.h"

namespace {

class Tick : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
  }
  void TearDown() override { resetGame(); }

  static void build(const std::vector<std::string>& maze) { buildMazeWithoutOttos(maze); }
};

const std::vector<std::string> kOpenRoom = {
    "#######", "#.....#", "#.....#", "#..X..#", "#.....#", "#######",
};

// Every key: the six letters in either case raise their request or flip their toggle, any
// other key (Esc aside) changes nothing.
TEST_F(Tick, KeyTableIgnoresCaseAndUnknownKeys) {
  build(kOpenRoom);
  const float eyeX = camera.getEyesX(), eyeY = camera.getEyesY();
  // The keys that do something, and what each raises or flips; every other key does nothing.
  const std::map<int, std::string> known = {{'i', "forward"}, {'I', "forward"}, {'j', "left"},     {'J', "left"},
                                            {'l', "right"},   {'L', "right"},   {'m', "map"},      {'M', "map"},
                                            {'f', "fog"},     {'F', "fog"},     {'t', "textures"}, {'T', "textures"}};
  for (int key = 0; key < 256; ++key) {
    if (key == 27) continue;
    flags[kForwardRequest] = flags[kLeftRequest] = flags[kRightRequest] = 0;
    fogOn = mapView = texturesOn = 0;
    keyboard(static_cast<unsigned char>(key), 0, 0);
    const auto found = known.find(key);
    const std::string does = found == known.end() ? "" : found->second;
    SCOPED_TRACE("key " + std::to_string(key));
    EXPECT_EQ(flags[kForwardRequest], int{does == "forward"});
    EXPECT_EQ(flags[kLeftRequest], int{does == "left"});
    EXPECT_EQ(flags[kRightRequest], int{does == "right"});
    EXPECT_EQ(mapView, int{does == "map"});
    EXPECT_EQ(fogOn, int{does == "fog"});
    EXPECT_EQ(texturesOn, int{does == "textures"});
  }
  keyboard('t', 0, 0);
  keyboard('T', 0, 0);
  EXPECT_EQ(texturesOn, 0) << "a toggle flips back on the second press";
  EXPECT_EQ(camera.getEyesX(), eyeX) << "keys never move the player themselves";
  EXPECT_EQ(camera.getEyesY(), eyeY);
}

struct TickCase {
  const char* name;
  const char* keys;  // pressed between two ticks
  float stepX;       // how far the eye moves along x
  float angle;
};

const TickCase kTickCases[] = {
    {"i and j step along the old heading, then turn left", "ij", -1, 2.5f},
    {"j and l turn left and drop the right turn", "jl", 0, 2.5f},
    {"l and j turn left as well", "lj", 0, 2.5f},
    {"i twice steps once", "ii", -1, 0},
    {"l twice turns right once", "LL", 0, -2.5f},
};

void PrintTo(const TickCase& c, std::ostream* out) { *out << c.name; }

class OneTick : public Tick, public testing::WithParamInterface<TickCase> {};

TEST_P(OneTick, StepsAtMostOnceThenTurnsAtMostOnce) {
  build(kOpenRoom);
  const float eyeX = camera.getEyesX(), eyeY = camera.getEyesY();
  for (const char* k = GetParam().keys; *k; ++k) keyboard(static_cast<unsigned char>(*k), 0, 0);
  runTick();
  // A step after the turn would have moved y by sin(2.5 degrees) as well.
  EXPECT_EQ(camera.getEyesX(), eyeX + GetParam().stepX);
  EXPECT_EQ(camera.getEyesY(), eyeY);
  EXPECT_EQ(camera.getAngle(), GetParam().angle);
  EXPECT_EQ(flags[kForwardRequest] | flags[kLeftRequest] | flags[kRightRequest], 0) << "every request is used up";
  runTick();
  EXPECT_EQ(camera.getEyesX(), eyeX + GetParam().stepX) << "nothing is left for the next tick";
  EXPECT_EQ(camera.getAngle(), GetParam().angle);
}

INSTANTIATE_TEST_SUITE_P(Keys, OneTick, testing::ValuesIn(kTickCases), ByCaseName());

// The light takes the eye before the tick's step, so it trails a step, and a teleport, by
// one tick.
TEST_F(Tick, LightTrailsTheEyeByOneTick) {
  build({"#####", "#.4.#", "#.3.#", "#.X.#", "#####"});
  for (int press = 0; press < 3; ++press) {
    const float before[4] = {camera.getEyesX(), camera.getEyesY(), camera.getEyesZ(), 1.0f};
    keyboard('i', 0, 0);
    runTick();
    SCOPED_TRACE("press " + std::to_string(press));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(lightPosition[k], before[k]);
  }
  ASSERT_EQ(camera.getEyesX(), 7.5f) << "the third press teleported";
  runTick();
  EXPECT_EQ(lightPosition[0], camera.getEyesX());
  EXPECT_EQ(lightPosition[1], camera.getEyesY());
}

// Bird 0 perches on (14, 22); it flies on in a tick when its cell centre is at most 10 away.
struct BirdCase {
  const char* name;
  int row, col;             // where the player starts
  int leftTurns;            // then turns
  int steps;                // and walks, without any rule applied
  float nearest, farthest;  // the distance this puts the bird at
  bool flies;
};

const BirdCase kBirdCases[] = {
    {"exactly 10 away flies", 12, 22, 0, 0, 10.0f, 10.0f, true},
    // Heading 180 degrees steps by (+0.9999987, -0.0015927): ten steps from (10, 22) end
    // about 10.00002 from the bird.
    {"just over 10 away waits", 10, 22, 72, 10, 10.000001f, 10.01f, false},
};

void PrintTo(const BirdCase& c, std::ostream* out) { *out << c.name; }

class BirdRange : public Tick, public testing::WithParamInterface<BirdCase> {};

TEST_P(BirdRange, BirdFliesOnlyWithinTenUnits) {
  const BirdCase& c = GetParam();
  std::vector<std::string> maze(15);
  maze[14] = std::string(22, ' ') + "F";
  build(maze);
  ASSERT_EQ(flutters[0].getFlightX(), 14);
  ASSERT_EQ(flutters[0].getFlightY(), 22);
  viewer v{};
  v.initialize(c.row, c.col);
  for (int k = 0; k < c.leftTurns; ++k) v.turnLeft();
  for (int k = 0; k < c.steps; ++k) v.moveForward();
  camera = v;
  ASSERT_GE(calculateDistance(14, 22), c.nearest);
  ASSERT_LE(calculateDistance(14, 22), c.farthest);
  const float height = flutters[0].getHeight();
  runTick();
  EXPECT_EQ(flutters[0].getHeight() != height, c.flies);
}

INSTANTIATE_TEST_SUITE_P(Distances, BirdRange, testing::ValuesIn(kBirdCases), ByCaseName());

// ---- Esc, on the real program ----

// A working directory holding the data files the game reads.
std::filesystem::path dataDirectoryCopy() {
  char pattern[] = "/tmp/vellomar-esc-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  return dir;
}

TEST(Esc, EndsTheGameWithStatus255) {
  const PrivateDisplay server;
  const std::string& display = server.name();
  ASSERT_FALSE(display.empty()) << "no virtual display";
  const std::filesystem::path dir = dataDirectoryCopy();
  const pid_t game = fork();
  if (game == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    if (chdir(dir.c_str()) == 0) execl(VELLOMAR_PATH, "vellomar", static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string xdotool = "DISPLAY=" + display + " xdotool ";
  const std::string press =
      xdotool + "search --name Vellomar windowfocus >/dev/null 2>&1 && " + xdotool + "key Escape >/dev/null 2>&1";
  int status = 0;
  pid_t ended = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (game > 0 && (ended = waitpid(game, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    if (std::system(press.c_str()) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (game > 0 && ended == 0) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
  }
  std::filesystem::remove_all(dir);
  ASSERT_GT(ended, 0) << "the game did not end on Esc";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
}

// A room full of orbs: a frame from its middle is sent in many lists.
std::vector<std::string> orbRoom() {
  std::vector<std::string> rows(31, "#" + std::string(29, 'O') + "#");
  rows.front() = rows.back() = std::string(31, '#');
  rows[15][15] = 'X';
  return rows;
}

// Each tick's time on freeglut's clock, and whether it ran inside a frame of the idle callback.
std::vector<int> tickTimes;
std::vector<bool> tickInFrame;
bool inIdle = false;
void timedTick(int) {
  tickTimes.push_back(glutGet(GLUT_ELAPSED_TIME));
  tickInFrame.push_back(inIdle);
  armTick(timedTick);
}
void noTick(int) {}

// A tick that falls due while a frame of the game loop is sent runs then, and the timer that was
// armed for it passes: no tick comes sooner than 5 ms after the one before, as the timer gives.
TEST_F(Tick, TicksRunWhileAFrameIsSentAndTheirTimersThenPass) {
  build(orbRoom());
  FrameShortcuts recorded;
  recorded.recordEveryFrame = true;
  setFrameShortcuts(recorded);
  tickTimes.clear(), tickInFrame.clear();
  armTick(timedTick);
  // Long enough for the tick to be due and for the pacing to draw a frame at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  inIdle = true;
  idleFrame();
  inIdle = false;
  setFrameShortcuts({});
  ASSERT_FALSE(tickTimes.empty()) << "the due tick waited for the frame to end";
  EXPECT_TRUE(tickInFrame.front());
  // freeglut's loop now meets the timer of that first tick, then those of the ticks after it
  // (the window needs a display callback for it).
  glutDisplayFunc([] {});
  const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (tickTimes.size() < 8 && std::chrono::steady_clock::now() < hang) {
    glutMainLoopEvent();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // A slow build (the sanitizers) may run more than eight ticks while the frame is sent.
  ASSERT_GE(tickTimes.size(), 8u);
  for (size_t i = 1; i < tickTimes.size(); ++i) EXPECT_GE(tickTimes[i] - tickTimes[i - 1], 5) << "tick " << i;
  armTick(noTick);  // the armed timer may still fire in a later test
}

}  // namespace
