// The installed game: `cmake --install` into a scratch DESTDIR, the tree it lays out, and the
// commands a player types (the launchers in the games folder) run from folders of a player's
// own: an empty one plays the shipped maze, one holding a maze plays that maze, a bad maze
// gives the game's own message. The starting folder must come out unchanged, and the private
// folder a launcher makes must be gone afterwards.
//
// The test program runs its own X server, so that the keys it sends reach its own game.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "support/commands.h"
#include "support/files.h"
#include "support/private_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ScratchDir {
 public:
  explicit ScratchDir(const char* what) {
    std::string pattern = std::string("/tmp/vellomar-install-") + what + "-XXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { fs::remove_all(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Every entry under `dir` with its bytes (a folder as "<folder>"), to see that nothing changed.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    found[name] = entry.is_directory() ? "<folder>" : slurp(entry.path());
  }
  return found;
}

// ---- The installed tree: one install per test program ----

const fs::path& installRoot() {
  static ScratchDir root("destdir");
  static const bool installed = [] {
    const CommandResult install = runCommand("DESTDIR=" + shellQuoted(root.path()) + " " + shellQuoted(CMAKE_COMMAND) +
                                             " --install " + shellQuoted(BUILD_DIR) + " --prefix /usr");
    EXPECT_EQ(install.status, 0) << install.output;
    return install.status == 0;
  }();
  (void)installed;
  return root.path();
}

fs::path installed(const std::string& path) { return installRoot() / "usr" / path; }

TEST(Install, LaysOutTheTreeTheWayDebianGamesAre) {
  const char* executables[] = {"games/vellomar",
                               "games/vellomar-reduced",
                               "games/vellomar-demo",
                               "games/vellomar-reduced-demo",
                               "libexec/vellomar/vellomar",
                               "libexec/vellomar/vellomar-reduced",
                               "libexec/vellomar/vellomar-demo",
                               "libexec/vellomar/vellomar-reduced-demo",
                               "libexec/vellomar/vellomar-demo-check",
                               "libexec/vellomar/vellomar-reduced-demo-check",
                               "games/calculate",
                               "games/mazecheck"};
  for (const char* path : executables) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(fs::is_regular_file(installed(path)));
    EXPECT_EQ(access(installed(path).c_str(), X_OK), 0);
  }
  const char* files[] = {"share/man/man6/vellomar.6",
                         "share/man/man6/vellomar-reduced.6",
                         "share/man/man6/vellomar-demo.6",
                         "share/man/man6/vellomar-reduced-demo.6",
                         "share/man/man1/calculate.1",
                         "share/man/man1/mazecheck.1",
                         "share/applications/org.vellomar.Vellomar.desktop",
                         "share/metainfo/org.vellomar.Vellomar.metainfo.xml",
                         "share/icons/hicolor/48x48/apps/org.vellomar.Vellomar.png",
                         "share/icons/hicolor/256x256/apps/org.vellomar.Vellomar.png"};
  for (const char* path : files) EXPECT_TRUE(fs::is_regular_file(installed(path))) << path;

  // The shipped data, full and reduced, as data/ holds it.
  const fs::path data = fs::path(SOURCE_DIR) / "data";
  EXPECT_EQ(contents(installed("share/games/vellomar")), contents(data));

  // Each icon is the size its folder says.
  for (const int size : {48, 64, 128, 256}) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    int width = 0, height = 0, channels = 0;
    const fs::path icon = installed("share/icons/hicolor/" + dir + "/apps/org.vellomar.Vellomar.png");
    EXPECT_TRUE(stbi_info(icon.c_str(), &width, &height, &channels)) << icon;
    EXPECT_EQ(width, size);
    EXPECT_EQ(height, size);
  }
}

TEST(Install, OnlyTheFullGameLinksTheSoundLibraries) {
  const struct {
    const char* program;
    bool withSound;
  } programs[] = {{"libexec/vellomar/vellomar", true}, {"libexec/vellomar/vellomar-reduced", false}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    const CommandResult needed = runCommand("readelf -d " + shellQuoted(installed(p.program)) + " | grep NEEDED");
    ASSERT_EQ(needed.status, 0) << needed.output;
    EXPECT_NE(needed.output.find("libglut"), std::string::npos) << needed.output;
    for (const char* library : {"libopenal", "libsndfile"})
      EXPECT_EQ(needed.output.find(library) != std::string::npos, p.withSound) << library << "\n" << needed.output;
  }
}

TEST(Install, ManPagesDesktopEntryAndMetainfoPassTheirCheckers) {
  for (const char* page :
       {"man6/vellomar.6", "man6/vellomar-reduced.6", "man6/vellomar-demo.6", "man1/calculate.1", "man1/mazecheck.1"}) {
    SCOPED_TRACE(page);
    // groff's warnings go to standard error; the page itself is thrown away.
    const CommandResult man = runCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l " +
                                         shellQuoted(installed(std::string("share/man/") + page)) + " 2>&1 >/dev/null");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.output, "");
    const CommandResult text =
        runCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + shellQuoted(installed(std::string("share/man/") + page)));
    EXPECT_NE(text.output.find("EXIT STATUS"), std::string::npos) << text.output;
  }
  const CommandResult desktop =
      runCommand("desktop-file-validate " + shellQuoted(installed("share/applications/org.vellomar.Vellomar.desktop")));
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "");
  const CommandResult metainfo = runCommand(
      "appstreamcli validate --no-net " + shellQuoted(installed("share/metainfo/org.vellomar.Vellomar.metainfo.xml")));
  EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

// ---- The launchers ----

bool xdotool(const std::string& arguments) {
  return runCommand("DISPLAY=" + privateDisplay() + " timeout 20 xdotool " + arguments + " >/dev/null").status == 0;
}

enum class Build { Full, Reduced };

// How a launcher is started, beyond the folder it starts in.
struct LaunchOptions {
  std::string tmpdir;                // TMPDIR, as the player's environment has it
  std::vector<std::string> options;  // the launcher's own, before GLUT's
  fs::path pathFirst;                // a folder put first on PATH (stand-in dialog tools)
};

// A launcher started the way a player starts it: from `folder`, with GLUT's -display option
// instead of DISPLAY (so that the test sees its arguments reach the game), and its private
// folder made in a temporary folder of the test's own.
class Launch {
 public:
  Launch(Build build, const fs::path& folder, const fs::path& tmp, const fs::path& outputs)
      : Launch(build, folder, LaunchOptions{tmp.string(), {}, {}}, outputs) {}

  Launch(Build build, const fs::path& folder, const LaunchOptions& how, const fs::path& outputs) : outputs_(outputs) {
    const fs::path launcher = installed(build == Build::Full ? "games/vellomar" : "games/vellomar-reduced");
    // The server is started here, by the test, not by the child.
    const std::string display = privateDisplay();
    std::vector<std::string> arguments = {launcher.filename().string()};
    arguments.insert(arguments.end(), how.options.begin(), how.options.end());
    arguments.insert(arguments.end(), {"-display", display});
    pid_ = fork();
    if (pid_ == 0) {
      // A group of its own, as a terminal gives a command, so that the test can signal the
      // whole group the way a terminal does, and end the game along with the launcher.
      setpgid(0, 0);
      unsetenv("DISPLAY");
      setenv("TMPDIR", how.tmpdir.c_str(), 1);
      if (!how.pathFirst.empty()) setenv("PATH", (how.pathFirst.string() + ":" + getenv("PATH")).c_str(), 1);
      // A game that SIGQUIT ends would write a core file; there is no need to wait for one.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      if (!freopen((outputs / "stdout").c_str(), "w", stdout) || !freopen((outputs / "stderr").c_str(), "w", stderr) ||
          chdir(folder.c_str()) != 0)
        _exit(127);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(launcher.c_str(), argv.data());
      _exit(127);
    }
    if (pid_ > 0) setpgid(pid_, pid_);
    group_ = pid_;
  }
  ~Launch() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  // Waits up to `limit` for the launcher to end; its exit status, or -1 when it did not.
  int waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  // Waits until the game's window is up, or the launcher has ended.
  bool windowUp() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (xdotool("search --onlyvisible --name '^Vellomar$'")) return true;
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG | WNOWAIT) == pid_) return false;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  void signal(int number) { kill(pid_, number); }
  // The signal to the launcher's whole process group, as a terminal sends Ctrl-C, Ctrl-\\ or a
  // hang-up to the command in the foreground.
  void signalGroup(int number) { kill(-pid_, number); }
  // Whether any process of the group is left a few seconds after the launcher has ended: a
  // game that outlived it. (A command of the launcher's own start, such as readlink, may take a
  // moment to end after it.)
  bool groupLeft() const {
    for (int tries = 0; tries < 50; ++tries) {
      if (kill(-group_, 0) != 0 && errno == ESRCH) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }

  std::string out() const { return slurp(outputs_ / "stdout"); }
  std::string err() const { return slurp(outputs_ / "stderr"); }

 private:
  pid_t pid_ = -1;
  pid_t group_ = -1;
  fs::path outputs_;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The share of pixels in [x0, x1) by [y0, y1), counted from the top left, that are not black.
  double litShare(int x0, int y0, int x1, int y1) const {
    int lit = 0, all = 0;
    for (int y = y0; y < y1 && y < height; ++y)
      for (int x = x0; x < x1 && x < width; ++x, ++all) {
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        lit += p[0] + p[1] + p[2] > 30;
      }
    return all ? static_cast<double>(lit) / all : 0.0;
  }
};

// What the game's window shows, by tools/xshot, once `drawn` says the picture is there (a
// sanitizer build under a software renderer takes a while over its first frame), or after
// 60 seconds.
template <typename Drawn>
Picture screenshot(const fs::path& file, Drawn drawn) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  Picture picture;
  do {
    std::this_thread::sleep_for(500ms);
    const CommandResult shot = runCommand("DISPLAY=" + privateDisplay() + " " + shellQuoted(XSHOT_PATH) + " " +
                                          shellQuoted(file) + " Vellomar");
    EXPECT_EQ(shot.status, 0) << shot.output;
    int channels = 0;
    picture = Picture();
    if (unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3)) {
      picture.rgb.assign(pixels, pixels + 3 * picture.width * picture.height);
      stbi_image_free(pixels);
    }
  } while (!drawn(picture) && std::chrono::steady_clock::now() < deadline);
  return picture;
}

// Most of a picture of a maze is lit: walls, floor, or both.
bool notBlack(const Picture& picture) { return picture.litShare(0, 0, picture.width, picture.height) > 0.3; }

// Ends the full game with Esc; the launcher's status must be the game's 255.
int pressEscape(Launch& launch) {
  xdotool("search --onlyvisible --name '^Vellomar$' mousemove --window %1 250 250 key Escape");
  return launch.waitForExit(60s);
}

TEST(Launcher, FromAnEmptyFolderPlaysTheShippedMaze) {
  const ScratchDir folder("empty"), tmp("tmp"), outputs("outputs");
  Launch launch(Build::Full, folder.path(), tmp.path(), outputs.path());
  ASSERT_TRUE(launch.windowUp()) << launch.out() << launch.err();
  EXPECT_TRUE(notBlack(screenshot(outputs.path() / "shot.png", notBlack))) << "the window is (nearly) black";
  EXPECT_EQ(pressEscape(launch), 255);
  EXPECT_EQ(launch.out(), "");
  EXPECT_TRUE(fs::is_empty(folder.path()));
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the launcher left its private folder behind";
}

TEST(Launcher, FromAFolderWithAMazePlaysThatMazeAndLeavesTheFolderAlone) {
  // A long field of floor and no wall: ahead of the start the floor runs to the far plane, and
  // above the horizon there is nothing to see. The shipped maze starts in a walled corridor.
  std::string field;
  for (int row = 0; row < 40; ++row) field += std::string(9, '.') + "\n";
  field[39 * 10 + 4] = 'X';
  const ScratchDir folder("own-maze"), tmp("tmp"), outputs("outputs");
  spit(folder.path() / "maze.txt", field);
  const auto before = contents(folder.path());

  Launch launch(Build::Full, folder.path(), tmp.path(), outputs.path());
  ASSERT_TRUE(launch.windowUp()) << launch.out() << launch.err();
  // Below the horizon: the floor.
  const auto floorAhead = [](const Picture& p) { return p.litShare(0, 300, p.width, p.height) > 0.8; };
  const Picture picture = screenshot(outputs.path() / "shot.png", floorAhead);
  EXPECT_TRUE(floorAhead(picture)) << "no floor ahead";
  // Above it, left of the counters: black (an otto may float by).
  EXPECT_LT(picture.litShare(0, 60, 250, 230), 0.05) << "walls above the horizon: not the player's maze";
  EXPECT_EQ(pressEscape(launch), 255);
  EXPECT_EQ(launch.out(), "");
  EXPECT_EQ(contents(folder.path()), before);
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the launcher left its private folder behind";
}

// What the installed program itself prints when it runs in a copy of its shipped data with `maze` (a
// maze file's bytes, or nullptr for a folder in its place) as maze.txt.
std::string ownMessage(Build build, const std::string* maze) {
  const ScratchDir copy("copy");
  const fs::path shipped = installed(build == Build::Full ? "share/games/vellomar" : "share/games/vellomar/reduced");
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), copy.path() / entry.path().filename());
  fs::remove(copy.path() / "maze.txt");
  if (maze)
    spit(copy.path() / "maze.txt", *maze);
  else
    fs::create_directory(copy.path() / "maze.txt");
  const fs::path program =
      installed(build == Build::Full ? "libexec/vellomar/vellomar" : "libexec/vellomar/vellomar-reduced");
  return runCommand("cd " + shellQuoted(copy.path()) + " && " + shellQuoted(program) + " -display " + privateDisplay() +
                    " 2>/dev/null")
      .output;
}

TEST(Launcher, ABadMazeInTheFolderGivesTheGamesOwnMessageAndStatus1) {
  const std::string noStart = "#####\n#...#\n#####\n";
  const struct {
    const char* name;
    Build build;
    const std::string* maze;  // nullptr: a folder named maze.txt
  } cases[] = {
      {"full, no start cell", Build::Full, &noStart},
      {"full, a folder named maze.txt", Build::Full, nullptr},
      {"reduced, no start cell", Build::Reduced, &noStart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDir folder("bad-maze"), tmp("tmp"), outputs("outputs");
    if (c.maze)
      spit(folder.path() / "maze.txt", *c.maze);
    else
      fs::create_directory(folder.path() / "maze.txt");
    const auto before = contents(folder.path());
    const std::string expected = ownMessage(c.build, c.maze);
    EXPECT_NE(expected, "");

    Launch launch(c.build, folder.path(), tmp.path(), outputs.path());
    EXPECT_EQ(launch.waitForExit(60s), 1);
    EXPECT_EQ(launch.out(), expected);
    EXPECT_EQ(launch.err(), "");
    EXPECT_EQ(contents(folder.path()), before);
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "the launcher left its private folder behind";
  }
}

bool windowGone() {
  for (int tries = 0; tries < 50; ++tries) {
    if (!xdotool("search --onlyvisible --name '^Vellomar$'")) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Every signal a terminal sends, to the launcher alone (as `kill` or a session manager sends
// it) or to its whole process group (as Ctrl-C, Ctrl-\ and a hang-up do), reaches the game:
// the game ends of that very signal, the launcher's status is 128 + its number, and the
// private folder goes. The reduced build has no quit key: this is how it ends.
TEST(Launcher, EverySignalReachesTheGameAndThePrivateFolderGoes) {
  const struct {
    int signal;
    bool group;
  } cases[] = {{SIGHUP, false}, {SIGINT, false}, {SIGQUIT, false}, {SIGTERM, false},
               {SIGHUP, true},  {SIGINT, true},  {SIGQUIT, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.group ? ", to the group" : ", to the launcher"));
    const ScratchDir folder("empty"), tmp("tmp"), outputs("outputs");
    Launch launch(Build::Reduced, folder.path(), tmp.path(), outputs.path());
    ASSERT_TRUE(launch.windowUp()) << launch.out() << launch.err();
    if (c.group)
      launch.signalGroup(c.signal);
    else
      launch.signal(c.signal);
    EXPECT_EQ(launch.waitForExit(60s), 128 + c.signal);
    EXPECT_TRUE(windowGone()) << "the game outlived its launcher";
    EXPECT_FALSE(launch.groupLeft()) << "the game outlived its launcher";
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "the launcher left its private folder behind";
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
}

// Both cores (or however many there are) kept busy for as long as it lives: a moment of the
// launcher's start that lasts a few microseconds on an idle machine lasts long enough there for
// a signal to fall into it.
class BusyCores {
 public:
  BusyCores() {
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
      spinners_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (std::thread& spinner : spinners_) spinner.join();
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
};

// A signal at any moment of the start, before the game runs or as it starts, ends both with
// the signal's status and leaves no private folder and no game behind: every signal the launcher
// passes on, at fixed moments and at random ones, with the cores busy.
TEST(Launcher, ASignalDuringTheStartLeavesNothingBehind) {
  std::vector<std::chrono::microseconds> moments;
  for (const int ms : {0, 1, 2, 3, 5, 7, 10, 15, 20, 30, 50, 75, 100, 150, 200, 300})
    moments.push_back(std::chrono::milliseconds(ms));
  std::mt19937 random(std::random_device{}());
  for (int i = 0; i < 6; ++i) moments.push_back(std::chrono::microseconds(random() % 300000));
  const BusyCores busy;
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
    for (const auto moment : moments) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " after " + std::to_string(moment.count()) + " us");
      const ScratchDir folder("empty"), tmp("tmp"), outputs("outputs");
      Launch launch(Build::Reduced, folder.path(), tmp.path(), outputs.path());
      std::this_thread::sleep_for(moment);
      launch.signal(signal);
      EXPECT_EQ(launch.waitForExit(60s), 128 + signal);
      EXPECT_FALSE(launch.groupLeft()) << "the game outlived its launcher";
      EXPECT_TRUE(fs::is_empty(tmp.path())) << "the launcher left its private folder behind";
    }
}

// A relative TMPDIR names a folder inside the player's folder: the private folder is made
// there, and removed there, and the game still finds its files.
TEST(Launcher, ARelativeTmpdirLeavesTheFolderAsItWas) {
  for (const char* tmpdir : {".", "sub", "./sub/"}) {
    SCOPED_TRACE(std::string("TMPDIR=") + tmpdir);
    const ScratchDir folder("relative-tmp"), outputs("outputs");
    fs::create_directory(folder.path() / "sub");
    const auto before = contents(folder.path());
    Launch launch(Build::Full, folder.path(), LaunchOptions{tmpdir, {}, {}}, outputs.path());
    ASSERT_TRUE(launch.windowUp()) << launch.out() << launch.err();
    EXPECT_EQ(pressEscape(launch), 255);
    EXPECT_EQ(launch.out(), "");
    EXPECT_EQ(contents(folder.path()), before) << "the private folder was left in the player's folder";
  }
}

// `--help` and `--version` are the launcher's own: answered without a game (there is no display
// to start one on) and with the version the man page gives.
TEST(Launcher, AnswersHelpAndVersionItself) {
  const std::string page = slurp(installed("share/man/man6/vellomar.6"));
  const std::string version = page.substr(page.find("\"Vellomar ") + 10,
                                          page.find('"', page.find("\"Vellomar ") + 1) - page.find("\"Vellomar ") - 10);
  for (const char* program : {"vellomar", "vellomar-reduced"}) {
    SCOPED_TRACE(program);
    const std::string launcher = shellQuoted(installed(std::string("games/") + program));
    const CommandResult help = runCommand("env -u DISPLAY " + launcher + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind(std::string("Usage: ") + program + " [--shipped] [--dialog] [GLUT-option...]\n", 0), 0u)
        << help.output;
    EXPECT_NE(help.output.find(std::string("man 6 ") + program), std::string::npos) << help.output;
    const CommandResult shown = runCommand("env -u DISPLAY " + launcher + " --version");
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.output, std::string(program) + " " + version + "\n");
  }
}

// The demo's launcher runs it by the folder rules too: a recording named relative to the
// player's folder is found there, and checked without a display by the checker installed beside
// the program.
TEST(Launcher, TheDemoChecksARecordingInThePlayersFolder) {
  const ScratchDir folder("demo"), tmp("tmp");
  fs::copy_file(installed("share/games/vellomar/recordings/shipped.rec"), folder.path() / "game.rec");
  const CommandResult checked =
      runCommand("cd " + shellQuoted(folder.path()) + " && env -u DISPLAY TMPDIR=" + shellQuoted(tmp.path()) + " " +
                 shellQuoted(installed("games/vellomar-demo")) + " check game.rec");
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_EQ(checked.output.rfind("game.rec: ", 0), 0u) << checked.output;
  EXPECT_NE(checked.output.find("every digest matched"), std::string::npos) << checked.output;
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the launcher left its private folder behind";
  const CommandResult help = runCommand(shellQuoted(installed("games/vellomar-demo")) + " --help");
  EXPECT_EQ(help.output.rfind("Usage: vellomar-demo [--shipped] [--dialog] record|play|time|check FILE", 0), 0u)
      << help.output;
}

// The menu entry's command plays the shipped maze whatever the home folder holds (here a note
// called start.txt and a maze of no use), and a start that fails is shown in a dialog, since
// nobody reads the standard output of a game started from a menu. The dialog tool is a
// stand-in that writes down what it was asked to show.
TEST(Launcher, TheMenuEntryPlaysTheShippedMazeAndShowsWhyAStartFails) {
  const std::string entry = slurp(installed("share/applications/org.vellomar.Vellomar.desktop"));
  const size_t exec = entry.find("\nExec=");
  ASSERT_NE(exec, std::string::npos);
  const std::string command = entry.substr(exec + 6, entry.find('\n', exec + 1) - exec - 6);
  ASSERT_EQ(command, "vellomar --shipped --dialog");

  const ScratchDir home("home"), tmp("tmp"), outputs("outputs"), tools("tools");
  spit(home.path() / "start.txt", "Things to do: water the hedges.\n");
  spit(home.path() / "maze.txt", "#####\n#...#\n#####\n");
  spit(tools.path() / "zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" >>'" + (tools.path() / "dialog").string() + "'\n");
  fs::permissions(tools.path() / "zenity", fs::perms::owner_all);
  const auto before = contents(home.path());
  {
    SCOPED_TRACE("the menu's command");
    Launch launch(Build::Full, home.path(), LaunchOptions{tmp.path().string(), {"--shipped", "--dialog"}, tools.path()},
                  outputs.path());
    ASSERT_TRUE(launch.windowUp()) << launch.out() << launch.err();
    EXPECT_TRUE(notBlack(screenshot(outputs.path() / "shot.png", notBlack))) << "the window is (nearly) black";
    EXPECT_EQ(pressEscape(launch), 255);
    EXPECT_EQ(launch.out(), "");
    EXPECT_FALSE(fs::exists(tools.path() / "dialog")) << "a dialog for a game that played";
  }
  const struct {
    const char* what;
    std::vector<std::string> options;
    bool dialog;
  } failing[] = {{"with --dialog", {"--dialog"}, true}, {"without", {}, false}};
  for (const auto& c : failing) {
    SCOPED_TRACE(std::string("a start that fails, ") + c.what);
    fs::remove(tools.path() / "dialog");
    Launch launch(Build::Full, home.path(), LaunchOptions{tmp.path().string(), c.options, tools.path()},
                  outputs.path());
    EXPECT_EQ(launch.waitForExit(60s), 1);
    const std::string message = "Couldn't read file maze.txt: there is no start cell 'X'\n";
    EXPECT_EQ(launch.out(), message);
    EXPECT_EQ(launch.err(), "");
    if (c.dialog)
      EXPECT_NE(slurp(tools.path() / "dialog").find(message), std::string::npos) << slurp(tools.path() / "dialog");
    else
      EXPECT_FALSE(fs::exists(tools.path() / "dialog"));
  }
  EXPECT_EQ(contents(home.path()), before);
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the launcher left its private folder behind";
}

}  // namespace
