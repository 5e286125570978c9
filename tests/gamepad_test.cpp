// A gamepad presses the game's own keys: each button and stick direction its key, forward and
// the turns repeating while held as a held key does, the toggles and End once a press.
#include "game/gamepad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Gamepad, EachButtonAndStickDirectionPressesItsKey) {
  struct Case {
    const char* name;
    PadState pad;
    std::string keys;
  };
  const std::vector<Case> cases = {
      {"A steps forward", {kPadA, 0, 0}, "i"},
      {"stick up steps forward", {0, 0, -1000}, "i"},
      {"stick left turns left", {0, -700, 0}, "j"},
      {"stick right turns right", {0, 700, 0}, "l"},
      {"left shoulder turns left", {kPadLeftShoulder, 0, 0}, "j"},
      {"right shoulder turns right", {kPadRightShoulder, 0, 0}, "l"},
      {"Y map", {kPadY, 0, 0}, "m"},
      {"X fog", {kPadX, 0, 0}, "f"},
      {"B textures", {kPadB, 0, 0}, "t"},
      {"Start ends", {kPadStart, 0, 0}, "\x1b"},
      {"stick down and Back press nothing", {1u << 6, 0, 1000}, ""},
      {"a stick at rest presses nothing", {0, 400, -450}, ""},
      {"walking and turning together", {kPadA | kPadRightShoulder, 0, 0}, "il"},
  };
  for (const Case& c : cases) {
    GamepadKeys pad;
    EXPECT_EQ(pad.poll({}, 0), "") << c.name;
    EXPECT_EQ(pad.poll(c.pad, 10), c.keys) << c.name;
    // Held, and not yet due to repeat: nothing more.
    EXPECT_EQ(pad.poll(c.pad, 20), "") << c.name;
  }
}

// Polled every 10 ms for two seconds with A and Y held: i at once, then after 500 ms 30 a
// second; m only once. Let go and pressed again, i comes at once.
TEST(Gamepad, HeldMovesRepeatLikeAHeldKeyAndTogglesDoNot) {
  GamepadKeys pad;
  std::vector<int> forwardAt;
  int maps = 0;
  for (int t = 0; t <= 2000; t += 10) {
    for (const char key : pad.poll({kPadA | kPadY, 0, 0}, t)) {
      if (key == 'i') forwardAt.push_back(t);
      if (key == 'm') ++maps;
    }
  }
  EXPECT_EQ(maps, 1);
  ASSERT_GE(forwardAt.size(), 3u);
  EXPECT_EQ(forwardAt[0], 0);
  EXPECT_EQ(forwardAt[1], 500);
  EXPECT_EQ(forwardAt[2], 540);  // due at 533.3, polled at 540
  // 1 press + repeats due at 500 + k * 33.3 up to 2000 ms: 46.
  EXPECT_EQ(forwardAt.size(), 1u + 46u);
  EXPECT_EQ(pad.poll({}, 2010), "");
  EXPECT_EQ(pad.poll({kPadA, 0, 0}, 2020), "i");
}

// A pushed stick stays pushed down to 35 % of its travel, so a thumb near the line does not
// stutter; below that it is let go and the next push presses again.
TEST(Gamepad, StickHoldsUntilClearlyLetGo) {
  GamepadKeys pad;
  EXPECT_EQ(pad.poll({0, 600, 0}, 0), "l");
  EXPECT_EQ(pad.poll({0, 400, 0}, 10), "");
  EXPECT_EQ(pad.poll({0, 600, 0}, 20), "");
  EXPECT_EQ(pad.poll({0, 300, 0}, 30), "");
  EXPECT_EQ(pad.poll({0, 600, 0}, 40), "l");
}

}  // namespace
