// What the sound layer plays, heard through OpenAL Soft's loopback device: the test mixes the
// sound itself, a slice at a time, so that the sound's time is exactly what the test renders
// however busy the machine is. Only the decoding runs on its own clock (the output's decoding
// thread); a test waits for it with a limit that only a hang reaches. And how files of every
// kind decode. The real device and the end of the process: tests/sound_device_test.cpp.
#include "media/sound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <numbers>
#include <string>
#include <vector>

#include "media/sound_file.h"
#include "media/sound_loopback.h"
#include "support/files.h"
#include "support/sound_files.h"
#include "support/wave_output.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
constexpr int kToneRate = 22050;
constexpr int kMixRate = 44100;
constexpr double kLow = 440.0, kHigh = 1000.0;
// Long enough for any decoding to end, even under valgrind on a busy machine: only a hang
// takes this long.
constexpr auto kDecodingLimit = 120s;

// A 16-bit .au sine tone, the kind of file the game ships (which are mono).
void writeAuTone(const fs::path& path, double frequency, double seconds, int channels = 1) {
  ASSERT_TRUE(writeTone(path, SF_FORMAT_AU | SF_FORMAT_PCM_16, kToneRate, frequency, seconds, channels));
}

std::string name(const fs::path& path) { return path.string(); }

// A scratch folder of sound files, and the sound output on a loopback device whose mix the test
// renders: `heard` is everything rendered so far, from the start of the test.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startedIn = fs::current_path();
    ASSERT_TRUE(openLoopbackSound(kMixRate)) << "OpenAL offers no loopback device";
    heard.rate = kMixRate;
  }
  void TearDown() override {
    holdCueDecoding(false);
    closeSound();
    fs::current_path(startedIn);
  }

  // Has the output decode `files` (paths in the scratch folder) before the first cue.
  void load(std::initializer_list<const char*> files) {
    std::vector<std::string> paths;
    for (const char* file : files) paths.push_back(name(dir / file));
    for (const std::string& path : paths) openSound({path.c_str()});
    ASSERT_TRUE(waitForCueFiles(kDecodingLimit)) << "the files were not decoded";
  }

  void cue(const char* file) { playCue(name(dir / file).c_str()); }

  void advance(double seconds) {
    const std::vector<float> mix = renderSound(static_cast<int>(std::lround(seconds * kMixRate)));
    heard.mono.insert(heard.mono.end(), mix.begin(), mix.end());
  }

  ScratchDir scratch{"vellomar-sound"};
  const fs::path dir = scratch.path();
  fs::path startedIn;  // the run directory, with the shipped data
  Recording heard;
};

// The tone's level is its amplitude (0.3) through the mix's pan to the middle; well above
// this, and silence well below the other.
constexpr double kSounding = 0.05, kSilent = 0.01;
// The mix starts a cue at the next slice it renders, and ends it after its last sample.
constexpr double kSampleTime = 0.01;

TEST_F(SoundTest, CueSoundsForItsLengthFromItsCue) {
  writeAuTone(dir / "ding.au", kLow, 0.3);
  load({"ding.au"});
  advance(0.2);
  cue("ding.au");
  advance(0.5);
  EXPECT_NEAR(heard.onset(), 0.2, kSampleTime);
  EXPECT_GT(heard.toneLevel(kLow, 0.25, 0.45), kSounding);
  EXPECT_NEAR(heard.lastAudible(), 0.5, kSampleTime);
}

TEST_F(SoundTest, NewerCueStopsTheOneSounding) {
  writeAuTone(dir / "long.au", kLow, 1.6);
  writeAuTone(dir / "short.au", kHigh, 0.4);
  load({"long.au", "short.au"});
  cue("long.au");
  advance(0.3);
  cue("short.au");
  advance(1.6);
  EXPECT_GT(heard.toneLevel(kLow, 0.05, 0.25), kSounding);
  EXPECT_GT(heard.toneLevel(kHigh, 0.35, 0.65), kSounding);
  EXPECT_LT(heard.toneLevel(kLow, 0.31, 0.65), kSilent) << "the older cue kept sounding";
  EXPECT_NEAR(heard.lastAudible(), 0.7, kSampleTime);
}

// A cue whose file is missing, or not decoded yet, still stops the one sounding.
TEST_F(SoundTest, CueThatCannotPlayStillStopsTheOneSounding) {
  writeAuTone(dir / "long.au", kLow, 1.6);
  load({"long.au"});
  cue("long.au");
  advance(0.3);
  cue("missing.au");
  advance(1.0);
  EXPECT_NEAR(heard.lastAudible(), 0.3, kSampleTime);
}

// Each hop's chirp sounds to its end, over the one before.
TEST_F(SoundTest, ChirpsOverlap) {
  writeAuTone(dir / "bluejay2.au", kHigh, 0.4);
  ASSERT_EQ(chdir(dir.c_str()), 0);  // the chirp's file is found by its bare name
  openSound({"bluejay2.au"});
  ASSERT_TRUE(waitForCueFiles(kDecodingLimit));
  playChirp();
  advance(0.25);
  playChirp();
  advance(1.0);
  EXPECT_GT(heard.toneLevel(kHigh, 0.45, 0.6), kSounding) << "the second chirp did not sound";
  EXPECT_NEAR(heard.lastAudible(), 0.65, kSampleTime);
}

TEST_F(SoundTest, ChirpPlaysAlongsideCue) {
  writeAuTone(dir / "long.au", kLow, 1.6);
  writeAuTone(dir / "bluejay2.au", kHigh, 0.4);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  load({"long.au"});
  openSound({"bluejay2.au"});
  ASSERT_TRUE(waitForCueFiles(kDecodingLimit));
  cue("long.au");
  advance(0.3);
  playChirp();
  advance(1.6);
  EXPECT_GT(heard.toneLevel(kHigh, 0.35, 0.65), kSounding) << "no chirp";
  EXPECT_GT(heard.toneLevel(kLow, 0.35, 0.65), kSounding) << "the chirp stopped the cue";
  EXPECT_GT(heard.toneLevel(kLow, 1.0, 1.55), kSounding);
  EXPECT_LT(heard.toneLevel(kHigh, 0.75, 1.55), kSilent);
  EXPECT_NEAR(heard.lastAudible(), 1.6, kSampleTime);
}

// A cue never waits for its file: while the decoding thread is held, cue after cue of a file
// not decoded yet returns, silent (a cue heard late would not match its event), and stops the
// one sounding. Once the file is decoded its next cue sounds.
TEST_F(SoundTest, CueOfAFileNotDecodedYetIsSilentAndDoesNotWait) {
  writeAuTone(dir / "long.au", kLow, 1.6);
  writeAuTone(dir / "ding.au", kHigh, 0.3);
  load({"long.au"});
  cue("long.au");
  advance(0.2);
  holdCueDecoding(true);
  auto cues = std::async(std::launch::async, [this] {
    for (int k = 0; k < 100; ++k) cue("ding.au");
  });
  const bool returned = cues.wait_for(kDecodingLimit) == std::future_status::ready;
  holdCueDecoding(false);
  ASSERT_TRUE(returned) << "a cue waited for its file to be decoded";
  advance(0.5);
  EXPECT_NEAR(heard.lastAudible(), 0.2, kSampleTime) << "the cue was heard before its file was decoded";
  ASSERT_TRUE(waitForCueFiles(kDecodingLimit));
  cue("ding.au");
  advance(0.5);
  EXPECT_GT(heard.toneLevel(kHigh, 0.75, 0.95), kSounding);
  EXPECT_NEAR(heard.lastAudible(), 1.0, kSampleTime);
}

// Whatever cannot be decoded is silent: missing, not sound, empty, not a regular file, too large.
TEST_F(SoundTest, FilesThatCannotPlayAreSilent) {
  std::ofstream(dir / "text.au") << std::string(4000, 'g');
  std::ofstream(dir / "empty.au");
  ASSERT_EQ(mkfifo((dir / "pipe.au").c_str(), 0600), 0);
  fs::create_symlink("/dev/ptmx", dir / "device.au");
  fs::create_directory(dir / "folder.au");
  writeAuTone(dir / "huge.au", kLow, 0.3);
  extendWithHole(dir / "huge.au", kMaxSoundFileBytes + 1);
  const char* files[] = {"missing.au", "text.au", "empty.au", "pipe.au", "device.au", "folder.au", "huge.au"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    DecodedSound sound;
    EXPECT_FALSE(decodeSoundFile(name(dir / file).c_str(), sound));
    EXPECT_TRUE(sound.samples.empty());
    load({file});
    cue(file);
    advance(0.1);
  }
  EXPECT_LT(heard.peak(), 1e-4f);
}

// The seven shipped cues decode to short, clearly audible mono sounds.
TEST(SoundFile, ShippedCuesDecode) {
  const char* names[] = {"ding.au",   "bubble.au", "beep_arcade.au", "beep_drop_of_water.au",
                         "cymbal.au", "Door-1.au", "bluejay2.au"};
  for (const char* file : names) {
    SCOPED_TRACE(file);
    DecodedSound sound;
    ASSERT_TRUE(decodeSoundFile(file, sound));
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
  writeAuTone(dir / "two.au", kLow, 0.1, 2);
  writeAuTone(dir / "four.au", kLow, 0.1, 4);
  DecodedSound sound;
  ASSERT_TRUE(decodeSoundFile((dir / "two.au").c_str(), sound));
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.samples.size(), 2u * 2205);
  ASSERT_TRUE(decodeSoundFile((dir / "four.au").c_str(), sound));
  EXPECT_EQ(sound.channels, 1);
  ASSERT_EQ(sound.samples.size(), 2205u);
  // Four equal channels mix down to the same wave, not to four times it.
  EXPECT_NEAR(sound.samples[55], 0.3 * 32767 * std::sin(2 * std::numbers::pi * kLow * 55 / kToneRate), 50);
}

// A Sun audio header (all fields big-endian) claiming `dataBytes` of sound, followed by a hole
// that makes the file `fileBytes` long without taking space on the disk.
void writeAuHeader(const fs::path& path, uint32_t encoding, uint32_t rate, uint32_t channels, uint32_t dataBytes,
                   std::uintmax_t fileBytes) {
  std::string header;
  for (uint32_t field : {0x2e736e64u, 24u, dataBytes, encoding, rate, channels})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(field >> shift));
  spit(path, header);
  extendWithHole(path, fileBytes);
}

constexpr uint32_t kPcm16 = 3, kPcm24 = 4;

// Whatever a header claims, a file decodes a bounded amount: a file over 64 MiB and formats a
// cue cannot play are refused at the open, the rest are cut at 30 seconds or 2,880,000
// samples, whichever comes first.
TEST_F(SoundTest, AbsurdHeadersAreRefusedOrCut) {
  const struct {
    const char* what;
    uint32_t encoding, rate, channels;
    std::uintmax_t fileBytes;
    size_t samples;  // what is kept; 0: refused
    int keptChannels;
  } cases[] = {
      {"1024 channels at 384 kHz", kPcm24, 384000, 1024, kMaxSoundFileBytes, 0, 0},
      {"9 channels", kPcm16, 48000, 9, kMaxSoundFileBytes, 0, 0},
      {"384 kHz", kPcm16, 384000, 1, kMaxSoundFileBytes, 0, 0},
      {"500 Hz", kPcm16, 500, 1, kMaxSoundFileBytes, 0, 0},
      {"stereo at 48 kHz", kPcm16, 48000, 2, kMaxSoundFileBytes, kMaxSoundSamples, 2},
      {"stereo at 48 kHz, a byte over 64 MiB", kPcm16, 48000, 2, kMaxSoundFileBytes + 1, 0, 0},
      {"stereo at 48 kHz, 4 GiB", kPcm16, 48000, 2, 4ull << 30, 0, 0},
      {"mono at 22050 Hz, 24-bit", kPcm24, 22050, 1, kMaxSoundFileBytes, 30 * 22050, 1},
      {"8 channels at 192 kHz, mixed down", kPcm24, 192000, 8, kMaxSoundFileBytes, kMaxSoundSamples / 8, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeAuHeader(dir / "giant.au", c.encoding, c.rate, c.channels, 0xFFFFFFFFu, c.fileBytes);
    DecodedSound sound;
    EXPECT_EQ(decodeSoundFile((dir / "giant.au").c_str(), sound), c.samples > 0);
    EXPECT_EQ(sound.samples.size(), c.samples);
    EXPECT_EQ(sound.channels, c.keptChannels);
  }
}

// What libsndfile's decoders print on standard error while `work` runs (libmpg123 warns about
// a damaged MP3 stream unless told to keep quiet).
template <typename Work>
std::string standardErrorOf(const fs::path& scratch, Work work) {
  std::fflush(stderr);
  const int saved = dup(2);
  const int file = open((scratch / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 2);
  close(file);
  work();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  return slurp(scratch / "stderr");
}

// A valid compressed file under a cue's name, followed by a hole that takes no disk space: up
// to 64 MiB in all it decodes to its sound, larger it is refused before anything is read. A
// long one is cut at 30 seconds. Nothing is printed, and through the output each plays.
TEST_F(SoundTest, CompressedFilesWithHolesAndLongOnes) {
  constexpr int kRate = 8000;  // cheap to encode and decode, even under valgrind
  for (const SoundFormat& format : compressedFormats()) {
    SCOPED_TRACE(format.name);
    const fs::path tone = dir / "tone.au", holed = dir / "holed.au", huge = dir / "huge.au", longer = dir / "long.au";
    if (!writeTone(tone, format.format, kRate, kLow, 0.5)) {
      ADD_FAILURE() << "this libsndfile cannot write " << format.name;
      continue;
    }
    fs::copy_file(tone, holed, fs::copy_options::overwrite_existing);
    extendWithHole(holed, kMaxSoundFileBytes);
    fs::copy_file(tone, huge, fs::copy_options::overwrite_existing);
    extendWithHole(huge, 16ull << 30);
    ASSERT_TRUE(writeTone(longer, format.format, kRate, kLow, 40));

    DecodedSound sound;
    const std::string printed = standardErrorOf(dir, [&] {
      ASSERT_TRUE(decodeSoundFile(holed.c_str(), sound));
      EXPECT_EQ(sound.sampleRate, kRate);
      EXPECT_NEAR(static_cast<double>(sound.samples.size()) / kRate, 0.5, 0.05);
      EXPECT_FALSE(decodeSoundFile(huge.c_str(), sound));
      ASSERT_TRUE(decodeSoundFile(longer.c_str(), sound));
      EXPECT_EQ(sound.samples.size(), static_cast<size_t>(kMaxSoundSeconds * kRate));
    });
    EXPECT_EQ(printed, "");

    closeSound();
    ASSERT_TRUE(openLoopbackSound(kMixRate));
    heard.mono.clear();
    load({"holed.au", "huge.au", "long.au"});
    cue("holed.au");
    advance(0.6);
    cue("huge.au");
    advance(0.1);
    cue("long.au");
    advance(0.5);
    EXPECT_GT(heard.toneLevel(kLow, 0.1, 0.4), kSounding);
    EXPECT_LT(heard.toneLevel(kLow, 0.61, 0.7), kSilent) << "the refused file sounded";
    EXPECT_GT(heard.toneLevel(kLow, 0.8, 1.2), kSounding);
  }
}

// The sound guide's tones play beside the cues, never stopping one, and are short.
TEST_F(SoundTest, GuideToneSoundsBesideACueAndEndsSoon) {
  writeAuTone(dir / "long.au", kLow, 1.6);
  load({"long.au"});
  cue("long.au");
  advance(0.3);
  GuideTone tone;
  tone.timbre = GuideTimbre::Bell;
  tone.frequency = static_cast<float>(kHigh);
  tone.bearing = 60.0f;
  tone.gain = 0.6f;
  playGuideTone(tone);
  advance(1.6);
  EXPECT_GT(heard.toneLevel(kHigh, 0.31, 0.4), kSounding) << "no guide tone";
  EXPECT_GT(heard.toneLevel(kLow, 0.35, 0.65), kSounding) << "the guide tone stopped the cue";
  EXPECT_LT(heard.toneLevel(kHigh, 0.6, 1.5), kSilent) << "a guide tone is short";
}

}  // namespace
