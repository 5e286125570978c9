#pragma once
// A gamepad played as the keyboard: each poll of the pad's state gives the keys a player
// holding those buttons would have pressed, so the game (and a recording) cannot tell a pad from
// keys. Forward and the turns repeat while held, as a held key repeats; the toggles and End
// press once. No GL in here: startup.cpp feeds it freeglut's joystick callback.
#include <string>

// One poll of a pad, as freeglut reports it: a bit per button, the left stick's axes from -1000
// to 1000 (up and left negative).
struct PadState {
  unsigned buttons = 0;
  int x = 0;
  int y = 0;
};

// The buttons, numbered as Linux's joystick driver numbers those of the common pads (xpad's
// layout: A, B, X, Y, the shoulders, Back, Start).
enum PadButton : unsigned {
  kPadA = 1u << 0,
  kPadB = 1u << 1,
  kPadX = 1u << 2,
  kPadY = 1u << 3,
  kPadLeftShoulder = 1u << 4,
  kPadRightShoulder = 1u << 5,
  kPadStart = 1u << 7,
};

// A held key's repeat under the common desktop defaults (as the page's touch buttons repeat):
// the first after half a second, then 30 a second.
inline constexpr int kPadRepeatDelayMs = 500;
inline constexpr double kPadRepeatIntervalMs = 1000.0 / 30.0;

class GamepadKeys {
 public:
  // The keys `pad`, polled at `nowMs` (any steady clock in milliseconds), raises, in order.
  std::string poll(const PadState& pad, int nowMs);

 private:
  struct Control {
    bool held = false;
    int pressedAt = 0;
    int repeats = 0;
  };
  Control controls_[7];
};
