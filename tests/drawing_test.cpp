// Pixel checks of whole frames. Each test keeps the frames it judged as PNGs beside the test
// log when it fails.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/frame_state.h"
#include "game/main.h"
#include "support/gl_window.h"

namespace {

using Frame = std::vector<unsigned char>;

// What every lit pixel gets besides its light: the default material ambient (0.2) times the
// default scene ambient (0.2), in 0..255.
constexpr double kSceneAmbient = 0.04 * 255;

class Drawing : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
    setFrameShortcuts({});
  }
  void TearDown() override {
    setFrameShortcuts({});
    if (HasFailure())
      for (const auto& [name, frame] : kept_) saveFrame(frame, testName() + "-" + name);
  }

  // Builds the scene of `rows` with a first frame, then puts the light at the eye as the
  // update tick does and sends the ottos far away so they stay out of every picture.
  void build(const std::vector<std::string>& rows) {
    loadMaze(rows);
    display();
    lightAtEye();
    for (otto& o : ottos) o.placeAt(450, 450);
  }

  // Draws a frame and keeps it under `name` for the failure report.
  Frame draw(const std::string& name) {
    display();
    kept_.emplace_back(name, readFrame());
    return kept_.back().second;
  }

  static void lightAtEye() {
    lightPosition[0] = camera.getEyesX();
    lightPosition[1] = camera.getEyesY();
    lightPosition[2] = camera.getEyesZ();
    lightPosition[3] = 1.0f;
  }

  static std::string testName() {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
  }

  std::vector<std::pair<std::string, Frame>> kept_;
};

// The window pixel (x from the left, y from the top) where a world point shows in the
// first-person view.
std::pair<int, int> onScreen(double x, double y, double z) {
  GLdouble model[16], projection[16], wx, wy, wz;
  GLint viewport[4];
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  camera.lookAt();
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glPopMatrix();
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
  return {static_cast<int>(wx), 499 - static_cast<int>(wy)};
}

bool isBlack(Rgb p) { return p.r + p.g + p.b == 0; }

int largestDifference(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A room three cells long: the viewer stands in the last row facing the wall of the first,
// whose face fills the middle of the frame 7.5 units ahead.
const std::vector<std::string> kFacingWall = {"###", "#.#", "#X#", "###"};

// The middle of the frame is lit wall in the wall's own colour: every channel is the same
// share of the material colour above the ambient.
TEST_F(Drawing, FacedWallShowsItsMaterialColour) {
  build(kFacingWall);
  const Rgb mid = pixelAt(draw("plain"), 250, 250);
  const wall fresh;
  const float* colour = fresh.getColor();
  const double lit = (mid.g - kSceneAmbient) / (255 * colour[1]);
  EXPECT_GT(lit, 0.5) << "the face toward the eye is lit";
  EXPECT_NEAR(mid.r, kSceneAmbient + lit * 255 * colour[0], 3);
  EXPECT_NEAR(mid.b, kSceneAmbient + lit * 255 * colour[2], 3);
}

// The texel of a raw RGB texture file at (s, t), filtered linearly and repeated as GL does.
Rgb texelAt(const char* file, int width, int height, double s, double t) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_GE(bytes.size(), static_cast<size_t>(width * height * 3)) << file;
  if (bytes.size() < static_cast<size_t>(width * height * 3)) return {0, 0, 0};
  const double u = s * width - 0.5, v = t * height - 0.5;
  const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
  const double fu = u - u0, fv = v - v0;
  double sum[3] = {0, 0, 0};
  for (int dv = 0; dv < 2; ++dv)
    for (int du = 0; du < 2; ++du) {
      const int x = ((u0 + du) % width + width) % width, y = ((v0 + dv) % height + height) % height;
      const double w = (du ? fu : 1 - fu) * (dv ? fv : 1 - fv);
      for (int k = 0; k < 3; ++k) sum[k] += w * bytes[(static_cast<size_t>(y) * width + x) * 3 + k];
    }
  return {static_cast<int>(std::lround(sum[0])), static_cast<int>(std::lround(sum[1])),
          static_cast<int>(std::lround(sum[2]))};
}

// With textures on, the faced wall shows its texture under a white material: the middle of
// the face (texture centre) is the texel there, shaded as the plain wall is. Off again, the
// very next frame is plain.
TEST_F(Drawing, TexturesReplaceTheMaterialAndGoAwayAgain) {
  build(kFacingWall);
  const Rgb plain = pixelAt(draw("plain"), 250, 250);
  texturesOn = 1;
  const Rgb textured = pixelAt(draw("textured"), 250, 250);
  texturesOn = 0;
  const Rgb plainAgain = pixelAt(draw("plain-again"), 250, 250);

  const wall fresh;
  const float* colour = fresh.getColor();
  const double lit = (plain.g - kSceneAmbient) / (255 * colour[1]);
  const double shade = std::min(1.0, lit + 0.04);  // white diffuse plus the ambient
  const Rgb texel = texelAt("wall-leaf2.raw", 128, 256, 0.5, 0.5);
  EXPECT_NEAR(textured.r, texel.r * shade, 8);
  EXPECT_NEAR(textured.g, texel.g * shade, 8);
  EXPECT_NEAR(textured.b, texel.b * shade, 8);
  EXPECT_GT(largestDifference(textured, plain), 20) << "the texture must show, not the material";
  EXPECT_LE(largestDifference(plainAgain, plain), 1);
}

// Seen from above, the middle of the frame is the player's red pointer. The pointer is drawn
// before the frame sets the light, so it is lit as the frame before left the light: one frame
// settles it.
TEST_F(Drawing, MapViewMarksThePlayerInRed) {
  build({"#####", "#...#", "#.X.#", "#...#", "#####"});
  mapView = 1;
  display();
  const Rgb mid = pixelAt(draw("map"), 250, 250);
  EXPECT_GT(mid.r, 100);
  EXPECT_NEAR(mid.g, kSceneAmbient, 2);
  EXPECT_NEAR(mid.b, kSceneAmbient, 2);
}

// A corridor 17 cells long: its end wall stands 82.5 units away, deep in the fog, while the
// floor at the bottom of the frame lies closer than where the fog starts.
TEST_F(Drawing, FogDarkensOnlyFarGeometry) {
  std::vector<std::string> rows = {"###"};
  for (int i = 0; i < 16; ++i) rows.push_back("#.#");
  rows.push_back("#X#");
  rows.push_back("###");
  build(rows);
  const Frame clear = draw("clear");
  fogOn = 1;
  const Frame fogged = draw("fogged");

  const Rgb farClear = pixelAt(clear, 250, 250), farFogged = pixelAt(fogged, 250, 250);
  ASSERT_GT(farClear.g, 60) << "the end wall is lit without fog";
  // Linear fog from 10 to 110 leaves (110 - 82.5) / 100 of the colour.
  EXPECT_NEAR(farFogged.r, farClear.r * 0.275, 4);
  EXPECT_NEAR(farFogged.g, farClear.g * 0.275, 4);
  EXPECT_NEAR(farFogged.b, farClear.b * 0.275, 4);
  EXPECT_LE(largestDifference(pixelAt(fogged, 250, 495), pixelAt(clear, 250, 495)), 1);
}

// A blank cell in the middle of a corridor is a hole in the floor; its neighbours have tiles.
TEST_F(Drawing, BlankCellHasNoFloorTile) {
  build({"###", "#.#", "# #", "#.#", "#.#", "#X#", "###"});
  const Frame frame = draw("hole");
  const double y = 7.5;  // the corridor's middle
  for (const auto& [row, blank] : {std::pair{1, false}, {2, true}, {3, false}}) {
    const auto [px, py] = onScreen(5.0 * row + 2.5, y, 0.0);
    EXPECT_EQ(isBlack(pixelAt(frame, px, py)), blank) << "row " << row << " at pixel " << px << "," << py;
  }
}

// Forgetting the loaded models forgets every display list made for them, the freezers' dome and
// ring as well, so that none is called again once the GL that held it has moved on.
TEST_F(Drawing, ForgettingModelsForgetsEveryCompiledList) {
  forgetLoadedModels();
  auto listsHeld = [] {
    std::vector<GLuint> held;
    for (GLuint name = 1; name < 4096; ++name)
      if (glIsList(name)) held.push_back(name);
    return held;
  };
  const std::vector<GLuint> before = listsHeld();
  freezer f;
  f.placeAt(1, 1);
  f.drawFreezer();
  std::vector<GLuint> made;
  for (GLuint name : listsHeld())
    if (std::find(before.begin(), before.end(), name) == before.end()) made.push_back(name);
  ASSERT_FALSE(made.empty());
  forgetLoadedModels();
  for (GLuint name : made) EXPECT_FALSE(glIsList(name)) << "list " << name;
}

// Drawing only what the view can show changes nothing in the picture: the shipped maze from
// several places and headings, in first person with and without fog, and from above.
TEST_F(Drawing, CullingKeepsThePicture) {
  readMaze();
  display();
  struct Viewpoint {
    int row, col, leftTurns, fog, map, textures;
  };
  const Viewpoint viewpoints[] = {
      {11, 11, 0, 0, 0, 0},   {11, 11, 0, 1, 0, 1}, {13, 25, 36, 0, 0, 0}, {20, 30, 72, 1, 0, 0}, {22, 2, 108, 0, 0, 1},
      {22, 10, 108, 1, 0, 0}, {5, 35, 18, 0, 0, 0}, {7, 43, 36, 0, 0, 0},  {22, 20, 0, 0, 1, 0},  {34, 20, 30, 1, 1, 1},
  };
  for (const Viewpoint& v : viewpoints) {
    camera.changeEyes(v.row, v.col);
    while (camera.getAngle() < 2.5f * v.leftTurns) camera.turnLeft();
    while (camera.getAngle() > 2.5f * v.leftTurns) camera.turnRight();
    lightAtEye();
    fogOn = v.fog, mapView = v.map, texturesOn = v.textures;
    const std::string name = "at-" + std::to_string(v.row) + "-" + std::to_string(v.col) + "-turn-" +
                             std::to_string(v.leftTurns) + (v.fog ? "-fog" : "") + (v.map ? "-map" : "");

    display();  // settles the light on the map pointer, which is drawn before the light is set
    // Both frames start from the same spin angles.
    const auto teleporters = teleporterVector;
    const auto orbs = orbVector;
    const auto peds = pedVector;
    setFrameShortcuts({});
    const Frame culled = draw(name + "-culled");
    teleporterVector = teleporters, orbVector = orbs, pedVector = peds;
    setFrameShortcuts(kNoFrameShortcuts);
    const Frame whole = draw(name + "-whole");

    int worst = 0, differing = 0;
    for (size_t i = 0; i < culled.size(); ++i) {
      const int d = std::abs(culled[i] - whole[i]);
      worst = std::max(worst, d);
      differing += d > 2;
    }
    EXPECT_LE(worst, 2) << name << ": " << differing << " channel values differ by more than 2";
    if (!HasFailure()) kept_.clear();
  }
}

}  // namespace
