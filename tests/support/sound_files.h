#pragma once
// Sound files for tests, written by libsndfile: sine tones in the game's own Sun .au format
// and in the compressed formats libsndfile also reads, which a player may save under a cue's
// name.
#include <cstdint>
#include <filesystem>
#include <vector>

struct SoundFormat {
  const char* name;
  int format;  // libsndfile's SF_FORMAT_* bits
};

// FLAC, Ogg Vorbis, Opus and MP3.
const std::vector<SoundFormat>& compressedFormats();

// Writes a sine tone of amplitude 0.3 at `frequency` Hz; false (with the file removed) when this
// libsndfile cannot write `format` at `rate`.
bool writeTone(const std::filesystem::path& path, int format, int rate, double frequency, double seconds,
               int channels = 1);

// Makes `path` `bytes` long with a hole after what it holds: no space on the disk, zeros to a
// reader.
void extendWithHole(const std::filesystem::path& path, std::uintmax_t bytes);
