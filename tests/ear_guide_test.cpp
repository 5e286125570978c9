// The sound guide (play by ear): what it says is ahead, a blocked step, where the sources are,
// what happened; and that it only listens: a game goes the same with the guide on.
#include "game/ear_guide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main.h"
#include "game/state_line.h"
#include "support/gl_window.h"

namespace {

class EarGuideTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureGlWindow();
    resetGame();
  }
  void TearDown() override { resetGame(); }

  static void build(const std::vector<std::string>& maze) { buildMazeWithoutOttos(maze); }
  // Presses `key`, runs a tick with the guide around it, and returns what the guide said.
  GuideOutput press(char key) {
    if (key) keyboard(static_cast<unsigned char>(key), 0, 0);
    guide.beforeTick();
    runTick();
    return guide.afterTick();
  }
  static std::vector<GuideSound> ofKind(const GuideOutput& out, GuideSoundKind kind) {
    std::vector<GuideSound> found;
    for (const GuideSound& s : out.sounds)
      if (s.kind == kind) found.push_back(s);
    return found;
  }
  EarGuide guide;
};

// The start X faces up the room (heading 0 looks to smaller rows).
const std::vector<std::string> kHall = {
    "###########",  //
    "#.........#",  //
    "#.........#",  //
    "#.........#",  //
    "#....X....#",  //
    "#.........#",  //
    "###########",
};

TEST_F(EarGuideTest, AheadCountsTheFreeCellsAlongTheHeading) {
  build(kHall);
  struct Case {
    const char* name;
    int leftTurns;  // 2.5 degrees each
    int freeCells;
  } cases[] = {
      {"up the room", 0, 3},
      {"left along the row", 36, 4},
      {"down", 72, 1},
      {"right", 108, 4},
      {"up and to the left, a diagonal", 162, 3},
  };
  int turned = 0;
  for (const Case& c : cases) {
    GuideOutput out;
    for (; turned < c.leftTurns; ++turned) out = press('j');
    if (c.leftTurns == 0) out = press('j'), out = press('l');
    const auto ahead = ofKind(out, GuideSoundKind::Ahead);
    ASSERT_EQ(ahead.size(), 1u) << c.name;
    EXPECT_EQ(ahead[0].freeCells, c.freeCells) << c.name;
    EXPECT_EQ(freeCellsAhead(), c.freeCells) << c.name;
  }
  // A tick with nothing asked says nothing of what is ahead.
  EXPECT_TRUE(ofKind(press(0), GuideSoundKind::Ahead).empty());
}

TEST_F(EarGuideTest, ABlockedStepBumpsAndAFreeOneTellsWhatIsAhead) {
  build({"#####", "#...#", "#.X.#", "#####"});
  GuideOutput out = press('i');
  EXPECT_TRUE(ofKind(out, GuideSoundKind::Bump).empty());
  ASSERT_EQ(ofKind(out, GuideSoundKind::Ahead).size(), 1u);
  int bumps = 0;
  for (int i = 0; i < 12; ++i) bumps += static_cast<int>(ofKind(press('i'), GuideSoundKind::Bump).size());
  EXPECT_GT(bumps, 0) << "walking into the wall ahead bumps";
}

// Pulses: the nearest untaken orb at the start of each second, the moving ottos a third of a
// second later, the nearest teleporter at two thirds; each from its bearing and distance.
TEST_F(EarGuideTest, SourcesPulseFromTheirBearingAndDistance) {
  build({
      "###########",  //
      "#O........#",  //
      "#.........#",  //
      "#....X...3#",  //
      "#.........#",  //
      "#....O....#",  //
      "###########",
  });
  std::vector<GuideSound> heard;
  for (int t = 0; t < kGuidePulseTicks; ++t)
    for (const GuideSound& s : press(0).sounds) heard.push_back(s);
  // Ottos far off in the void still move and sound; the nearest orb is two rows behind.
  ASSERT_EQ(heard.size(), 1u + 3u + 1u);
  EXPECT_EQ(heard[0].kind, GuideSoundKind::Orb);
  EXPECT_NEAR(std::abs(heard[0].bearing), 180.0f, 0.01f);
  EXPECT_NEAR(heard[0].distance, 2.0f, 0.01f);
  EXPECT_EQ(heard[1].kind, GuideSoundKind::Otto);
  EXPECT_EQ(heard[4].kind, GuideSoundKind::Teleporter);
  EXPECT_NEAR(heard[4].bearing, -90.0f, 0.01f) << "the teleporter is to the right";
  EXPECT_NEAR(heard[4].distance, 4.0f, 0.01f);
  // A frozen otto is quiet.
  for (int i = 0; i < 3; ++i) ottos[i].freeze();
  for (int t = 0; t < kGuidePulseTicks; ++t) EXPECT_TRUE(ofKind(press(0), GuideSoundKind::Otto).empty());
  // Once the near orb is taken, the far one sounds: up and to the left.
  for (orb& o : orbVector)
    if (o.getPositionX() == 5) o.setOrbTaken();
  std::vector<GuideSound> orbs;
  for (int t = 0; t < kGuidePulseTicks; ++t)
    for (const GuideSound& s : ofKind(press(0), GuideSoundKind::Orb)) orbs.push_back(s);
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_GT(orbs[0].bearing, 0.0f);
  EXPECT_LT(orbs[0].bearing, 90.0f);
}

TEST_F(EarGuideTest, SaysInWordsWhatHappened) {
  build({"#####", "#2O.#", "#...#", "#.X.#", "#...#", "#.1.#", "#####"});
  std::vector<std::string> news;
  for (int i = 0; i < 20; ++i)
    for (const std::string& line : press('i').news) news.push_back(line);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0], "orb taken, 1 of 1");
  // Turned round and walked down into the 1, which sends the player to the 2.
  for (int i = 0; i < 72; ++i) press('j');
  news.clear();
  for (int i = 0; i < 40 && news.empty(); ++i) news = press('i').news;
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0], "teleported to 2");
}

// The guide reads the game and changes nothing: the same keys give the same state, tick by
// tick, with the guide on as without it.
TEST_F(EarGuideTest, TheGameGoesTheSameWithTheGuideOn) {
  const std::string keys = "iiiijjjjjjjjjjjjjjjiiiiiiiiiiiilllllliiiiiiiiiiiiiiiiiii";
  std::vector<std::string> lines[2];
  for (const bool withGuide : {false, true}) {
    resetGame();
    seedGameRandom(7);
    build(kHall);
    for (int i = 0; i < 3; ++i) ottos[i].placeAt(2 + i, 2 + 2 * i);
    for (int t = 0; t < 600; ++t) {
      if (t % 7 == 0) keyboard(static_cast<unsigned char>(keys[(t / 7) % keys.size()]), 0, 0);
      if (withGuide) guide.beforeTick();
      runTick();
      if (withGuide) guide.afterTick();
      lines[withGuide].push_back(gameStateLine());
    }
  }
  EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
