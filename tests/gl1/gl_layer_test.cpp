// The GL 1.x layer that the browser build draws through, held to the system's fixed-function GL:
// the same game, played by the same script, shows the same frames (but for the counters' font,
// which is the layer's own) and passes through the same states; the reduced build as well, whose
// start and teleporter models carry no normals. Small fixtures hold the layer's display lists and
// its errors for misuse to GL's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gl1/frame_compare.h"
#include "support/data_scratch.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {
// The least SSIM each shot must reach, and the largest share of pixels that may differ by more
// than a few levels (edges of faces and lines land a pixel apart).
constexpr double kLeastSimilarity = 0.99;
constexpr double kMostDiffering = 0.01;
constexpr Rect kNothingLeftOut{0, 0, 0, 0};

// Runs `program ARGS` in `dir`, its output in `log`; the exit status as std::system gives it.
int run(const fs::path& dir, const std::string& program, const std::string& args, const fs::path& log) {
  const std::string command =
      "cd '" + dir.string() + "' && '" + program + "' " + args + " > '" + log.string() + "' 2>&1";
  return std::system(command.c_str());
}

// One build of the game played by its script on both GLs, in a scratch copy of its data.
struct PlayedScenario {
  // `mazegenArgs`: play a maze that mazegen makes with them instead of the shipped one.
  PlayedScenario(bool reduced, const char* fixedPlayer, const char* gl1Player, const char* script,
                 const std::string& mazegenArgs = "")
      : scratch(reduced) {
    if (!mazegenArgs.empty())
      run(scratch.dir(), MAZEGEN_PATH, mazegenArgs + " > maze.txt; true", scratch.root() / "mazegen.txt");
    for (const char* gl : {"fixed", "gl1"}) {
      const fs::path out = scratch.root() / gl;
      fs::create_directories(out);
      const std::string player = gl == std::string("fixed") ? fixedPlayer : gl1Player;
      statuses[gl == std::string("fixed") ? 0 : 1] =
          run(scratch.dir(), player, "'" + std::string(script) + "' '" + out.string() + "'", out / "log.txt");
    }
  }
  Image shot(const char* gl, const std::string& name) const {
    return readPpm((scratch.root() / gl / (name + ".ppm")).string());
  }
  std::string read(const char* gl, const char* file) const { return slurp(scratch.root() / gl / file); }

  DataScratch scratch;
  int statuses[2] = {-1, -1};
};

// Every shot of the layer looks like the fixed-function one; a failing pair is kept as PPMs.
void expectShotsAlike(const PlayedScenario& played, std::initializer_list<const char*> shots, Rect leftOut,
                      const std::string& prefix) {
  ASSERT_EQ(played.statuses[0], 0) << played.read("fixed", "log.txt");
  ASSERT_EQ(played.statuses[1], 0) << played.read("gl1", "log.txt");
  for (const char* name : shots) {
    const Image fixed = played.shot("fixed", name), layer = played.shot("gl1", name);
    ASSERT_FALSE(fixed.rgb.empty()) << name;
    ASSERT_FALSE(layer.rgb.empty()) << name;
    const double similarity = ssim(fixed, layer, leftOut);
    const double differing = differingShare(fixed, layer, leftOut, 8);
    std::printf("%s%-9s SSIM %.4f, %.3f %% of pixels differ by more than 8 levels\n", prefix.c_str(), name, similarity,
                100 * differing);
    EXPECT_GE(similarity, kLeastSimilarity) << prefix << name;
    EXPECT_LE(differing, kMostDiffering) << prefix << name;
    if (similarity < kLeastSimilarity || differing > kMostDiffering)
      for (const char* gl : {"fixed", "gl1"})
        fs::copy_file(played.scratch.root() / gl / (std::string(name) + ".ppm"),
                      "gl-layer-" + prefix + name + "-" + gl + ".ppm", fs::copy_options::overwrite_existing);
  }
}

class GlLayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    full = std::make_unique<PlayedScenario>(false, FIXED_PLAYER, GL1_PLAYER, SCENARIO);
    reduced = std::make_unique<PlayedScenario>(true, REDUCED_FIXED_PLAYER, REDUCED_GL1_PLAYER, REDUCED_SCENARIO);
  }
  static void TearDownTestSuite() {
    full.reset();
    reduced.reset();
  }
  static std::unique_ptr<PlayedScenario> full, reduced;
};
std::unique_ptr<PlayedScenario> GlLayerTest::full, GlLayerTest::reduced;

TEST_F(GlLayerTest, EveryShotLooksLikeTheFixedFunctionFrame) {
  expectShotsAlike(*full, {"start", "walked", "textures", "fog", "map", "orb"}, kCountersRect, "");
  // The counters are there in both, in their green.
  for (const char* name : {"start", "orb"}) {
    EXPECT_GT(greenPixels(full->shot("gl1", name), kCountersRect), 50) << name;
    EXPECT_GT(greenPixels(full->shot("fixed", name), kCountersRect), 50) << name;
  }
}

TEST_F(GlLayerTest, TheReducedBuildLooksLikeItsFixedFunctionFrames) {
  expectShotsAlike(*reduced, {"start", "teleporters", "back"}, kNothingLeftOut, "reduced-");
}

// Open fields full of freezers (wire domes clipped at their height, solid rings), of orbs and of
// teleporters: the layer merges their lines, triangles, clipped and unclipped parts into few
// draws, plain and with textures and fog (each drawn by a program of its own).
TEST_F(GlLayerTest, FieldsFullOfElementsLookLikeTheFixedFunctionFrames) {
  for (const char* kind : {"freezers", "orbs", "teleporters"}) {
    const PlayedScenario field(false, FIXED_PLAYER, GL1_PLAYER, FIELD_SCENARIO, std::string("40 3 ") + kind);
    expectShotsAlike(field, {"field", "turned", "fogged"}, kCountersRect, std::string(kind) + "-");
  }
}

TEST_F(GlLayerTest, TheMeasureTellsDifferentFramesApart) {
  // Two shots a key apart (textures on) are far below the bar.
  EXPECT_LT(ssim(full->shot("fixed", "walked"), full->shot("fixed", "textures"), kCountersRect), 0.5);
  EXPECT_GT(differingShare(full->shot("fixed", "walked"), full->shot("fixed", "textures"), kCountersRect, 8), 0.5);
}

TEST_F(GlLayerTest, TheGameStatesAgreeTickByTick) {
  for (const PlayedScenario* played : {full.get(), reduced.get()}) {
    const std::string fixed = played->read("fixed", "states.txt");
    ASSERT_FALSE(fixed.empty());
    EXPECT_EQ(fixed, played->read("gl1", "states.txt"));
  }
  // The full game's scenario takes an orb on the way.
  EXPECT_NE(full->read("fixed", "states.txt").rfind("orbs 1"), std::string::npos);
}

// The fixtures, run by each GL in a scratch folder: the status, and what they wrote and said.
struct FixtureRun {
  explicit FixtureRun(const char* program, const std::string& fixtures) : scratch(false) {
    status = run(scratch.dir(), program, "'" + scratch.root().string() + "' " + fixtures, scratch.root() / "log.txt");
  }
  Image shot(const std::string& name) const { return readPpm((scratch.root() / (name + ".ppm")).string()); }
  DataScratch scratch;
  int status;
};

// One fixture's shot from each GL.
struct BothShots {
  Image fixed, layer;
};

// Runs `fixture` under fixed-function GL and under the layer; a run that fails or writes no shot
// fails the test (call it through ASSERT_NO_FATAL_FAILURE).
void shootWithBoth(const std::string& fixture, BothShots& shots) {
  const FixtureRun fixed(FIXED_FIXTURES, fixture), layer(GL1_FIXTURES, fixture);
  ASSERT_EQ(fixed.status, 0) << slurp(fixed.scratch.root() / "log.txt");
  ASSERT_EQ(layer.status, 0) << slurp(layer.scratch.root() / "log.txt");
  shots = {fixed.shot(fixture), layer.shot(fixture)};
  ASSERT_FALSE(shots.fixed.rgb.empty() || shots.layer.rgb.empty()) << fixture;
}

// The mean colour of a square of the fixtures' 96 by 96 frame, around (x, y) from the top left.
std::array<int, 3> colourAt(const Image& image, int x, int y) {
  std::array<int, 3> sum{};
  for (int dy = -4; dy < 4; ++dy)
    for (int dx = -4; dx < 4; ++dx)
      for (int c = 0; c < 3; ++c) sum[c] += image.rgb[3 * ((y + dy) * image.width + x + dx) + c];
  for (int& c : sum) c /= 64;
  return sum;
}

TEST(GlLayerFixtures, DisplayListsTakeTheCallersNormalAndSetTheirColourFirst) {
  const FixtureRun fixed(FIXED_FIXTURES, "list-normals list-colours"), layer(GL1_FIXTURES, "list-normals list-colours");
  ASSERT_EQ(fixed.status, 0) << slurp(fixed.scratch.root() / "log.txt");
  ASSERT_EQ(layer.status, 0) << slurp(layer.scratch.root() / "log.txt");
  // Top left, top right and bottom squares of each fixture, as fixed-function GL draws them.
  const int where[3][2] = {{24, 24}, {72, 24}, {48, 72}};
  struct Expected {
    const char* fixture;
    std::array<int, 3> colours[3];
  };
  const Expected expected[] = {
      // Lit by the normal current at the call, then by the list's, which stays current.
      {"list-normals", {{194, 71, 51}, {10, 10, 10}, {10, 10, 10}}},
      // In the colour current at the call, then in the list's, which stays current.
      {"list-colours", {{0, 255, 0}, {255, 0, 0}, {255, 0, 0}}},
  };
  for (const Expected& e : expected) {
    const Image fixedShot = fixed.shot(e.fixture), layerShot = layer.shot(e.fixture);
    ASSERT_FALSE(fixedShot.rgb.empty() || layerShot.rgb.empty()) << e.fixture;
    for (int k = 0; k < 3; ++k)
      for (const Image* shot : {&fixedShot, &layerShot}) {
        const std::array<int, 3> got = colourAt(*shot, where[k][0], where[k][1]);
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(got[c], e.colours[k][c], 3)
              << e.fixture << " square " << k << (shot == &fixedShot ? " fixed" : " layer");
      }
    EXPECT_LE(differingShare(fixedShot, layerShot, kNothingLeftOut, 8), kMostDiffering) << e.fixture;
  }
}

// The freezers' dome and ring come from lists: a GLUT solid compiled into one is kept, not drawn.
TEST(GlLayerFixtures, DisplayListsKeepGlutSolids) {
  BothShots shots;
  ASSERT_NO_FATAL_FAILURE(shootWithBoth("list-solids", shots));
  const Image &fixedShot = shots.fixed, &layerShot = shots.layer;
  // On each torus' ring (0.18 right of its centre), and in the middle where it was compiled.
  const struct {
    int x, y;
    std::array<int, 3> colour;
  } probes[] = {{33, 24, {255, 255, 0}}, {81, 24, {255, 255, 0}}, {57, 48, {0, 0, 0}}};
  for (const auto& p : probes)
    for (const Image* shot : {&fixedShot, &layerShot}) {
      const int i = 3 * (p.y * shot->width + p.x);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shot->rgb[i + c], p.colour[c], 3)
            << p.x << "," << p.y << (shot == &fixedShot ? " fixed" : " layer");
    }
  EXPECT_LE(differingShare(fixedShot, layerShot, kNothingLeftOut, 8), kMostDiffering);
}

// What lies wholly below the clip plane leaves no pixel; lines crossing it still draw their part
// above it, and a line lying in it is drawn, as GL keeps what is on the plane. Drawn directly on
// the left and from a list kept whole on the right.
TEST(GlLayerFixtures, TheClipPlaneKeepsWhatIsOnItOrAbove) {
  BothShots shots;
  ASSERT_NO_FATAL_FAILURE(shootWithBoth("clip-sides", shots));
  const Image &fixedShot = shots.fixed, &layerShot = shots.layer;
  // The plane is the boundary of rows 59 and 60; the upright lines stand at columns 10, 19, 29
  // and 38 of each half.
  const struct {
    const char* what;
    Rect area;
    bool drawn;
  } areas[] = {
      {"the crossing lines above the plane", {0, 8, 48, 56}, true},
      {"the line in the plane", {11, 56, 18, 64}, true},
      {"below the plane", {0, 64, 48, 96}, false},
  };
  for (const int half : {0, 48})
    for (const auto& a : areas)
      for (const Image* shot : {&fixedShot, &layerShot}) {
        const Rect area{a.area.left + half, a.area.top, a.area.right + half, a.area.bottom};
        EXPECT_EQ(greenPixels(*shot, area) > 0, a.drawn)
            << a.what << (half ? ", from the list" : ", drawn directly") << (shot == &fixedShot ? " fixed" : " layer");
      }
  EXPECT_LE(differingShare(fixedShot, layerShot, kNothingLeftOut, 8), kMostDiffering);
}

// Spheres from lists, near and far: the layer draws the far ones from coarser copies, which
// must look like the spheres themselves; every sphere shows, the farthest too.
TEST(GlLayerFixtures, FarListsLookLikeTheListsThemselves) {
  BothShots shots;
  ASSERT_NO_FATAL_FAILURE(shootWithBoth("far-solids", shots));
  const double similarity = ssim(shots.fixed, shots.layer, kNothingLeftOut);
  const double differing = differingShare(shots.fixed, shots.layer, kNothingLeftOut, 8);
  std::printf("far-solids SSIM %.4f, %.3f %% of pixels differ by more than 8 levels\n", similarity, 100 * differing);
  EXPECT_GE(similarity, kLeastSimilarity);
  EXPECT_LE(differing, kMostDiffering);
  // Around each sphere's centre: the wire row at the top, the solid one below.
  for (int i = 0; i < 5; ++i)
    for (const int y : {26, 70})
      for (const Image* shot : {&shots.fixed, &shots.layer}) {
        const int x = 48 + static_cast<int>((-0.72 + 0.36 * i) * 48);
        EXPECT_GT(greenPixels(*shot, {x - 3, y - 3, x + 4, y + 4}), 0)
            << "sphere " << i << (y < 48 ? " wire" : " solid") << (shot == &shots.fixed ? " fixed" : " layer");
      }
}

TEST(GlLayerFixtures, MisuseSetsGlsErrorAndIsReported) {
  const FixtureRun fixed(FIXED_FIXTURES, "errors"), layer(GL1_FIXTURES, "errors");
  ASSERT_EQ(fixed.status, 0) << slurp(fixed.scratch.root() / "log.txt");
  const std::string fixedErrors = slurp(fixed.scratch.root() / "errors.txt");
  const std::string layerErrors = slurp(layer.scratch.root() / "errors.txt");
  const std::string said = slurp(layer.scratch.root() / "log.txt");
  // GL_STACK_UNDERFLOW, as GL gives it.
  ASSERT_EQ(fixedErrors.substr(0, fixedErrors.find('\n')), "glPopMatrix-on-empty 1284");
#ifdef NDEBUG
  // A release build goes on as GL does, and says each kind of misuse once.
  ASSERT_EQ(layer.status, 0) << said;
  EXPECT_EQ(layerErrors, fixedErrors);
  const std::string line = "GL layer: glPopMatrix on an empty stack (said once)\n";
  ASSERT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
#else
  // A debug build stops at the first, saying what it was.
  EXPECT_NE(layer.status, 0);
  EXPECT_EQ(layerErrors, "");
  EXPECT_NE(said.find("GL layer: glPopMatrix on an empty stack\n"), std::string::npos) << said;
#endif
}
}  // namespace
