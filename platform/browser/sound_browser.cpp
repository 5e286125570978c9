// Sound cues through the page's Web Audio player (web/page/audio.js), which plays the
// files the game names here, converted to WAV when the page is built. The page can start its
// audio only at the first key press, as browsers ask; it loads the cues then.
#include <emscripten/emscripten.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "media/sound.h"

namespace {
std::function<void(const char*)>& listener() {
  static std::function<void(const char*)> f;
  return f;
}
}  // namespace

// The page is told which files to load, one name a line.
void openSound(std::initializer_list<const char*> cueFiles) {
  std::string names;
  for (const char* name : cueFiles) names += std::string(name) + "\n";
  EM_ASM(
      {
        if (Module['loadCues']) Module['loadCues'](UTF8ToString($0).split('\n').filter(Boolean));
      },
      names.c_str());
}

void playCue(const char* fileName) {
  if (soundsHeld()) return;
  if (listener()) listener()(fileName);
  EM_ASM(
      {
        if (Module['playCue']) Module['playCue'](UTF8ToString($0));
      },
      fileName);
}

void playChirp() {
  if (soundsHeld()) return;
  if (listener()) listener()(kChirpFile);
  EM_ASM(
      {
        if (Module['playChirp']) Module['playChirp'](UTF8ToString($0));
      },
      kChirpFile);
}

void playGuideTone(const GuideTone& tone) {
  EM_ASM(
      {
        if (Module['playGuideTone']) Module['playGuideTone']($0, $1, $2, $3);
      },
      static_cast<int>(tone.timbre), tone.frequency, tone.bearing, tone.gain);
}

void setCueListener(std::function<void(const char*)> f) { listener() = std::move(f); }
