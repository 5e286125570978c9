#pragma once
// Play by ear: the sound guide's decisions, read from the game's state and never changing it.
// After each tick it says what is ahead (how many cells are free in the walking direction, after
// each step or turn), when a step was blocked, and, in pulses spread over each second, where
// the nearest untaken orb, each moving otto and the nearest teleporter are; and in words what
// happened (an orb taken, an otto caught, a teleport). The native demo program and the page
// both play what it decides (demo/demo_modes.cpp); a player may be driven by it alone.
#include <string>
#include <vector>

#include "game/tick.h"
#include "media/sound.h"

enum class GuideSoundKind : unsigned char { Ahead, Bump, Orb, Otto, Teleporter };

struct GuideSound {
  GuideSoundKind kind = GuideSoundKind::Ahead;
  int freeCells = 0;      // Ahead: cells free straight ahead, 0 to kGuideMostFreeCells
  float bearing = 0.0f;   // Orb, Otto, Teleporter: degrees from straight ahead, positive to the left
  float distance = 0.0f;  // Orb, Otto, Teleporter: in cells, from the eye
};

// Cells counted ahead at most: a longer run sounds the same.
inline constexpr int kGuideMostFreeCells = 8;
// A pulse of each source kind every second, the kinds a third of a second apart.
inline constexpr int kGuidePulseTicks = static_cast<int>(kTicksPerSecond);

struct GuideOutput {
  std::vector<GuideSound> sounds;
  std::vector<std::string> news;  // "orb taken, 4 of 14", "otto caught, 2", "teleported to 3"
};

class EarGuide {
 public:
  // Around each tick of the game: what the player asked for and where the eye was, then what
  // came of it.
  void beforeTick();
  GuideOutput afterTick();

 private:
  float eyeX_ = 0.0f, eyeY_ = 0.0f;
  bool stepAsked_ = false, turnAsked_ = false;
  int orbs_ = 0, ottos_ = 0;
  long long tick_ = 0;
};

// The cells free from the eye straight along the heading, up to kGuideMostFreeCells; the
// player's own cell is not counted.
int freeCellsAhead();

// How a guide sound is heard: its timbre, pitch, direction and loudness.
GuideTone toneOf(const GuideSound& sound);
