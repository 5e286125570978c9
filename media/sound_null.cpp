/*
 * Passes each cue and chirp to the listener when one is set and plays nothing; soundsHeld is not
 * consulted here.
 */
#include <utility>

#include "media/sound.h"

namespace {
std::function<void(const char*)>& listener() {
  static std::function<void(const char*)> current;
  return current;
}
}  // namespace

void setCueListener(std::function<void(const char*)> newListener) { listener() = std::move(newListener); }

void playCue(const char* fileName) {
  if (listener()) listener()(fileName);
}

void playChirp() {
  if (listener()) listener()("bluejay2.au");
}
