// What the built game does when a player's data file is wrong. Each test runs the program in a
// scratch folder holding the shipped data with files spoiled in every way a file can be (gone,
// empty, cut short, far too long, garbage, a NUL or non-ASCII bytes inside, CR LF line ends, a
// folder in its place). The game either prints one line naming the file and exits with status
// 1, or plays on: it is then driven with keys for a moment and must still be running, having
// printed nothing. The table "When a file is wrong" in README.md is what these tests back.
//
// Each test program runs its own X server, so that the keys it sends reach its own game
// whatever else is running on the display the suite uses.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/main.h"
#include "game/visibility.h"
#include "models/model.h"
#include "support/private_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void spit(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// ---- A private X server, started on first use and stopped when the test program ends ----

const std::string& privateDisplay() {
  static PrivateDisplay display;
  return display.name();
}

// ---- Running the game ----

bool xdotool(const std::string& arguments) {
  const std::string command =
      "DISPLAY=" + privateDisplay() + " timeout 20 xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

enum class Build { Full, Reduced };

struct GameRun {
  bool exited = false;  // ended by itself
  int status = -1;      // its exit status when it did
  bool playedOn = false;  // still running after the keys, and then ended as the build allows
  std::string trouble;    // why it did not, when it did not
  std::string out, err;
};

// A line that the sanitizers or the C++ runtime would print; the game itself writes nothing to
// standard error.
bool quiet(const std::string& err) { return err.empty(); }

class Game {
 public:
  Game(Build build, const fs::path& dir) {
    const fs::path program = build == Build::Full ? VELLOMAR_PATH : VELLOMAR_REDUCED_PATH;
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", privateDisplay().c_str(), 1);
      if (!freopen((dir / "../stdout").c_str(), "w", stdout) ||
          !freopen((dir / "../stderr").c_str(), "w", stderr) || chdir(dir.c_str()) != 0)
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

  // Whether the game's window is up (mapped, so that it can take keys).
  static bool hasWindow() { return xdotool("search --onlyvisible --name '^Vellomar$'"); }

  // Sends keys to the game's window. With no window manager the keyboard follows the pointer,
  // so the pointer goes into the window (setting the focus outright sometimes left it on the
  // window of the game before).
  static bool press(const std::string& keys) {
    return xdotool("search --onlyvisible --name '^Vellomar$' mousemove --window %1 250 250 key --delay 10 " +
                   keys);
  }

  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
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
GameRun play(Build build, const fs::path& dir, const std::string& keys) {
  GameRun run;
  {
    Game game(build, dir);
    // A bad maze or bird model ends the game before its window shows, a bad model during the
    // first frame, which is drawn soon after.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!(run.exited = game.waitForExit(100ms, run.status)) && !Game::hasWindow() &&
           std::chrono::steady_clock::now() < deadline) {
    }
    // The keys go in while the first frame is drawn: a bad model ends the game meanwhile.
    if (!run.exited) {
      const bool pressed = Game::press(keys);
      if (!(run.exited = game.waitForExit(1s, run.status))) {
        int status = -1;
        // xdotool may complain as the window goes away under it; the exit status tells.
        if (build == Build::Full) Game::press("Escape");
        run.playedOn = pressed && (build == Build::Reduced ||
                                   (game.waitForExit(kPatience, status) && status == 255));
        if (!pressed) run.trouble = "the keys could not be sent";
        else if (!run.playedOn) run.trouble = "Esc gave status " + std::to_string(status);
      }
    }
  }
  run.out = slurp(dir / "../stdout");
  run.err = slurp(dir / "../stderr");
  return run;
}

// ---- The ways a file is spoiled ----

enum class Spoil { Missing, Empty, Truncated, Oversized, Garbage, Nul, NonAscii, CrLf, Directory };

const Spoil kAllSpoils[] = {Spoil::Missing, Spoil::Empty,    Spoil::Truncated,
                            Spoil::Oversized, Spoil::Garbage, Spoil::Nul,
                            Spoil::NonAscii, Spoil::CrLf,    Spoil::Directory};

const char* spoilName(Spoil s) {
  static const char* names[] = {"missing", "empty", "truncated", "oversized", "binary garbage",
                                "a NUL byte inside", "non-ASCII bytes inside", "CR LF line ends",
                                "a directory"};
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
    case Spoil::NonAscii:
      spit(file, original.substr(0, middle) + "\xC3\xA9\xFF" + original.substr(middle));
      break;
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
  }
}

// ---- The scratch folder ----

class Scratch {
 public:
  // The data of a build, copied from the run directory the tests start in.
  explicit Scratch(Build build) {
    char pattern[] = "/tmp/vellomar-bad-files-XXXXXX";
    root_ = mkdtemp(pattern);
    dir_ = root_ / "game";
    const fs::path data = build == Build::Full ? fs::current_path() : fs::current_path() / "reduced";
    fs::create_directory(dir_);
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path root_, dir_;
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
  EXPECT_TRUE(run.playedOn) << run.trouble << "; exited: " << run.exited << " status " << run.status << "\nstdout: " << run.out
                            << "\nstderr: " << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(quiet(run.err)) << run.err;
}

struct FileCase {
  const char* label;               // test name
  Build build;
  std::vector<std::string> files;  // spoiled together, the same way
  Outcome (*expected)(Spoil);
  const char* maze = nullptr;      // a maze of the test's own in place of the shipped one
};

Outcome modelOutcome(Spoil s) {
  switch (s) {
    case Spoil::Missing:
    case Spoil::Directory: return Outcome::CannotOpen;
    case Spoil::CrLf: return Outcome::PlaysOn;
    default: return Outcome::CannotRead;
  }
}

Outcome mazeOutcome(Spoil s) {
  switch (s) {
    case Spoil::Missing:
    case Spoil::Directory: return Outcome::CannotOpen;
    case Spoil::Empty:      // no start cell
    case Spoil::Oversized:  // more than 500 lines
      return Outcome::CannotRead;
    // A shorter maze, or cells that mean nothing; the garbage holds an 'X', '.' cells and no
    // line over 500 bytes, so it is a maze like any other.
    default: return Outcome::PlaysOn;
  }
}

Outcome alwaysPlays(Spoil) { return Outcome::PlaysOn; }

// A corridor walked north from the start: a door, an orb, a freezer, a perched bird, the
// teleporter '1' to '2', then a wall: 130 steps north sound every cue on the way.
const char* kCueWalk = [] {
  static std::string maze;
  const char ahead[] = "##...2.......1...F......Z.O.D.X#";  // rows 1 to 31 of column 14
  for (int row = 0; row < 32; ++row)
    maze += std::string(13, ' ') + (row == 0 || row == 31 ? "###" : std::string("#") + ahead[row] + "#") + "\n";
  return maze.c_str();
}();

const std::vector<std::string> kSounds = {"ding.au", "bubble.au", "beep_arcade.au", "beep_drop_of_water.au",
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
    const GameRun run = play(c.build, scratch.dir(), keysFor(c.build, c.maze ? 130 : 30));
    const Outcome expected = c.expected(how);
    if (expected == Outcome::PlaysOn)
      expectPlaysOn(run);
    else
      expectRefusal(run, expected, c.build, c.files[0]);
  }
}

std::vector<FileCase> fileCases() {
  std::vector<FileCase> cases = {
      {"FullMaze", Build::Full, {"maze.txt"}, mazeOutcome},
      {"ReducedMaze", Build::Reduced, {"maze.txt"}, mazeOutcome},
      {"FullTextures", Build::Full, {"wall-leaf2.raw", "wall.raw", "grass1.raw"}, alwaysPlays},
      {"FullSounds", Build::Full, kSounds, alwaysPlays, kCueWalk},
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
