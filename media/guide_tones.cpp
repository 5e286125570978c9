// Each timbre: a pure tone that fades (what is ahead), a low thud (a blocked step), a bell of
// two partials (an orb), a buzzing square wave (an otto), a warbling tone (a teleporter).
#include "media/guide_tones.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;

double seconds(GuideTimbre timbre) {
  switch (timbre) {
    case GuideTimbre::Pure: return 0.09;
    case GuideTimbre::Thud: return 0.12;
    case GuideTimbre::Bell: return 0.25;
    case GuideTimbre::Buzz: return 0.15;
    case GuideTimbre::Warble: return 0.22;
  }
  return 0.1;
}

double wave(GuideTimbre timbre, double f, double t) {
  const double phase = kTwoPi * f * t;
  switch (timbre) {
    case GuideTimbre::Pure: return std::sin(phase);
    case GuideTimbre::Thud: return std::sin(phase) * std::exp(-t * 30.0);
    case GuideTimbre::Bell: return 0.7 * std::sin(phase) + 0.3 * std::sin(2.76 * phase);
    case GuideTimbre::Buzz: return std::sin(phase) >= 0 ? 0.5 : -0.5;
    case GuideTimbre::Warble: return std::sin(phase + 3.0 * std::sin(kTwoPi * 12.0 * t));
  }
  return 0.0;
}
}  // namespace

std::vector<std::int16_t> guideToneSamples(const GuideTone& tone, int sampleRate) {
  const double length = seconds(tone.timbre);
  const int count = static_cast<int>(length * sampleRate);
  const double gain = std::clamp(static_cast<double>(tone.gain), 0.0, 1.0);
  const double frequency = std::clamp(static_cast<double>(tone.frequency), 20.0, 8000.0);
  std::vector<std::int16_t> samples(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // 5 ms in and a fall to the end, so that no tone clicks.
    const double envelope = std::min(1.0, t / 0.005) * (1.0 - t / length);
    samples[i] = static_cast<std::int16_t>(32000.0 * gain * envelope * wave(tone.timbre, frequency, t));
  }
  return samples;
}
