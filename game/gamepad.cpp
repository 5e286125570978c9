// What a gamepad's buttons and stick press on the keyboard.
#include "game/gamepad.h"

#include "game/keys.h"

namespace {

// A stick counts as pushed past 50 % of its travel, and as let go below 35 %, so a thumb
// resting near the line does not stutter.
constexpr int kPushed = 500;
constexpr int kLetGo = 350;

struct ControlMapping {
  unsigned char key;
  bool repeats;
};
// In the order of GamepadKeys::controls_.
constexpr ControlMapping kMappings[] = {
    {'i', true}, {'j', true}, {'l', true}, {'m', false}, {'f', false}, {'t', false}, {kEscKey, false},
};

bool axisHeld(int value, bool wasHeld) { return wasHeld ? value >= kLetGo : value > kPushed; }

}  // namespace

std::string GamepadKeys::poll(const PadState& pad, int nowMs) {
  const bool down[7] = {
      (pad.buttons & kPadA) != 0 || axisHeld(-pad.y, controls_[0].held),
      (pad.buttons & kPadLeftShoulder) != 0 || axisHeld(-pad.x, controls_[1].held),
      (pad.buttons & kPadRightShoulder) != 0 || axisHeld(pad.x, controls_[2].held),
      (pad.buttons & kPadY) != 0,
      (pad.buttons & kPadX) != 0,
      (pad.buttons & kPadB) != 0,
      (pad.buttons & kPadStart) != 0,
  };
  std::string keys;
  for (int i = 0; i < 7; ++i) {
    Control& control = controls_[i];
    if (!down[i]) {
      control.held = false;
      continue;
    }
    if (!control.held) {
      control = {true, nowMs, 0};
      keys += static_cast<char>(kMappings[i].key);
      continue;
    }
    // Each repeat falls due at a fixed time from the press; a late poll raises one, not a burst.
    const double due = control.pressedAt + kPadRepeatDelayMs + control.repeats * kPadRepeatIntervalMs;
    if (kMappings[i].repeats && nowMs >= due) {
      keys += static_cast<char>(kMappings[i].key);
      ++control.repeats;
    }
  }
  return keys;
}
