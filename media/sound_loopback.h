#pragma once
// For tests: the sound output on OpenAL Soft's loopback device (ALC_SOFT_loopback), which
// mixes only when asked, so that a test advances the sound's time by exactly the samples it
// renders, however fast or busy the machine is. The game itself plays on the real device.
#include <chrono>
#include <vector>

// Closes whatever device the output had (forgetting every decoded file) and opens a loopback
// device mixing stereo at `sampleRate`. False when OpenAL offers no loopback device.
bool openLoopbackSound(int sampleRate);

// Mixes the next `frames` frames of sound; each frame is the mean of its two channels.
std::vector<float> renderSound(int frames);

// Closes the device; the next cue opens the real one again.
void closeSound();

// Waits up to `limit` until every sound file asked for so far has been decoded.
bool waitForCueFiles(std::chrono::milliseconds limit);

// While held, the output's decoding thread starts on no new file.
void holdCueDecoding(bool held);
