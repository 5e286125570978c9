#pragma once
// OpenAL Soft's file-writing output, for tests that listen to what a program played: a
// configuration that sends all sound to a wave file, and that file read back.
#include <filesystem>
#include <string>
#include <vector>

// The contents of an OpenAL Soft configuration file (ALSOFT_CONF) that writes all output to
// `wavePath`.
std::string waveOutputConfig(const std::filesystem::path& wavePath);

struct Recording {
  int rate = 0;             // 0 when there was no readable output file
  std::vector<float> mono;  // channels averaged

  // Seconds from the first audible sample; -1 when nothing is audible.
  double onset() const;
  double lastAudible() const;
  float peak() const;
  // Amplitude of one frequency over [from, to) seconds (a single-bin Fourier sum).
  double toneLevel(double frequency, double from, double to) const;
};

Recording readRecording(const std::filesystem::path& path);
