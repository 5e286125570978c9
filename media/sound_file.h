#pragma once
// Decoding a sound file of the working directory (Sun .au and whatever else libsndfile reads:
// WAV, FLAC, Ogg Vorbis, Opus, MP3, ...) into 16-bit samples that the sound output can hand to
// OpenAL as they are.
//
// What one file may cost is bounded whatever it holds: a file larger than kMaxSoundFileBytes
// and formats a cue cannot play are refused at the open, and at most kMaxSoundSeconds and
// kMaxSoundSamples are decoded. Even so, a compressed file of that size, most of it a hole,
// can take a decoder a while, so the game never calls this on its own thread: the cue decoder
// (media/cue_decoder.h) runs it on a thread of its own, and can cancel it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedSound {
  int sampleRate = 0;
  int channels = 0;              // 1 or 2; files with more are mixed down to one
  std::vector<int16_t> samples;  // interleaved frames
};

// Files up to 64 MiB: a minute of CD-quality WAV fits many times over, while a compressed file
// padded with a sparse hole of gigabytes is refused before a decoder reads any of it.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;
inline constexpr int kMaxSoundSeconds = 30;
// Formats a cue can play: 1 to 8 channels at 1 to 192 kHz.
inline constexpr int kMaxSoundChannels = 8;
inline constexpr int kMinSoundRate = 1000;
inline constexpr int kMaxSoundRate = 192000;
// Samples (of all channels together) read from one file: 30 seconds of 48 kHz stereo, 5.5 MiB.
inline constexpr std::size_t kMaxSoundSamples = 2'880'000;

// Decodes `fileName` into `out`. False, with nothing printed and `out` empty, for a missing,
// unreadable or undecodable file, one that is not a regular file, one larger than
// kMaxSoundFileBytes, a format outside the limits above, a file with not a single frame, and
// when `cancel` is set before the decoding is done (the decoder then reads nothing more).
bool decodeSoundFile(const char* fileName, DecodedSound& out, const std::atomic<bool>* cancel = nullptr);
