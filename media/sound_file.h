#pragma once
// Decoding a sound file of the working directory (Sun .au and whatever else libsndfile reads)
// into 16-bit samples that the sound output can hand to OpenAL as they are.
#include <cstdint>
#include <vector>

struct DecodedSound {
  int sampleRate = 0;
  int channels = 0;               // 1 or 2; files with more are mixed down to one
  std::vector<int16_t> samples;   // interleaved frames
};

// Decodes `fileName`. False, with nothing printed, for a missing, unreadable or undecodable
// file and for one without a single frame. Very long files are cut after kMaxSoundSeconds.
bool decodeSoundFile(const char* fileName, DecodedSound& out);

inline constexpr int kMaxSoundSeconds = 30;
