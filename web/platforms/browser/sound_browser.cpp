// Sound cues through the page's Web Audio player (web/page/audio.js), which holds each cue
// decoded from the shipped files, converted to WAV when the page is built. The page starts its
// audio at the first key press, as browsers ask.
#include <emscripten/emscripten.h>

#include <functional>
#include <initializer_list>

#include "media/sound.h"

namespace {
std::function<void(const char*)>& listener() {
  static std::function<void(const char*)> f;
  return f;
}
}  // namespace

// The page decodes every cue as it loads; there is nothing to start here.
void openSound(std::initializer_list<const char*>) {}

void playCue(const char* fileName) {
  if (listener()) listener()(fileName);
  EM_ASM({ if (Module['playCue']) Module['playCue'](UTF8ToString($0)); }, fileName);
}

void playChirp() {
  if (listener()) listener()("bluejay2.au");
  EM_ASM({ if (Module['playChirp']) Module['playChirp'](); });
}

void setCueListener(std::function<void(const char*)> f) { listener() = std::move(f); }
