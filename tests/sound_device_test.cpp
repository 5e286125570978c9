// The sound output on a real device and at the end of the process. Each case plays in a child
// process of its own, so that the device opens with that case's configuration (OpenAL Soft's
// file-writing output, or a device that cannot open) and closes through the normal exit path,
// which is what completes the output file. No case here looks at when something sounded: that
// is tests/sound_test.cpp's, on a loopback device the test mixes itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "media/sound.h"
#include "media/sound_file.h"
#include "media/sound_loopback.h"
#include "support/files.h"
#include "support/sound_files.h"
#include "support/wave_output.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
constexpr double kLow = 440.0;

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A RIFF file whose size field was filled in when the writer closed it (an open one says 0 or -1).
bool riffSizeIsFinal(const fs::path& path) {
  const std::string header = slurp(path).substr(0, 8);
  if (header.size() < 8) return false;
  std::uintmax_t size = 0;
  for (int i = 7; i >= 4; --i) size = size << 8 | static_cast<unsigned char>(header[i]);
  return size + 8 == fs::file_size(path);
}

struct ChildRun {
  int exitStatus = -1;
  double seconds = 0;  // from the fork to the end of the child
  std::string out, err;
  Recording recording;
};

// A scratch folder with sound files; `play` runs in a child process whose working directory
// it is, with OpenAL Soft configured by `config` (the wave output writes out.wav there).
class SoundDeviceTest : public ::testing::Test {
 protected:
  std::string waveConfig() const { return waveOutputConfig(dir / "out.wav"); }

  ChildRun runChild(const std::string& config, const std::function<void()>& play) {
    std::ofstream(dir / "alsoft.conf") << config;
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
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
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = slurp(dir / "stdout");
    run.err = slurp(dir / "stderr");
    run.recording = readRecording(dir / "out.wav");
    return run;
  }

  ScratchDir scratch{"vellomar-sound"};
  const fs::path dir = scratch.path();
};

TEST_F(SoundDeviceTest, CueIsHeardAndOutputIsCompleteAtExit) {
  ASSERT_TRUE(writeTone(dir / "ding.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 22050, kLow, 0.3));
  const ChildRun run = runChild(waveConfig(), [] {
    openSound({"ding.au"});
    if (!waitForCueFiles(120s)) std::exit(4);
    playCue("ding.au");
    pause(1.0);
  });
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_TRUE(riffSizeIsFinal(dir / "out.wav")) << "the device was not closed at exit";
  ASSERT_GT(run.recording.rate, 0) << "no readable output file";
  const double start = run.recording.onset();
  ASSERT_GE(start, 0) << "the cue was not heard";
  EXPECT_GT(run.recording.toneLevel(kLow, start + 0.05, start + 0.2), 0.05);
}

// Whatever cannot play is silence: no message, no failure, and the caller carries on.
TEST_F(SoundDeviceTest, UnplayableCuesAreSilent) {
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
    if (content == "tone") {
      ASSERT_TRUE(writeTone(dir / "cue.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 22050, kLow, 0.2));
    }
    if (content == "text") std::ofstream(dir / "cue.au") << std::string(4000, 'g');
    if (c.file && content.empty()) std::ofstream(dir / "cue.au");
    const ChildRun run = runChild(c.waveOutput ? waveConfig() : c.deviceConfig, [] {
      std::vector<std::string> heard;
      setCueListener([&](const char* name) { heard.push_back(name); });
      openSound({"cue.au"});
      waitForCueFiles(120s);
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

// The process ends at once (Esc exits) while the output decodes a slow file and hundreds more
// wait: the file under way is cancelled, the rest are dropped. Each is 64 MiB of Ogg Vorbis,
// nearly all of it a hole, which a decoder reads through to its end: decoded one after the
// other they would keep the process for a minute or more.
TEST_F(SoundDeviceTest, ExitIsPromptWhileFilesAreDecoding) {
  constexpr int kFiles = 400;
  const fs::path tone = dir / "tone.ogg";
  ASSERT_TRUE(writeTone(tone, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, kLow, 0.5));
  for (int k = 0; k < kFiles; ++k) {
    const fs::path slow = dir / ("slow-" + std::to_string(k) + ".au");
    fs::copy_file(tone, slow);
    extendWithHole(slow, kMaxSoundFileBytes);
  }
  const ChildRun run = runChild(waveConfig(), [] {
    std::vector<std::string> names;
    for (int k = 0; k < kFiles; ++k) names.push_back("slow-" + std::to_string(k) + ".au");
    for (const std::string& name : names) openSound({name.c_str()});
    pause(0.2);
    std::exit(0);
  });
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_LT(run.seconds, 30.0) << "the end of the process waited for the files";
}
}  // namespace
