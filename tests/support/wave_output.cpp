/*
 * Builds an OpenAL Soft configuration that sends output to a wave file, then reads that file back
 * as mono samples. The Recording methods measure the samples: where sound starts and ends, its
 * peak, and the strength of one frequency. Audible means a magnitude above 0.01.
 */
#include "support/wave_output.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

std::string waveOutputConfig(const std::filesystem::path& wavePath) {
  return "drivers = wave\n[wave]\nfile = " + wavePath.string() + "\n";
}

double Recording::onset() const {
  for (size_t i = 0; i < mono.size(); ++i)
    if (std::fabs(mono[i]) > 0.01f) return static_cast<double>(i) / rate;
  return -1;
}

double Recording::lastAudible() const {
  // Writing i-- > 0 walks from the last sample down to index 0 without the unsigned index
  // wrapping.
  for (size_t i = mono.size(); i-- > 0;)
    if (std::fabs(mono[i]) > 0.01f) return static_cast<double>(i) / rate;
  return -1;
}

float Recording::peak() const {
  float p = 0;
  for (float s : mono) p = std::max(p, std::fabs(s));
  return p;
}

double Recording::toneLevel(double frequency, double from, double to) const {
  // A range running past the end is cut to the samples present, and an empty or reversed range
  // gives 0.
  const size_t first = static_cast<size_t>(from * rate), last = std::min(mono.size(), static_cast<size_t>(to * rate));
  if (last <= first) return 0;
  double re = 0, im = 0;
  for (size_t i = first; i < last; ++i) {
    const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
    re += mono[i] * std::cos(phase);
    im += mono[i] * std::sin(phase);
  }
  // Doubling and dividing by the count makes a sine of amplitude A read about A over whole cycles,
  // so the 0.3 tones read near 0.3.
  return 2 * std::hypot(re, im) / static_cast<double>(last - first);
}

Recording readRecording(const std::filesystem::path& path) {
  Recording r;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return r;
  std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
  const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  r.rate = info.samplerate;
  for (sf_count_t f = 0; f < got; ++f) {
    float sum = 0;
    for (int c = 0; c < info.channels; ++c) sum += frames[static_cast<size_t>(f * info.channels + c)];
    // Averaging the channels turns a stereo frame (0.2, 0.4) into 0.3.
    r.mono.push_back(sum / static_cast<float>(info.channels));
  }
  return r;
}
