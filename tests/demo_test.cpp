// vellomar-demo and vellomar-reduced-demo as a player uses them: a game recorded in the window
// with keys pressed on the display, then checked without a window, shown at its pace and timed,
// each agreeing that every digest matched; a reduced game ended by a signal still ends its
// recording; a damaged recording gets one line naming it and status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/commands.h"
#include "support/files.h"
#include "support/private_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool xdotool(const std::string& arguments) {
  return runCommand("DISPLAY=" + privateDisplay() + " timeout 20 xdotool " + arguments + " >/dev/null").status == 0;
}

// A folder holding a copy of the data files `from` holds (the game's working folder).
void copyData(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
}

// `program record FILE` (or the mode and files given) started in `folder` on the test's
// display, its window up.
class Recording {
 public:
  Recording(const char* program, const fs::path& folder, const fs::path& file)
      : Recording(program, folder, std::vector<std::string>{"record", file.string()}) {}
  Recording(const char* program, const fs::path& folder, const std::vector<std::string>& arguments) {
    const std::string display = privateDisplay();
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.insert(all.end(), {"-display", display});
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      execv(program, argv.data());
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!xdotool("search --onlyvisible --name '^Vellomar$'") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(100ms);
  }
  ~Recording() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Presses each key in turn, as a player does.
  void press(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
      xdotool("search --onlyvisible --name '^Vellomar$' windowfocus --sync key --delay 40 " + key);
  }
  void signal(int number) { kill(pid_, number); }
  // The program's status once it has ended (within a minute), or -1.
  int status() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

const std::vector<std::string> kWalkAbout = {"i", "i", "i", "i", "j", "j", "j", "i", "i", "m", "i",
                                             "i", "l", "l", "t", "i", "i", "f", "m", "i", "i", "i"};

TEST(Demo, AGameRecordedInTheWindowReplaysWithEveryDigestMatching) {
  const ScratchDir folder("vellomar-demo");
  copyData(fs::current_path(), folder.path());
  const fs::path file = folder.path() / "walk.rec";
  {
    Recording recording(DEMO_PATH, folder.path(), file);
    recording.press(kWalkAbout);
    recording.press({"Escape"});
    EXPECT_EQ(recording.status(), 255);
  }
  const std::string recorded = slurp(file);
  EXPECT_EQ(recorded.rfind("vellomar-recording 1\nbuild full\n", 0), 0u) << recorded.substr(0, 200);
  EXPECT_NE(recorded.find(" 105\nkey "), std::string::npos) << "the keys pressed are not in the recording";

  const std::string program = shellQuoted(DEMO_PATH), inFolder = "cd " + shellQuoted(folder.path()) + " && ";
  const CommandResult checked = runCommand(inFolder + program + " check walk.rec");
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_NE(checked.output.find("walk.rec: "), std::string::npos) << checked.output;
  EXPECT_NE(checked.output.find("; every digest matched ("), std::string::npos) << checked.output;

  const std::string onDisplay = " walk.rec -display " + privateDisplay();
  const CommandResult played = runCommand(inFolder + program + " play" + onDisplay);
  EXPECT_EQ(played.status, 0) << played.output;
  EXPECT_EQ(played.output, checked.output);

  const CommandResult timed = runCommand(inFolder + program + " time" + onDisplay);
  EXPECT_EQ(timed.status, 0) << timed.output;
  // The timed replay's figures follow the checker's first line in place of the run's result.
  const std::string verdict = checked.output.substr(0, checked.output.find('\n') + 1);
  EXPECT_EQ(timed.output.rfind(verdict, 0), 0u) << timed.output;
  EXPECT_NE(timed.output.find(" frames a second\nmedian frame "), std::string::npos) << timed.output;
  EXPECT_NE(timed.output.find("fill limit "), std::string::npos) << timed.output;
}

// The reduced build has no quit key: a signal ends it, and the recording with it.
TEST(Demo, AReducedGameEndedByASignalLeavesAWholeRecording) {
  const ScratchDir folder("vellomar-reduced-demo");
  copyData(fs::current_path() / "reduced", folder.path());
  const fs::path file = folder.path() / "walk.rec";
  {
    Recording recording(REDUCED_DEMO_PATH, folder.path(), file);
    recording.press({"i", "i", "j", "j", "i", "i", "l", "i"});
    recording.signal(SIGTERM);
    EXPECT_EQ(recording.status(), 128 + SIGTERM);
  }
  const std::string recorded = slurp(file);
  EXPECT_EQ(recorded.rfind("vellomar-recording 1\nbuild reduced\n", 0), 0u) << recorded.substr(0, 200);
  EXPECT_NE(recorded.find("\nend "), std::string::npos) << "no end line";
  const CommandResult checked =
      runCommand("cd " + shellQuoted(folder.path()) + " && " + shellQuoted(REDUCED_DEMO_PATH) + " check walk.rec");
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_NE(checked.output.find(" ticks; every digest matched ("), std::string::npos) << checked.output;
  // The full build's program says which one replays it.
  const CommandResult wrongBuild =
      runCommand("cd " + shellQuoted(folder.path()) + " && " + shellQuoted(DEMO_PATH) + " check " + shellQuoted(file));
  EXPECT_EQ(wrongBuild.status, 1);
}

// Each shipped recording replays with every digest matching, in the data folder of its build.
TEST(Demo, TheShippedRecordingsReplayWithEveryDigestMatching) {
  const fs::path data = fs::current_path();
  const struct {
    const char* file;
    const char* program;
    fs::path folder;
  } recordings[] = {{"shipped.rec", DEMO_PATH, data},
                    {"labyrinth-500.rec", DEMO_PATH, data},
                    {"reduced.rec", REDUCED_DEMO_PATH, data / "reduced"}};
  for (const auto& r : recordings) {
    SCOPED_TRACE(r.file);
    const CommandResult checked = runCommand("cd " + shellQuoted(r.folder) + " && " + shellQuoted(r.program) +
                                             " check " + shellQuoted(data / "recordings" / r.file));
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("; every digest matched ("), std::string::npos) << checked.output;
  }
}

// A race: the run is replayed first, the new game is recorded on the run's maze with its seed
// (and replays); a run that does not replay is refused with its line before anything is written.
TEST(Demo, ARaceRecordsTheNewGameOnTheRunsMazeWithItsSeed) {
  const ScratchDir folder("vellomar-demo-race");
  copyData(fs::current_path(), folder.path());
  const std::string room = slurp(fs::path(TEST_CORPUS_DIR) / "room.rec");
  spit(folder.path() / "room.rec", room);
  const std::string inFolder = "cd " + shellQuoted(folder.path()) + " && ";
  {
    Recording race(DEMO_PATH, folder.path(), std::vector<std::string>{"race", "room.rec", "mine.rec"});
    race.press({"i", "i", "j", "Escape"});
    EXPECT_EQ(race.status(), 255);
  }
  const std::string mine = slurp(folder.path() / "mine.rec");
  const auto headerLine = [](const std::string& text, const std::string& word) {
    const size_t at = text.find("\n" + word + " ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at + 1) - at);
  };
  EXPECT_EQ(headerLine(mine, "seed"), headerLine(room, "seed"));
  EXPECT_NE(mine.find(room.substr(room.find("\nmaze "), room.find("\ndigest 0 ") - room.find("\nmaze "))),
            std::string::npos)
      << "the race is not on the run's maze";
  const CommandResult checked = runCommand(inFolder + shellQuoted(DEMO_PATH) + " check mine.rec");
  EXPECT_EQ(checked.status, 0) << checked.output;

  std::string forged = room;
  forged.replace(forged.find("\ndigest 6800 "), 14, "\ndigest 6800 0");
  spit(folder.path() / "forged.rec", forged);
  const CommandResult refused =
      runCommand(inFolder + shellQuoted(DEMO_PATH) + " race forged.rec other.rec -display " + privateDisplay());
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_EQ(refused.output,
            "forged.rec: the game went another way at tick 6800: its state differs from the "
            "recording's digest\n");
  EXPECT_FALSE(fs::exists(folder.path() / "other.rec"));
}

// A run's result comes from the replay alone: the tick the last orb was taken, after the line of
// a replay whose every digest matched (a key moved moves it), and nothing after one that went
// another way or stops.
TEST(Demo, TheCheckerGivesTheRunsResultOnlyForARunThatReplays) {
  const ScratchDir folder("vellomar-demo-result");
  const std::string room = slurp(fs::path(TEST_CORPUS_DIR) / "room.rec");
  const std::string moved = "\nkey 6608 105\n", digest = "\ndigest 6800 dbc3239aaf7275f1\n", cutAt = "\ndigest 6800 ";
  for (const std::string& part : {moved, digest}) ASSERT_NE(room.find(part), std::string::npos) << part;
  // The last step a tick later: every digest still matches, and the orb is taken a tick later.
  std::string late = room, forged = room;
  late.replace(late.find(moved), moved.size(), "\nkey 6609 105\n");
  forged.replace(forged.find(digest), digest.size(), "\ndigest 6800 dbc3239aaf7275f2\n");
  spit(folder.path() / "room.rec", room);
  spit(folder.path() / "late.rec", late);
  spit(folder.path() / "forged.rec", forged);
  spit(folder.path() / "cut.rec", room.substr(0, room.find(cutAt) + 1));
  const struct {
    std::string file;
    int status;
    std::string result;  // the line after the checker's own, or "" for none
  } cases[] = {
      {(folder.path() / "room.rec").string(), 0, "every orb taken (2) at tick 6609: 33.04 s"},
      {(fs::current_path() / "recordings" / "shipped.rec").string(), 0, "no result: 3 of the maze's 10 orbs taken"},
      {(folder.path() / "late.rec").string(), 0, "every orb taken (2) at tick 6610: 33.05 s"},
      {(folder.path() / "forged.rec").string(), 1, ""},
      {(folder.path() / "cut.rec").string(), 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CommandResult checked = runCommand(shellQuoted(CHECK_PATH) + " " + shellQuoted(c.file));
    EXPECT_EQ(checked.status, c.status) << checked.output;
    const size_t firstEnd = checked.output.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << checked.output;
    EXPECT_EQ(checked.output.substr(firstEnd + 1), c.result.empty() ? "" : c.result + "\n");
  }
}

// What a stranger may send: each mode answers with one line naming the file, and status 1,
// before any window opens.
TEST(Demo, ADamagedRecordingGetsOneLineAndStatus1) {
  const ScratchDir folder("vellomar-demo-bad");
  copyData(fs::current_path(), folder.path());
  const fs::path file = folder.path() / "bad.rec";
  const std::string maze = "#####\n#...#\n#####\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string line;
  } cases[] = {
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "bad.rec: line 1: this is not a vellomar recording\n"},
      {"a maze the game refuses",
       "vellomar-recording 1\nbuild full\nseed 1\ndata 0000000000000000\nmaze " + std::to_string(maze.size()) + "\n" +
           maze + "\nend 0\n",
       "bad.rec: the game refuses the recorded maze: there is no start cell 'X'\n"},
      {"missing", "", "nothing.rec: cannot open it: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool missing = c.line.rfind("nothing.rec", 0) == 0;
    if (!missing) spit(file, c.bytes);
    for (const char* mode : {"check", "play", "time"}) {
      SCOPED_TRACE(mode);
      const CommandResult ran =
          runCommand("cd " + shellQuoted(folder.path()) + " && env -u DISPLAY " + shellQuoted(DEMO_PATH) + " " + mode +
                     (missing ? " nothing.rec" : " bad.rec"));
      EXPECT_EQ(ran.status, 1);
      EXPECT_EQ(ran.output, c.line);
    }
  }
}

// The checker prints the state line after each tick of a range it is given, so that two builds
// that part can be compared field by field; a range that is not one gets the usage line.
TEST(Demo, TheCheckerPrintsTheStatesOfARangeOfTicks) {
  const std::string shipped = shellQuoted(fs::current_path() / "recordings" / "shipped.rec");
  const CommandResult states = runCommand(shellQuoted(CHECK_PATH) + " --states 199-201 " + shipped);
  EXPECT_EQ(states.status, 0);
  EXPECT_EQ(states.output.rfind("tick 199: eye 57.5 57.5 5 heading 0 orbs 0 ottos 0 otto ", 0), 0u) << states.output;
  for (const char* tick : {"\ntick 200: eye ", "\ntick 201: eye ", "every digest matched"})
    EXPECT_NE(states.output.find(tick), std::string::npos) << tick;
  EXPECT_EQ(states.output.find("tick 202:"), std::string::npos);
  for (const char* range : {"201-199", "x-3", "5", "-1-3"}) {
    const CommandResult bad = runCommand(shellQuoted(CHECK_PATH) + " --states " + range + " " + shipped);
    EXPECT_EQ(bad.status, 2) << range;
    EXPECT_EQ(bad.output.rfind("Usage: vellomar-demo-check [--states FIRST-LAST] FILE\n", 0), 0u) << range;
  }
}

// Run from a folder without the game's data, each program answers its arguments first and then
// says which file it lacks and where it looked, before any window opens.
TEST(Demo, ProgramsAnswerTheirArgumentsBeforeTheyReadTheData) {
  const ScratchDir folder("vellomar-demo-nodata");
  const std::string usage = "Usage: vellomar-demo record|play|time|check FILE [GLUT-option...]\n";
  const std::string lacking =
      " is not in the working directory " + folder.path().string() + ": run it where the game's data files are\n";
  const std::string shipped = shellQuoted(fs::current_path() / "recordings" / "shipped.rec");
  const struct {
    std::string arguments;
    int status;
    std::string starts;
  } cases[] = {
      {"", 2, usage},
      {"--help", 0, usage},
      {"play", 2, usage},
      {"check " + shipped, 1, "vellomar-demo-check: wall.txt" + lacking},
      {"play " + shipped, 1, "vellomar-demo: wall.txt" + lacking},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandResult ran = runCommand("cd " + shellQuoted(folder.path()) + " && env -u DISPLAY " +
                                         shellQuoted(DEMO_PATH) + " " + c.arguments);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.output.rfind(c.starts, 0), 0u) << ran.output;
  }
  const CommandResult help = runCommand(shellQuoted(CHECK_PATH) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: vellomar-demo-check [--states FIRST-LAST] FILE\n", 0), 0u) << help.output;
}

}  // namespace
