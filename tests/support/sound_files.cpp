/*
 * Writes test tones through libsndfile. compressedFormats gives the format bits for four codecs.
 * writeTone samples a sine at the given rate and copies it to every channel. extendWithHole grows
 * a file with resize_file.
 */
#include "support/sound_files.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <system_error>

const std::vector<SoundFormat>& compressedFormats() {
  static const std::vector<SoundFormat> formats = {
      {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
      {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  return formats;
}

bool writeTone(const std::filesystem::path& path, int format, int rate, double frequency, double seconds,
               int channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A format or rate this libsndfile cannot write fails here, and whatever is at the path is
  // removed.
  if (!file) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
  }
  // A second at a time, so that a long tone takes little memory.
  std::vector<float> samples;
  // For example, 2.5 s at 8000 Hz gives 20000 frames, written as passes of 8000, 8000 and 4000.
  const long frames = std::lround(seconds * rate);
  for (long first = 0; first < frames; first += rate) {
    samples.clear();
    for (long f = first; f < frames && f < first + rate; ++f)
      for (int c = 0; c < channels; ++c)
        samples.push_back(
            static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(f) / rate)));
    // samples holds the values for every channel interleaved, so dividing by channels gives the
    // frame count.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  }
  sf_close(file);
  return true;
}

void extendWithHole(const std::filesystem::path& path, std::uintmax_t bytes) {
  std::filesystem::resize_file(path, bytes);
}
