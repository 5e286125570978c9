// What the built game does when a player's data file is wrong. Each test runs the program in a
// scratch folder holding the shipped data with files spoiled in every way a file can be (gone,
// empty, cut short, far too long, garbage, a NUL or non-ASCII bytes inside, CR LF line ends, a
// folder, a named pipe or a device in its place), and with files that go past the game's
// limits. The game either prints one line naming the file and exits with status 1, or plays
// on: it is then driven with keys for a moment and must still be running, having printed
// nothing. Sound goes to OpenAL Soft's wave-file output, so that every cue file is really read
// and what was heard can be checked. The tables of "When a file is wrong" in docs/files.md are
// what these tests back.
//
// Each test program runs its own X server, so that the keys it sends reach its own game
// whatever else is running on the display the suite uses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/main.h"
#include "game/visibility.h"
#include "models/model.h"
#include "support/data_scratch.h"
#include "support/files.h"
#include "support/private_display.h"
#include "support/sound_files.h"
#include "support/wave_output.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---- Running the game ----

bool xdotool(const std::string& arguments) {
  const std::string command = "DISPLAY=" + privateDisplay() + " timeout 20 xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

enum class Build { Full, Reduced };

struct GameRun {
  bool exited = false;    // ended by itself
  int status = -1;        // its exit status when it did
  bool playedOn = false;  // still running after the keys, and then ended as the build allows
  std::string trouble;    // why it did not, when it did not
  double escSeconds = 0;  // from Esc to the end of the game (full build)
  std::string out, err;
  Recording sound;  // what the game played
};

// A line that the sanitizers or the C++ runtime would print; the game itself writes nothing to
// standard error.
bool quiet(const std::string& err) { return err.empty(); }

class Game {
 public:
  Game(Build build, const fs::path& dir) {
    const fs::path program = build == Build::Full ? VELLOMAR_PATH : VELLOMAR_REDUCED_PATH;
    // Sound goes to a wave file beside the game's folder, as a sound card would play it.
    std::ofstream(dir / "../alsoft.conf") << waveOutputConfig(dir / "../out.wav");
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", privateDisplay().c_str(), 1);
      setenv("ALSOFT_CONF", (dir / "../alsoft.conf").c_str(), 1);
      if (!freopen((dir / "../stdout").c_str(), "w", stdout) || !freopen((dir / "../stderr").c_str(), "w", stderr) ||
          chdir(dir.c_str()) != 0)
        _exit(127);
      execl(program.c_str(), program.filename().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Waits up to `limit` for the game to end by itself.
  bool waitForExit(std::chrono::milliseconds limit, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        pid_ = -1;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(20ms);
    }
  }

  // Waits until the game's cue decoder has decoded every file it was given: its thread (named
  // "vellomar-cues" by the game) sleeps and its processor time has stopped growing. A cue whose
  // file is not decoded yet is silent, so a test that listens for cues waits for this first;
  // on a busy machine, or under the sanitizers, decoding giant files takes a while. False when
  // it has not settled within `limit`.
  bool waitForCuesDecoded(std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    long long lastTime = -1;
    int steady = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      const long long time = decoderTime();
      steady = time >= 0 && time == lastTime ? steady + 1 : 0;
      if (steady >= 5) return true;
      lastTime = time;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // Whether the game's window is up (mapped, so that it can take keys).
  static bool hasWindow() { return xdotool("search --onlyvisible --name '^Vellomar$'"); }

  // Sends keys to the game's window. With no window manager the keyboard follows the pointer,
  // so the pointer goes into the window (setting the focus outright sometimes left it on the
  // window of the game before).
  static bool press(const std::string& keys) {
    return xdotool("search --onlyvisible --name '^Vellomar$' mousemove --window %1 250 250 key --delay 10 " + keys);
  }

  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  // The decoder thread's processor time in clock ticks while it sleeps, or -1 while it works or
  // is not there.
  long long decoderTime() const {
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
      if (slurp(task.path() / "comm") != "vellomar-cues\n") continue;
      // After the name in parentheses: state, then 10 fields, then user and system time.
      const std::string stat = slurp(task.path() / "stat");
      std::istringstream fields(stat.substr(stat.rfind(')') + 1));
      std::string state, skip;
      long long user = 0, system = 0;
      fields >> state;
      for (int i = 0; i < 10; ++i) fields >> skip;
      fields >> user >> system;
      return state == "S" ? user + system : -1;
    }
    return -1;
  }

  pid_t pid_ = -1;
};

// How long a game may take to fail or to open its window; sanitizer builds under a software
// renderer are slow to start.
constexpr auto kPatience = 60s;

std::string repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key + ' ';
  return keys;
}

// Keys that reach every rule a build knows: textures, fog, map view, turns, and a walk of
// `steps` forward from the start (through whatever the maze puts ahead).
std::string keysFor(Build build, int steps) {
  if (build == Build::Reduced) return "j l " + repeat("i", steps);
  return "t f m m j j l l " + repeat("i", steps) + "t f";
}

// Runs the game in `dir`. A game that ends by itself within kPatience is reported with its
// status; one that is still running is driven with keys for a while and must still be running
// after them; the full build is then ended with Esc (status 255), the reduced one, which has no
// quit key, is stopped.
GameRun play(Build build, const fs::path& dir, const std::string& keys, bool listening = false) {
  GameRun run;
  {
    Game game(build, dir);
    // A bad maze or bird model ends the game before its window shows, a bad model during the
    // first frame, which is drawn soon after.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!(run.exited = game.waitForExit(100ms, run.status)) && !Game::hasWindow() &&
           std::chrono::steady_clock::now() < deadline) {
    }
    // The keys go in while the first frame is drawn: a bad model ends the game meanwhile. The
    // reduced build, which no key ends, is given longer, as on a busy machine that frame is slow.
    if (!run.exited && listening && !game.waitForCuesDecoded(120s))
      ADD_FAILURE() << "the cue files were still being decoded after 120 s";
    if (!run.exited) {
      const bool pressed = Game::press(keys);
      // A game that listens is given longer before Esc: on a busy machine its keys can wait in
      // the queue, and a walk taken in the same moment as Esc would end before a cue is mixed.
      const auto walk = build == Build::Reduced ? 3s : listening ? 4s : 1s;
      if (!(run.exited = game.waitForExit(walk, run.status))) {
        int status = -1;
        // xdotool may complain as the window goes away under it; the exit status tells.
        const auto esc = std::chrono::steady_clock::now();
        if (build == Build::Full) Game::press("Escape");
        const bool ended = build == Build::Full && game.waitForExit(kPatience, status);
        run.escSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - esc).count();
        if (ended && status != 255) {
          // Not Esc's status: the game ended by itself, its first frame slower than the wait.
          run.exited = true;
          run.status = status;
        } else {
          run.playedOn = pressed && (build == Build::Reduced || ended);
          if (!pressed)
            run.trouble = "the keys could not be sent";
          else if (!run.playedOn)
            run.trouble = "Esc did not end the game";
        }
      }
    }
  }
  run.out = slurp(dir / "../stdout");
  run.err = slurp(dir / "../stderr");
  run.sound = readRecording(dir / "../out.wav");
  return run;
}

// ---- The ways a file is spoiled ----

enum class Spoil { Missing, Empty, Truncated, Oversized, Garbage, Nul, NonAscii, CrLf, Directory, Pipe, Device };

const Spoil kAllSpoils[] = {Spoil::Missing,   Spoil::Empty, Spoil::Truncated, Spoil::Oversized,
                            Spoil::Garbage,   Spoil::Nul,   Spoil::NonAscii,  Spoil::CrLf,
                            Spoil::Directory, Spoil::Pipe,  Spoil::Device};

const char* spoilName(Spoil s) {
  static const char* names[] = {"missing",
                                "empty",
                                "truncated",
                                "oversized",
                                "binary garbage",
                                "a NUL byte inside",
                                "non-ASCII bytes inside",
                                "CR LF line ends",
                                "a directory",
                                "a named pipe",
                                "a device"};
  return names[static_cast<int>(s)];
}

// The same bytes every run: a fixed linear congruential sequence.
std::string garbage(size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 16);
  }
  return bytes;
}

void spoil(const fs::path& file, Spoil how) {
  const std::string original = slurp(file);
  const size_t middle = original.size() / 2;
  switch (how) {
    case Spoil::Missing: fs::remove(file); break;
    case Spoil::Empty: spit(file, ""); break;
    case Spoil::Truncated: spit(file, original.substr(0, middle)); break;
    case Spoil::Oversized: {
      // The file over and over, past every size cap the game has (16 MiB for models).
      std::string big;
      while (big.size() <= (17u << 20)) big += original;
      spit(file, big);
      break;
    }
    case Spoil::Garbage: spit(file, garbage(std::max<size_t>(original.size(), 4096))); break;
    case Spoil::Nul: spit(file, original.substr(0, middle) + '\0' + original.substr(middle)); break;
    case Spoil::NonAscii: spit(file, original.substr(0, middle) + "\xC3\xA9\xFF" + original.substr(middle)); break;
    case Spoil::CrLf: {
      std::string crlf;
      for (char c : original) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      spit(file, crlf);
      break;
    }
    case Spoil::Directory:
      fs::remove(file);
      fs::create_directory(file);
      break;
    // With no writer, opening a named pipe waits for one, and reading a terminal's master side
    // waits for input.
    case Spoil::Pipe:
      fs::remove(file);
      mkfifo(file.c_str(), 0600);
      break;
    case Spoil::Device:
      fs::remove(file);
      fs::create_symlink(fs::exists("/dev/ptmx") ? "/dev/ptmx" : "/dev/null", file);
      break;
  }
}

// ---- The scratch folder ----

// The data of a build, copied from the run directory the tests start in.
struct Scratch : DataScratch {
  explicit Scratch(Build build) : DataScratch(build == Build::Reduced) {}
};

// ---- What must happen ----

enum class Outcome { PlaysOn, CannotOpen, CannotRead };

// The one line that names the file and ends the game with status 1.
void expectRefusal(const GameRun& run, Outcome outcome, Build build, const std::string& file) {
  ASSERT_TRUE(run.exited) << "still running; stdout: " << run.out;
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  if (outcome == Outcome::CannotOpen) {
    std::string line = "Couldn't open file " + file + "\n";
    if (file == "maze.txt") line = build == Build::Full ? "Couldn't open mazefile file \n" : "Couldn't open file\n";
    EXPECT_EQ(run.out, line);
  } else {
    const std::string start = "Couldn't read file " + file + ": ";
    EXPECT_EQ(run.out.rfind(start, 0), 0u) << run.out;
    EXPECT_GT(run.out.size(), start.size() + 1) << "says nothing about what is wrong";
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "not one line: " << run.out;
  }
  EXPECT_TRUE(quiet(run.err)) << run.err;
}

void expectPlaysOn(const GameRun& run) {
  EXPECT_TRUE(run.playedOn) << run.trouble << "; exited: " << run.exited << " status " << run.status
                            << "\nstdout: " << run.out << "\nstderr: " << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(quiet(run.err)) << run.err;
}

struct FileCase {
  const char* label;  // test name
  Build build;
  std::vector<std::string> files;  // spoiled together, the same way
  Outcome (*expected)(Spoil);
  const char* maze = nullptr;      // a maze of the test's own in place of the shipped one
  bool (*heard)(Spoil) = nullptr;  // whether the recording holds sound; null: not looked at
};

// Whatever is not a regular file is answered as a missing file.
bool notAFile(Spoil s) {
  return s == Spoil::Missing || s == Spoil::Directory || s == Spoil::Pipe || s == Spoil::Device;
}

Outcome modelOutcome(Spoil s) {
  if (notAFile(s)) return Outcome::CannotOpen;
  switch (s) {
    case Spoil::CrLf: return Outcome::PlaysOn;
    default: return Outcome::CannotRead;
  }
}

Outcome mazeOutcome(Spoil s) {
  if (notAFile(s)) return Outcome::CannotOpen;
  switch (s) {
    case Spoil::Empty:      // no start cell
    case Spoil::Oversized:  // more than 500 lines
      return Outcome::CannotRead;
    // A shorter maze, or cells that mean nothing; the garbage holds an 'X', '.' cells and no
    // line over 500 bytes, so it is a maze like any other.
    default: return Outcome::PlaysOn;
  }
}

Outcome alwaysPlays(Spoil) { return Outcome::PlaysOn; }

// With every cue file spoiled the same way, whether anything is heard on the walk.
bool cuesSound(Spoil s) { return !(notAFile(s) || s == Spoil::Empty || s == Spoil::Garbage); }

// A corridor walked north from the start: a door, an orb, a freezer, a perched bird, the
// teleporter '1' to '2', then a wall: 130 steps north sound every cue on the way.
const char* kCueWalk = [] {
  static std::string maze;
  const char ahead[] = "##...2.......1...F......Z.O.D.X#";  // rows 1 to 31 of column 14
  for (int row = 0; row < 32; ++row)
    maze += std::string(13, ' ') + (row == 0 || row == 31 ? "###" : std::string("#") + ahead[row] + "#") + "\n";
  return maze.c_str();
}();

const std::vector<std::string> kSounds = {"ding.au",   "bubble.au", "beep_arcade.au", "beep_drop_of_water.au",
                                          "cymbal.au", "Door-1.au", "bluejay2.au"};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.files[0]; }

class BadFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(BadFile, IsAnsweredAsTheTableSays) {
  const FileCase& c = GetParam();
  ASSERT_FALSE(privateDisplay().empty()) << "no X server";
  for (Spoil how : kAllSpoils) {
    SCOPED_TRACE(std::string(c.files[0]) + ": " + spoilName(how));
    Scratch scratch(c.build);
    if (c.maze) spit(scratch.dir() / "maze.txt", c.maze);
    for (const std::string& file : c.files) spoil(scratch.dir() / file, how);
    const GameRun run = play(c.build, scratch.dir(), keysFor(c.build, c.maze ? 130 : 30), c.heard != nullptr);
    const Outcome expected = c.expected(how);
    if (expected == Outcome::PlaysOn)
      expectPlaysOn(run);
    else
      expectRefusal(run, expected, c.build, c.files[0]);
    if (c.heard) {
      ASSERT_GT(run.sound.rate, 0) << "no sound output was written";
      if (c.heard(how))
        EXPECT_GT(run.sound.peak(), 0.05f) << "nothing was heard";
      else
        EXPECT_LT(run.sound.peak(), 1e-4f) << "a spoiled cue was heard";
    }
  }
}

std::vector<FileCase> fileCases() {
  std::vector<FileCase> cases = {
      {"FullMaze", Build::Full, {"maze.txt"}, mazeOutcome},
      {"ReducedMaze", Build::Reduced, {"maze.txt"}, mazeOutcome},
      {"FullTextures", Build::Full, {"wall-leaf2.raw", "wall.raw", "grass1.raw"}, alwaysPlays},
      {"FullSounds", Build::Full, kSounds, alwaysPlays, kCueWalk, cuesSound},
  };
  for (const char* model : {"wall", "door", "space", "start", "tele", "orb", "ped", "flutter"}) {
    const std::string file = std::string(model) + ".txt";
    cases.push_back({model, Build::Full, {file}, modelOutcome});
    if (std::string(model) != "flutter") cases.push_back({model, Build::Reduced, {file}, modelOutcome});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, BadFile, ::testing::ValuesIn(fileCases()), [](const auto& info) {
  const FileCase& c = info.param;
  std::string name = c.label;
  if (name.rfind("Full", 0) != 0 && name.rfind("Reduced", 0) != 0)
    name = std::string(c.build == Build::Full ? "Full_" : "Reduced_") + name;
  return name;
});

// ---- Files that go past a limit ----

// A maze whose '.' cells within rows and columns 0 to 99 are only where the random draws
// (k * 99 / 32767 per index) hardly ever land: (99, 99) needs k = 32767 twice in a row, which
// the game's sequence gives about once in a billion pairs, so it is refused; a cell of row or
// column 99 is found within 43 million pairs from any seed, so it plays.
TEST(FloorAtTheEdgeOfTheRandomRange, IsRefusedOnlyWhereTheDrawsCouldNotEnd) {
  ASSERT_FALSE(privateDisplay().empty()) << "no X server";
  auto floorAt = [](std::string firstRow, std::initializer_list<std::pair<int, int>> cells) {
    std::vector<std::string> rows(100);
    rows[0] = firstRow;
    for (auto [row, col] : cells) {
      rows[row].resize(std::max<size_t>(rows[row].size(), col + 1), '#');
      rows[row][col] = '.';
    }
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  };
  const struct {
    const char* what;
    Build build;
    std::string maze;
    const char* refusal;  // null: plays
  } cases[] = {
      {"full, only (99, 99)", Build::Full, floorAt("#X#", {{99, 99}}),
       "Couldn't read file maze.txt: the only '.' cell within rows and columns 0 to 99 is (99, 99), which a "
       "random placement almost never draws; the ottos need another\n"},
      {"full, only (0, 99)", Build::Full, floorAt("#X#", {{0, 99}}), nullptr},
      {"full, only (99, 0) and (99, 99)", Build::Full, floorAt("#X#", {{99, 0}, {99, 99}}), nullptr},
      {"reduced, a teleporter with (0, 4) and (99, 99)", Build::Reduced, floorAt("#XT#", {{0, 4}, {99, 99}}),
       "Couldn't read file maze.txt: a 'T' needs two '.' cells within rows and columns 0 to 99, not counting "
       "(99, 99), which a random teleport almost never draws, to send the player to\n"},
      {"reduced, a teleporter with (0, 4) and (0, 99)", Build::Reduced, floorAt("#XT#", {{0, 4}, {0, 99}}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch(c.build);
    spit(scratch.dir() / "maze.txt", c.maze);
    const GameRun run = play(c.build, scratch.dir(), keysFor(c.build, 10));
    if (c.refusal) {
      ASSERT_TRUE(run.exited) << "still running";
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, c.refusal);
    } else {
      expectPlaysOn(run);
    }
  }
}

// A Sun audio header claiming more sound than any file holds, in a sparse file of 64 MiB, the
// most a sound file may have.
void writeGiantSound(const fs::path& path, uint32_t encoding, uint32_t rate, uint32_t channels) {
  std::string header;
  for (uint32_t field : {0x2e736e64u, 24u, 0xFFFFFFFFu, encoding, rate, channels})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(field >> shift));
  spit(path, header);
  extendWithHole(path, 64u << 20);
}

// A compressed tone of `seconds`, followed by a hole that makes the file `bytes` long (0: none).
void writeCompressedTone(const fs::path& path, int format, double seconds, std::uintmax_t bytes) {
  ASSERT_TRUE(writeTone(path, format, 8000, 440, seconds)) << path;
  if (bytes) extendWithHole(path, bytes);
}

// Every cue file a giant of its own kind: a valid compressed tone padded with a hole to the
// 64 MiB a sound file may have, or to 16 GiB (refused before it is read); a long compressed
// file (cut at 30 seconds); Sun audio headers claiming 4 GiB, in a format no cue can play, or
// playable and cut. They are decoded beside the game, which keeps its pace, prints nothing
// (libmpg123 would warn about the damaged MP3), sounds the cues that can play, and ends at Esc.
TEST(GiantSoundFiles, AreRefusedOrCutAndTheGamePlaysOn) {
  ASSERT_FALSE(privateDisplay().empty()) << "no X server";
  Scratch scratch(Build::Full);
  spit(scratch.dir() / "maze.txt", kCueWalk);
  const fs::path& d = scratch.dir();
  constexpr std::uintmax_t kLimit = 64u << 20;
  writeCompressedTone(d / "ding.au", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.5, kLimit);
  writeCompressedTone(d / "bubble.au", SF_FORMAT_OGG | SF_FORMAT_OPUS, 0.5, kLimit);
  writeCompressedTone(d / "beep_arcade.au", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0.5, kLimit);
  writeCompressedTone(d / "beep_drop_of_water.au", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 40, 0);
  writeCompressedTone(d / "Door-1.au", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.5, 16ull << 30);
  writeCompressedTone(d / "bluejay2.au", SF_FORMAT_OGG | SF_FORMAT_OPUS, 40, 0);
  writeGiantSound(d / "cymbal.au", 4, 384000, 1024);  // 1024 channels of 24-bit at 384 kHz
  const GameRun run = play(Build::Full, scratch.dir(), keysFor(Build::Full, 130), true);
  expectPlaysOn(run);
  EXPECT_LT(run.escSeconds, 10.0);
  ASSERT_GT(run.sound.rate, 0) << "no sound output was written";
  EXPECT_GT(run.sound.peak(), 0.05f) << "no cue was heard";

  // The same files, playable and cut: 30 seconds of 16-bit stereo silence at 48 kHz each.
  for (const std::string& cue : kSounds) writeGiantSound(d / cue, 3, 48000, 2);
  const GameRun silent = play(Build::Full, scratch.dir(), keysFor(Build::Full, 130), true);
  expectPlaysOn(silent);
  EXPECT_LT(silent.escSeconds, 10.0);
  EXPECT_LT(silent.sound.peak(), 1e-4f);
}

// A model of `faces` triangles, `vertices` / 3 in all, small and scattered over the cell: no
// closed block, so that no wall hides what lies behind it, and every element of the kind in
// view is drawn.
std::string modelOfTinyFaces(int faces, int vertices) {
  std::string text = std::to_string(faces) + "\n0.6 0.6 0.6\n";
  for (int f = 0; f < faces; ++f) {
    const int n = vertices / faces + (f < vertices % faces ? 1 : 0);
    text += std::to_string(n) + "\n0 0 1\n";
    const double x = -2.4 + 0.3 * (f % 16), y = -2.4 + 0.3 * (f / 16 % 16);
    for (int v = 0; v < n; ++v)
      text += std::to_string(x + 0.1 * std::cos(v * 6.283 / n)) + " " +
              std::to_string(y + 0.1 * std::sin(v * 6.283 / n)) + " " + std::to_string(0.5 + f / 256) + "\n";
  }
  return text;
}

// A model may have 256 faces and 1024 vertices. At the limit, every kind at once, the game
// plays on and Esc ends it at once; one face or one vertex more is refused, naming the limit.
TEST(ModelLimits, AtTheLimitThePlayGoesOnAndBeyondItTheModelIsRefused) {
  ASSERT_FALSE(privateDisplay().empty()) << "no X server";
  const std::vector<std::string> kinds = {"wall.txt", "door.txt", "space.txt", "start.txt",
                                          "tele.txt", "orb.txt",  "ped.txt",   "flutter.txt"};
  {
    SCOPED_TRACE("every kind at the limit");
    Scratch scratch(Build::Full);
    for (const std::string& kind : kinds) spit(scratch.dir() / kind, modelOfTinyFaces(256, 1024));
    const GameRun run = play(Build::Full, scratch.dir(), keysFor(Build::Full, 30));
    expectPlaysOn(run);
    EXPECT_LT(run.escSeconds, 5.0) << "Esc took long to end the game";
  }
  const struct {
    const char* file;
    int faces, vertices;
    const char* refusal;
  } beyond[] = {
      {"wall.txt", 257, 771, "Couldn't read file wall.txt: it has 257 faces, more than the 256 a model may have\n"},
      {"orb.txt", 256, 1025,
       "Couldn't read file orb.txt: face 256 of 256: the faces so far have 1025 vertices, more than the 1024 a model "
       "may have\n"},
      {"flutter.txt", 100000, 300000,
       "Couldn't read file flutter.txt: it has 100000 faces, more than the 256 a model may have\n"},
  };
  for (const auto& c : beyond) {
    SCOPED_TRACE(c.file);
    Scratch scratch(Build::Full);
    spit(scratch.dir() / c.file, modelOfTinyFaces(c.faces, c.vertices));
    const GameRun run = play(Build::Full, scratch.dir(), keysFor(Build::Full, 5));
    ASSERT_TRUE(run.exited) << "still running";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.refusal);
  }
}

// A model whose vertices lie near the float limit reaches farther than float can say: its
// reach stays a number, and the frame still visits the cells in front of the player.
TEST(FarReachingModel, KeepsTheCellsAheadInView) {
  const ModelParseResult parsed =
      parseModel("1 1 1 1  3 0 0 1  3e38 3e38 0  -3e38 0 0  0 -3e38 0", NormalFormat::Decimal);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const float reach = parsed.model.horizontalRadius;
  EXPECT_LE(reach, std::numeric_limits<float>::max());
  camera.initialize(10, 10);
  for (float r : {reach, 1e12f}) {
    const CellRange range = FrameView::current(r).range();
    EXPECT_TRUE(range.firstRow <= 9 && 9 <= range.lastRow && range.firstCol <= 10 && 10 <= range.lastCol)
        << "reach " << r << ": rows " << range.firstRow << ".." << range.lastRow;
  }
}

}  // namespace
