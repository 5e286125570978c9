// The sound layer against OpenAL Soft's file-writing output. Each case plays in a child
// process of its own, so that the device opens with that case's configuration and closes
// through the normal exit path, which is what completes the output file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "media/sound.h"
#include "media/sound_file.h"

namespace fs = std::filesystem;

namespace {
constexpr int kToneRate = 22050;
constexpr double kLow = 440.0, kHigh = 1000.0;

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A 16-bit .au sine tone, the kind of file the game ships (which are mono).
void writeTone(const fs::path& path, double frequency, double seconds, int channels = 1) {
  SF_INFO info{};
  info.samplerate = kToneRate;
  info.channels = channels;
  info.format = SF_FORMAT_AU | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  const int frames = static_cast<int>(seconds * kToneRate);
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples.push_back(static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * frequency * f / kToneRate)));
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

struct Recording {
  int rate = 0;
  std::vector<float> mono;  // channels averaged

  // Seconds from the first audible sample; -1 when nothing is audible.
  double onset() const {
    for (size_t i = 0; i < mono.size(); ++i)
      if (std::fabs(mono[i]) > 0.01f) return static_cast<double>(i) / rate;
    return -1;
  }
  double lastAudible() const {
    for (size_t i = mono.size(); i-- > 0;)
      if (std::fabs(mono[i]) > 0.01f) return static_cast<double>(i) / rate;
    return -1;
  }
  float peak() const {
    float p = 0;
    for (float s : mono) p = std::max(p, std::fabs(s));
    return p;
  }
  // Amplitude of one frequency over [from, to) seconds (a single-bin Fourier sum).
  double toneLevel(double frequency, double from, double to) const {
    const size_t first = static_cast<size_t>(from * rate), last = std::min(mono.size(), static_cast<size_t>(to * rate));
    if (last <= first) return 0;
    double re = 0, im = 0;
    for (size_t i = first; i < last; ++i) {
      const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
      re += mono[i] * std::cos(phase);
      im += mono[i] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(last - first);
  }
};

Recording readRecording(const fs::path& path) {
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
    r.mono.push_back(sum / static_cast<float>(info.channels));
  }
  return r;
}

// A RIFF file whose size field was filled in when the writer closed it (an open one says 0 or -1).
bool riffSizeIsFinal(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[8] = {};
  if (!in.read(reinterpret_cast<char*>(header), 8)) return false;
  const std::uintmax_t size = header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uintmax_t>(header[7]) << 24;
  return size + 8 == fs::file_size(path);
}

struct ChildRun {
  int exitStatus = -1;
  std::string out, err;
  Recording recording;
};

// A scratch folder with sound files; `play` runs in a child process whose working directory
// it is, with OpenAL Soft configured by `config` (the wave output writes out.wav there).
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vellomar-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string waveConfig() const { return "drivers = wave\n[wave]\nfile = " + (dir / "out.wav").string() + "\n"; }

  ChildRun runChild(const std::string& config, const std::function<void()>& play) {
    std::ofstream(dir / "alsoft.conf") << config;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
      const int out = open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      if (chdir(dir.c_str()) != 0) _exit(3);
      setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
      unsetenv("ALSOFT_LOGLEVEL");
      play();
      std::exit(0);  // the normal exit path closes the device
    }
    ChildRun run;
    int status = 0;
    waitpid(child, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readText(dir / "stdout");
    run.err = readText(dir / "stderr");
    run.recording = readRecording(dir / "out.wav");
    return run;
  }

  // What `play` sounds like on the wave-file output, from a child that must end well.
  Recording recordWave(const std::function<void()>& play) {
    const ChildRun run = runChild(waveConfig(), play);
    EXPECT_EQ(run.exitStatus, 0);
    return run.recording;
  }

  fs::path dir;
};

TEST_F(SoundTest, CueIsHeardAndOutputIsCompleteAtExit) {
  writeTone(dir / "ding.au", kLow, 0.3);
  const ChildRun run = runChild(waveConfig(), [] {
    playCue("ding.au");
    pause(0.6);
  });
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_TRUE(riffSizeIsFinal(dir / "out.wav")) << "the device was not closed at exit";
  ASSERT_GT(run.recording.rate, 0) << "no readable output file";
  const double start = run.recording.onset();
  ASSERT_GE(start, 0) << "the cue was not heard";
  EXPECT_GT(run.recording.toneLevel(kLow, start + 0.05, start + 0.25), 0.05);
  EXPECT_NEAR(run.recording.lastAudible() - start, 0.3, 0.05);
}

// The windows below leave a tenth of a second or more for the output's timing.
TEST_F(SoundTest, NewerCueStopsTheOneSounding) {
  writeTone(dir / "long.au", kLow, 1.6);
  writeTone(dir / "short.au", kHigh, 0.4);
  const Recording r = recordWave([] {
    playCue("long.au");
    pause(0.3);
    playCue("short.au");
    pause(1.6);
  });
  const double start = r.onset();
  ASSERT_GE(start, 0);
  EXPECT_GT(r.toneLevel(kLow, start + 0.05, start + 0.2), 0.05);
  EXPECT_GT(r.toneLevel(kHigh, start + 0.45, start + 0.6), 0.05);
  EXPECT_LT(r.toneLevel(kLow, start + 0.45, start + 0.6), 0.01) << "the older cue kept sounding";
  // Uncut, the first cue would sound until 1.6 s.
  EXPECT_LT(r.lastAudible() - start, 1.2);
}

TEST_F(SoundTest, CueThatCannotPlayStillStopsTheOneSounding) {
  writeTone(dir / "long.au", kLow, 1.6);
  const Recording r = recordWave([] {
    playCue("long.au");
    pause(0.3);
    playCue("missing.au");
    pause(1.6);
  });
  const double start = r.onset();
  ASSERT_GE(start, 0);
  EXPECT_LT(r.lastAudible() - start, 0.6);
}

// Each hop's chirp sounds to its end, over the one before.
TEST_F(SoundTest, ChirpsOverlap) {
  writeTone(dir / "bluejay2.au", kHigh, 0.4);
  const Recording r = recordWave([] {
    playChirp();
    pause(0.25);
    playChirp();
    pause(1.0);
  });
  const double start = r.onset();
  ASSERT_GE(start, 0);
  EXPECT_GT(r.toneLevel(kHigh, start + 0.45, start + 0.55), 0.05) << "the second chirp did not sound";
  EXPECT_NEAR(r.lastAudible() - start, 0.65, 0.1);
}

TEST_F(SoundTest, ChirpPlaysAlongsideCue) {
  writeTone(dir / "long.au", kLow, 1.6);
  writeTone(dir / "bluejay2.au", kHigh, 0.4);
  const Recording r = recordWave([] {
    playCue("long.au");
    pause(0.3);
    playChirp();
    pause(1.6);
  });
  const double start = r.onset();
  ASSERT_GE(start, 0);
  EXPECT_GT(r.toneLevel(kHigh, start + 0.45, start + 0.6), 0.05) << "no chirp";
  EXPECT_GT(r.toneLevel(kLow, start + 0.45, start + 0.6), 0.05) << "the chirp stopped the cue";
  EXPECT_GT(r.toneLevel(kLow, start + 1.0, start + 1.4), 0.05);
  EXPECT_LT(r.toneLevel(kHigh, start + 1.0, start + 1.4), 0.01);
}

// Whatever cannot play is silence: no message, no failure, and the caller carries on.
TEST_F(SoundTest, UnplayableCuesAreSilent) {
  struct Case {
    const char* what;
    bool waveOutput;           // otherwise the config offers no usable device
    const char* deviceConfig;  // used when !waveOutput
    const char* file;          // cue.au before the run: "tone", "text" or "" (empty); null: none
  };
  const Case cases[] = {
      {"missing file", true, nullptr, nullptr},
      {"file that is no sound", true, nullptr, "text"},
      {"empty file", true, nullptr, ""},
      {"no output driver", false, "drivers = no-such-driver\n", "tone"},
      {"null output", false, "drivers = null\n", "tone"},
      // ALSA complains on stderr about a device it cannot open, unless told to keep quiet.
      {"ALSA device that cannot open", false, "drivers = alsa\n[alsa]\ndevice = no-such-pcm\n", "tone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "cue.au");
    fs::remove(dir / "out.wav");
    const std::string content = c.file ? c.file : "";
    if (content == "tone") writeTone(dir / "cue.au", kLow, 0.2);
    if (content == "text") std::ofstream(dir / "cue.au") << std::string(4000, 'g');
    if (c.file && content.empty()) std::ofstream(dir / "cue.au");
    const ChildRun run = runChild(c.waveOutput ? waveConfig() : c.deviceConfig, [] {
      std::vector<std::string> heard;
      setCueListener([&](const char* name) { heard.push_back(name); });
      playCue("cue.au");
      playChirp();  // no bluejay2.au here either
      pause(0.3);
      // The listener still hears both, and the process goes on to a clean exit.
      std::exit(heard.size() == 2 ? 0 : 4);
    });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    if (c.waveOutput) {
      EXPECT_LT(run.recording.peak(), 1e-4f);
    }
  }
}

// The seven shipped cues decode to short, clearly audible mono sounds.
TEST(SoundFile, ShippedCuesDecode) {
  const char* names[] = {"ding.au", "bubble.au", "beep_arcade.au", "beep_drop_of_water.au",
                         "cymbal.au", "Door-1.au", "bluejay2.au"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    DecodedSound sound;
    ASSERT_TRUE(decodeSoundFile(name, sound));
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.channels, 1);
    const double seconds = static_cast<double>(sound.samples.size()) / sound.sampleRate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.5);
    int peak = 0;
    for (int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000);
  }
}

TEST_F(SoundTest, DecodingKeepsStereoAndMixesDownWiderFiles) {
  writeTone(dir / "two.au", kLow, 0.1, 2);
  writeTone(dir / "four.au", kLow, 0.1, 4);
  std::ofstream(dir / "noise.au") << std::string(4000, 'g');
  DecodedSound sound;
  ASSERT_TRUE(decodeSoundFile((dir / "two.au").c_str(), sound));
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.samples.size(), 2u * 2205);
  ASSERT_TRUE(decodeSoundFile((dir / "four.au").c_str(), sound));
  EXPECT_EQ(sound.channels, 1);
  ASSERT_EQ(sound.samples.size(), 2205u);
  // Four equal channels mix down to the same wave, not to four times it.
  EXPECT_NEAR(sound.samples[55], 0.3 * 32767 * std::sin(2 * std::numbers::pi * kLow * 55 / kToneRate), 50);
  for (const fs::path& bad : {dir / "absent.au", dir / "noise.au", dir})
    EXPECT_FALSE(decodeSoundFile(bad.c_str(), sound)) << bad;
}
}  // namespace
