// The sound layer against OpenAL Soft's file-writing output. Each case plays in a child
// process of its own, so that the device opens with that case's configuration and closes
// through the normal exit path, which is what completes the output file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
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
#include "support/wave_output.h"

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

  std::string waveConfig() const { return waveOutputConfig(dir / "out.wav"); }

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
// A Sun audio header (all fields big-endian) claiming `dataBytes` of sound, followed by a hole
// that makes the file `fileBytes` long without taking space on the disk.
void writeAuHeader(const fs::path& path, uint32_t encoding, uint32_t rate, uint32_t channels, uint32_t dataBytes,
                   std::uintmax_t fileBytes) {
  std::string header;
  for (uint32_t field : {0x2e736e64u, 24u, dataBytes, encoding, rate, channels})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(field >> shift));
  std::ofstream(path, std::ios::binary) << header;
  fs::resize_file(path, fileBytes);
}

constexpr uint32_t kPcm16 = 3, kPcm24 = 4;
constexpr std::uintmax_t kFourGiB = 4ull << 30;

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whatever a header claims, a cue decodes a bounded amount: formats it cannot play are refused
// at the open, the rest are cut at 30 seconds or 2,880,000 samples, whichever comes first.
TEST_F(SoundTest, AbsurdHeadersAreRefusedOrCut) {
  const struct {
    const char* what;
    uint32_t encoding, rate, channels;
    size_t samples;  // what is kept; 0: refused
    int keptChannels;
  } cases[] = {
      {"1024 channels at 384 kHz", kPcm24, 384000, 1024, 0, 0},
      {"9 channels", kPcm16, 48000, 9, 0, 0},
      {"384 kHz", kPcm16, 384000, 1, 0, 0},
      {"500 Hz", kPcm16, 500, 1, 0, 0},
      {"stereo at 48 kHz", kPcm16, 48000, 2, kMaxSoundSamples, 2},
      {"mono at 22050 Hz, 24-bit", kPcm24, 22050, 1, 30 * 22050, 1},
      {"8 channels at 192 kHz, mixed down", kPcm24, 192000, 8, kMaxSoundSamples / 8, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeAuHeader(dir / "giant.au", c.encoding, c.rate, c.channels, 0xFFFFFFFFu, kFourGiB);
    DecodedSound sound;
    bool decoded = false;
    const double seconds = secondsOf([&] { decoded = decodeSoundFile((dir / "giant.au").c_str(), sound); });
    EXPECT_EQ(decoded, c.samples > 0);
    EXPECT_EQ(sound.samples.size(), c.samples);
    EXPECT_EQ(sound.channels, c.keptChannels);
    EXPECT_LT(seconds, 5.0);
  }
}

// A cue spends about two milliseconds decoding (or what the first 65,536 samples take), however
// long its file: a long one is decoded over several cues and sounds from the one at which it
// is complete.
TEST_F(SoundTest, LongFileDecodesOverSeveralCuesAFewMillisecondsEach) {
  writeAuHeader(dir / "giant.au", kPcm16, 48000, 2, 0xFFFFFFFFu, kFourGiB);
  SoundDecoder decoder;
  ASSERT_TRUE(decoder.open((dir / "giant.au").c_str()));
  int calls = 0;
  double longest = 0;
  bool complete = false;
  while (!complete && calls < 10000) {
    longest =
        std::max(longest, secondsOf([&] { complete = decoder.decodeFor(std::chrono::milliseconds(2), 65536); }));
    ++calls;
  }
  EXPECT_TRUE(complete);
  EXPECT_GT(calls, 1);
  // The split itself shows in the number of calls; the clock only catches a stall the size of
  // the whole file, with room for a busy machine and a sanitizer build.
  EXPECT_LT(longest, 0.25);

  writeTone(dir / "ding.au", kLow, 0.3);
  const ChildRun run = runChild(waveConfig(), [] {
    openSound();
    double slowest = 0;
    for (int k = 0; k < 3; ++k) slowest = std::max(slowest, secondsOf([] { playCue("giant.au"); }));
    playCue("ding.au");
    pause(0.5);
    std::exit(slowest < 0.25 ? 0 : 5);
  });
  EXPECT_EQ(run.exitStatus, 0) << "a cue of the long file took too long";
  EXPECT_GT(run.recording.toneLevel(kLow, run.recording.onset() + 0.05, run.recording.onset() + 0.25), 0.05)
      << "the cue after it was not heard";
}

// A named pipe or a device in place of a sound file is not waited on: the cue is silent.
TEST_F(SoundTest, FileThatIsNotARegularFileIsSilent) {
  ASSERT_EQ(mkfifo((dir / "pipe.au").c_str(), 0600), 0);
  fs::create_symlink("/dev/ptmx", dir / "device.au");
  for (const char* name : {"pipe.au", "device.au"}) {
    SCOPED_TRACE(name);
    DecodedSound sound;
    EXPECT_FALSE(decodeSoundFile((dir / name).c_str(), sound));
  }
  const Recording r = recordWave([] {
    playCue("pipe.au");
    playCue("device.au");
    pause(0.3);
  });
  EXPECT_GT(r.rate, 0);
  EXPECT_LT(r.peak(), 1e-4f);
}
}  // namespace
