// The GL 1.x layer that the browser build draws through, held to the system's fixed-function GL:
// the same game, played by the same script, shows the same frames (but for the counters' font,
// which is the layer's own) and passes through the same states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/data_scratch.h"
#include "support/files.h"
#include "web/frame_compare.h"

namespace fs = std::filesystem;

namespace {
// The shots the scenario takes, the least SSIM each must reach, and the largest share of pixels
// that may differ by more than a few levels (edges of faces and lines land a pixel apart).
constexpr double kLeastSimilarity = 0.99;
constexpr double kMostDiffering = 0.01;
const char* const kShots[] = {"start", "walked", "textures", "fog", "map", "orb"};

class GlLayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = new DataScratch(false);
    for (const char* build : {"fixed", "gl1"}) {
      const fs::path out = scratch->root() / build;
      fs::create_directories(out);
      const std::string player = build == std::string("fixed") ? FIXED_PLAYER : GL1_PLAYER;
      const std::string command = "cd '" + scratch->dir().string() + "' && '" + player + "' '" SCENARIO "' '" +
                                  out.string() + "' > '" + out.string() + "/log.txt' 2>&1";
      statuses[build == std::string("fixed") ? 0 : 1] = std::system(command.c_str());
    }
  }
  static void TearDownTestSuite() {
    delete scratch;
    scratch = nullptr;
  }
  static Image shot(const char* build, const char* name) {
    return readPpm((scratch->root() / build / (std::string(name) + ".ppm")).string());
  }
  static DataScratch* scratch;
  static int statuses[2];
};
DataScratch* GlLayerTest::scratch = nullptr;
int GlLayerTest::statuses[2] = {-1, -1};

TEST_F(GlLayerTest, EveryShotLooksLikeTheFixedFunctionFrame) {
  ASSERT_EQ(statuses[0], 0);
  ASSERT_EQ(statuses[1], 0) << slurp(scratch->root() / "gl1" / "log.txt");
  for (const char* name : kShots) {
    const Image fixed = shot("fixed", name), layer = shot("gl1", name);
    ASSERT_FALSE(fixed.rgb.empty()) << name;
    ASSERT_FALSE(layer.rgb.empty()) << name;
    const double similarity = ssim(fixed, layer, kCountersRect);
    const double differing = differingShare(fixed, layer, kCountersRect, 8);
    std::printf("%-9s SSIM %.4f, %.3f %% of pixels differ by more than 8 levels\n", name, similarity, 100 * differing);
    EXPECT_GE(similarity, kLeastSimilarity) << name;
    EXPECT_LE(differing, kMostDiffering) << name;
    if (similarity < kLeastSimilarity || differing > kMostDiffering)
      for (const char* build : {"fixed", "gl1"})
        fs::copy_file(scratch->root() / build / (std::string(name) + ".ppm"),
                      std::string("gl-layer-") + name + "-" + build + ".ppm", fs::copy_options::overwrite_existing);
    // The counters are there in both, in their green.
    EXPECT_GT(greenPixels(layer, kCountersRect), 50) << name;
    EXPECT_GT(greenPixels(fixed, kCountersRect), 50) << name;
  }
}

TEST_F(GlLayerTest, TheMeasureTellsDifferentFramesApart) {
  // Two shots a key apart (textures on) are far below the bar.
  EXPECT_LT(ssim(shot("fixed", "walked"), shot("fixed", "textures"), kCountersRect), 0.5);
  EXPECT_GT(differingShare(shot("fixed", "walked"), shot("fixed", "textures"), kCountersRect, 8), 0.5);
}

TEST_F(GlLayerTest, TheGameStatesAgreeTickByTick) {
  const std::string fixed = slurp(scratch->root() / "fixed" / "states.txt");
  const std::string layer = slurp(scratch->root() / "gl1" / "states.txt");
  ASSERT_FALSE(fixed.empty());
  EXPECT_EQ(fixed, layer);
  // The scenario takes an orb on the way.
  EXPECT_NE(fixed.rfind("orbs 1"), std::string::npos);
}
}  // namespace
