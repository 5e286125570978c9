#pragma once
// Sound cues. Called from the game rules on the GLUT thread; neither call waits for playback,
// reports failure or prints anything: a missing device or file simply means silence.
// The device opens at start-up (openSound), or else at the first cue; each file is decoded at
// its first cue (a long one over its first few cues, a couple of milliseconds each) and kept.
#include <functional>

// Opens the sound device, so that the first cue does not wait for it. Quiet when there is none.
void openSound();

// Starts the named cue (a file of the working directory); a newer cue replaces one still sounding,
// and one that cannot play silences it.
void playCue(const char* fileName);

// Starts a bird chirp, which plays to its end alongside the cues and the other chirps.
void playChirp();

// Lets a test see every cue and chirp as it starts ("bluejay2.au" for the chirp).
// Pass an empty function to stop listening.
void setCueListener(std::function<void(const char*)> listener);
