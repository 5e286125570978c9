#pragma once
// The keys the game answers, in each build: keyboard (tick.cpp) acts on them, and the browser
// passes only these to the game, leaving every other key to the page. No GL in here.

enum class KeyAction { None, Quit, StepForward, TurnLeft, TurnRight, ToggleMap, ToggleFog, ToggleTextures };

inline constexpr unsigned char kEscKey = 27;

// What `key` does (`reduced`: the workstation build, which knows three lower-case keys and
// nothing else; the full game takes both cases alike).
constexpr KeyAction keyAction(unsigned char key, bool reduced) {
  if (reduced) {
    switch (key) {
      case 'i': return KeyAction::StepForward;
      case 'j': return KeyAction::TurnLeft;
      case 'l': return KeyAction::TurnRight;
      default: return KeyAction::None;
    }
  }
  const unsigned char lower = key >= 'A' && key <= 'Z' ? static_cast<unsigned char>(key - 'A' + 'a') : key;
  switch (lower) {
    case kEscKey: return KeyAction::Quit;
    case 'i': return KeyAction::StepForward;
    case 'j': return KeyAction::TurnLeft;
    case 'l': return KeyAction::TurnRight;
    case 'm': return KeyAction::ToggleMap;
    case 'f': return KeyAction::ToggleFog;
    case 't': return KeyAction::ToggleTextures;
    default: return KeyAction::None;
  }
}
