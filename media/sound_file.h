#pragma once
// Decoding a sound file of the working directory (Sun .au and whatever else libsndfile reads)
// into 16-bit samples that the sound output can hand to OpenAL as they are.
//
// What one cue may cost is bounded whatever its header claims: formats a cue cannot play are
// refused at the open, at most kMaxSoundSeconds and kMaxSoundSamples are decoded, and the
// decoding can be spread over several calls of a few milliseconds each.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct DecodedSound {
  int sampleRate = 0;
  int channels = 0;               // 1 or 2; files with more are mixed down to one
  std::vector<int16_t> samples;   // interleaved frames
};

inline constexpr int kMaxSoundSeconds = 30;
// Formats a cue can play: 1 to 8 channels at 1 to 192 kHz.
inline constexpr int kMaxSoundChannels = 8;
inline constexpr int kMinSoundRate = 1000;
inline constexpr int kMaxSoundRate = 192000;
// Samples (of all channels together) read from one file: 30 seconds of 48 kHz stereo, 5.5 MiB.
inline constexpr std::size_t kMaxSoundSamples = 2'880'000;

// Decodes one file a piece at a time.
class SoundDecoder {
 public:
  SoundDecoder();
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  // False, with nothing printed, for a missing, unreadable or undecodable file, for one that is
  // not a regular file, and for a format outside the limits above.
  bool open(const char* fileName);

  // Decodes on until the sound is complete, or `budget` has passed once at least `atLeast`
  // samples (of all channels together) have been decoded in this call. True when complete.
  bool decodeFor(std::chrono::microseconds budget, std::size_t atLeast = 0);

  // The sound once complete; false when the file held not a single frame.
  bool take(DecodedSound& out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Decodes `fileName` whole, as SoundDecoder does; false where it fails or finds no frame.
bool decodeSoundFile(const char* fileName, DecodedSound& out);
