// The two heads-up lines as they appear in a frame: green text in the upper right, over
// whatever the scene shows there.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/main.h"
#include "support/case_names.h"
#include "support/gl_window.h"

namespace {

// A text line lies 20 units ahead, where the window's half-width is 20 tan 30 = 11.547
// units: x = 1 falls on pixel column 272, x = 10 on 467; the baselines y = 9 and y = 7 on
// rows 55 and 98 from the top. Letters reach about 26 rows above the baseline and 7 below.
struct Box {
  int left, top, right, bottom;  // inclusive, window pixels from the top left
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Box kCounters{268, 25, 499, 110};
constexpr Box kOrbLabel{268, 25, 460, 64}, kOrbNumber{466, 25, 499, 64};
constexpr Box kOttoLabel{268, 68, 460, 108}, kOttoNumber{466, 68, 499, 108};

// The pixels of a frame in the text's colour, pure green at the given level.
std::vector<bool> textPixels(const std::vector<unsigned char>& frame, int green) {
  std::vector<bool> mask(500 * 500);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) {
      const Rgb p = pixelAt(frame, x, y);
      mask[y * 500 + x] = p.r == 0 && p.b == 0 && std::abs(p.g - green) <= 2;
    }
  return mask;
}

int countIn(const std::vector<bool>& mask, const Box& box) {
  int n = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) n += mask[y * 500 + x];
  return n;
}

std::vector<bool> within(const std::vector<bool>& mask, const Box& box) {
  std::vector<bool> part;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) part.push_back(mask[y * 500 + x]);
  return part;
}

// A corridor of floor ahead of the player: below the horizon the floor, above it the void.
const std::vector<std::string> kCorridor = {".", ".", ".", ".", ".", ".", ".", ".", "X"};
// A wall right ahead fills the window.
const std::vector<std::string> kWallAhead = {"#", "X"};

class Counters : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
  }
  void TearDown() override { resetGame(); }

  static std::vector<unsigned char> frameOf(const std::vector<std::string>& maze) {
    loadMaze(maze);
    display();
    display();
    return readFrame();
  }
};

TEST_F(Counters, AreGreenTextInTheUpperRightOnly) {
  const std::vector<unsigned char> frame = frameOf(kCorridor);
  const std::vector<bool> text = textPixels(frame, 255);
  for (const Box& part : {kOrbLabel, kOrbNumber, kOttoLabel, kOttoNumber})
    EXPECT_GT(countIn(text, part), 20) << saveFrame(frame, "counters");
  int outside = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) outside += text[y * 500 + x] && !kCounters.holds(x, y);
  EXPECT_EQ(outside, 0) << saveFrame(frame, "counters");
}

TEST_F(Counters, EachNumberFollowsItsOwnCount) {
  const std::vector<bool> zero = textPixels(frameOf(kCorridor), 255);
  for (int k = 0; k < 7; ++k) orbCounter.addOrb();
  display();
  const std::vector<bool> sevenOrbs = textPixels(readFrame(), 255);
  EXPECT_NE(within(sevenOrbs, kOrbNumber), within(zero, kOrbNumber));
  EXPECT_EQ(within(sevenOrbs, kOttoNumber), within(zero, kOttoNumber));
  EXPECT_EQ(within(sevenOrbs, kOrbLabel), within(zero, kOrbLabel));
  ottoCounter.addOtto();
  display();
  const std::vector<bool> oneOtto = textPixels(readFrame(), 255);
  EXPECT_NE(within(oneOtto, kOttoNumber), within(zero, kOttoNumber));
  EXPECT_EQ(within(oneOtto, kOrbNumber), within(sevenOrbs, kOrbNumber));
}

// The same text, pixel for pixel, whatever the frame draws beneath it; fog dims it like
// anything 20 units away (linear from 10 to 110: 0.9).
struct Condition {
  const char* name;
  const std::vector<std::string>* maze;
  int textures, map, fog;
  int green;
};

const Condition kConditions[] = {
    {"textured floor", &kCorridor, 1, 0, 0, 255},
    {"wall ahead", &kWallAhead, 0, 0, 0, 255},
    {"textured wall ahead", &kWallAhead, 1, 0, 0, 255},
    {"map view", &kCorridor, 0, 1, 0, 255},
    {"fog", &kCorridor, 0, 0, 1, 230},
};

void PrintTo(const Condition& c, std::ostream* out) { *out << c.name; }

class CountersUnder : public Counters, public testing::WithParamInterface<Condition> {};

TEST_P(CountersUnder, ShowTheSameText) {
  const std::vector<bool> plain = textPixels(frameOf(kCorridor), 255);
  resetGame();
  const Condition& c = GetParam();
  texturesOn = c.textures;
  mapView = c.map;
  fogOn = c.fog;
  const std::vector<unsigned char> frame = frameOf(*c.maze);
  EXPECT_EQ(within(textPixels(frame, c.green), kCounters), within(plain, kCounters))
      << saveFrame(frame, "counters_under");
}

INSTANTIATE_TEST_SUITE_P(Frames, CountersUnder, testing::ValuesIn(kConditions), ByCaseName());

// Drawing the counters leaves the next frame's state as the frame had it: depth test and
// lighting on, the current colour untouched.
TEST_F(Counters, LeaveTheGlStateAsFound) {
  loadMaze(kCorridor);
  display();
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  texturesOn = 1;
  display();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  float colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ((std::vector<float>(colour, colour + 4)), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

}  // namespace
