#pragma once
// Sound cues. Called from the game rules on the GLUT thread; neither call waits for playback,
// reports failure or prints anything: a missing device or file simply means silence.
// The first call opens the sound device; each file is decoded at its first cue and kept.
#include <functional>

// Starts the named cue (a file of the working directory); a newer cue replaces one still sounding,
// and one that cannot play silences it.
void playCue(const char* fileName);

// Starts a bird chirp, which plays to its end alongside the cues and the other chirps.
void playChirp();

// Lets a test see every cue and chirp as it starts ("bluejay2.au" for the chirp).
// Pass an empty function to stop listening.
void setCueListener(std::function<void(const char*)> listener);
