// The silent sound output: the same calls as media/sound.cpp with no device behind them. The
// reduced workstation build links this one, so that it needs neither OpenAL nor libsndfile.
// A listener still hears every cue, as with the real output.
#include <utility>

#include "media/sound.h"

namespace {
std::function<void(const char*)>& listener() {
  static std::function<void(const char*)> current;
  return current;
}
}  // namespace

void setCueListener(std::function<void(const char*)> newListener) { listener() = std::move(newListener); }

void openSound(std::initializer_list<const char*>) {}

void playCue(const char* fileName) {
  if (soundsHeld()) return;
  if (listener()) listener()(fileName);
}

void playChirp() {
  if (soundsHeld()) return;
  if (listener()) listener()(kChirpFile);
}

void playGuideTone(const GuideTone&) {}
