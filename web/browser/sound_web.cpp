// Sound cues through the page's Web Audio player (web/page/audio.js), which holds each cue
// decoded from the shipped files, converted to WAV when the page is built. The page starts its
// audio at the first key press, as browsers ask.
#include <emscripten/emscripten.h>

#include <functional>

#include "media/sound.h"

namespace {
std::function<void(const char*)>& listener() {
  static std::function<void(const char*)> f;
  return f;
}
}  // namespace

void openSound() {}

void playCue(const char* fileName) {
  if (listener()) listener()(fileName);
  EM_ASM({ if (Module['playCue']) Module['playCue'](UTF8ToString($0)); }, fileName);
}

void playChirp() {
  if (listener()) listener()("bluejay2.au");
  EM_ASM({ if (Module['playChirp']) Module['playChirp'](); });
}

void setCueListener(std::function<void(const char*)> f) { listener() = std::move(f); }
