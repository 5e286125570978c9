#pragma once
// Sound cues. Called from the game rules on the GLUT thread; neither call waits for playback
// or for a sound file, reports failure or prints anything: a missing device or file simply
// means silence.
// The device opens at start-up (openSound), or else at the first cue. Sound files are opened
// and decoded on a thread of the sound output's own, never on the caller's, and kept; a cue
// whose file is not decoded yet is silent (see playCue).
#include <functional>
#include <initializer_list>

// Opens the sound device, so that the first cue does not wait for it, and starts decoding
// `cueFiles` in the background, so that their first cues sound. Quiet when there is no device.
void openSound(std::initializer_list<const char*> cueFiles = {});

// Starts the named cue (a file of the working directory); a newer cue replaces one still
// sounding, and one that cannot play silences it. A file met for the first time starts
// decoding in the background; until it is done (at once for a cue file of the usual size, a
// while for a long or huge one) its cues are silent: a cue heard late would no longer match
// the event it stands for.
void playCue(const char* fileName);

// Starts a bird chirp, which plays to its end alongside the cues and the other chirps.
void playChirp();
// The chirp's sound file.
inline constexpr const char* kChirpFile = "bluejay2.au";

// Whether cues and chirps are held back: while a replay runs ahead of what is shown (the ghost
// of a race, worked out before the race starts), nothing it does sounds.
inline bool& soundsHeld() {
  static bool held = false;
  return held;
}

// A short tone of the sound guide (play by ear), made here rather than read from a file.
enum class GuideTimbre : unsigned char { Pure, Thud, Bell, Buzz, Warble };
struct GuideTone {
  GuideTimbre timbre = GuideTimbre::Pure;
  float frequency = 440.0f;  // Hz
  float bearing = 0.0f;      // where it is heard from: degrees from straight ahead, positive to the left
  float gain = 0.5f;         // 0 to 1
};
// Starts a guide tone alongside the cues and chirps; like them it returns at once.
void playGuideTone(const GuideTone& tone);

// Lets a test see every cue and chirp as it starts (kChirpFile for the chirp).
// Pass an empty function to stop listening.
void setCueListener(std::function<void(const char*)> listener);
