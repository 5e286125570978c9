// mazecheck: the findings for small mazes, exactly; the shipped and generated mazes check
// clean; and the program's output, formats and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mazecheck_core.h"
#include "mazecheck_output.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Ends every row, the last one too, with a single LF, so each maze built here has only LF line
// ends and a final line break; an empty list gives an empty string.
std::string join(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// "LINE:COLUMN: severity: message", one per finding, in the report's order.
std::vector<std::string> listed(const MazeReport& report) {
  std::vector<std::string> out;
  // Any severity other than Error is printed as a warning. Line and column are shown as the report
  // holds them, and the cases below show they count from 1: the cell at row 1, column 1 of "#X.X#"
  // is reported as 2:2.
  for (const Finding& f : report.findings)
    out.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                  (f.severity == Severity::Error ? "error: " : "warning: ") + f.message);
  return out;
}

// Each finding goes on its own indented line of the failure message; with none, the message reads
// "found: (none)" and not a bare "found:".
std::string describe(const std::vector<std::string>& findings) {
  std::string s;
  for (const std::string& f : findings) s += "\n  " + f;
  return s.empty() ? " (none)" : s;
}

// Rows 0 to 21 and columns 0 to 36 inside a ring of wall, floor everywhere else, with the start
// in the first inner cell: room for the three perches and their flight paths.
std::vector<std::string> birdRoom() {
  // 22 rows of 37 characters, a '#' at each end of a row of 35 '.', then the first and last rows
  // are turned into solid wall.
  std::vector<std::string> rows(22, "#" + std::string(35, '.') + "#");
  rows.front() = rows.back() = std::string(37, '#');
  rows[1][1] = 'X';
  // The three perches at 0-based (14, 22), (17, 14) and (17, 30), which the findings report as
  // 15:23, 18:15 and 18:31.
  rows[14][22] = rows[17][14] = rows[17][30] = 'F';
  return rows;
}

std::string withBirds() {
  // Each of the three changes below gives exactly one finding in the birds case: 3:3, 14:29 and
  // 20:34.
  std::vector<std::string> rows = birdRoom();
  rows[2][2] = 'F';    // no bird perches here
  rows[13][28] = '#';  // on bird 0's path
  rows[19][33] = ' ';  // on bird 2's path, a hole inside the ring
  return join(rows);
}

// A wall block of 101 by 101 cells with the start near its corner and one '.' at (99, 99), the
// only cell of the random range that a random placement practically never draws.
std::string farCornerOnly() {
  // 101 rows and columns, so the grid covers the whole range 0 to 99 and goes one past it. The
  // only '.' is reported as 100:100, and with no other floor the player cannot reach it either.
  std::vector<std::string> rows(101, std::string(101, '#'));
  rows[1][1] = 'X';
  rows[99][99] = '.';
  return join(rows);
}

// One small maze and its exact findings. `reduced` picks the reduced build's rules, and `findings`
// holds the formatted strings that listed() would give, in order.
struct Case {
  const char* name;
  std::string text;
  bool reduced;
  std::vector<std::string> findings;
};

TEST(MazeCheck, FindsExactlyTheFlawsOfSmallMazes) {
  // The gap message names both the player and the ottos. Some cells below name only the ottos, or
  // in the reduced build only the player, so that text is written out in full there.
  const std::string offGrid = "the player and ottos can leave the maze here";
  // EXPECT_EQ on the vectors checks the order too, so each list gives its findings in the report's
  // order: by line, then column, and for two findings on one cell (1:2) the step warning before
  // the gap.
  const Case cases[] = {
      {"a closed room is clean", join({"####", "#X.#", "####"}), false, {}},
      {"no start", join({"###", "#.#", "###"}), false, {"1:1: error: there is no start cell 'X'"}},
      {"no floor for the ottos, and a line too long",
       join({"#####", "#X#O#", std::string(501, '#')}),
       false,
       {"1:1: error: there is no '.' cell within rows and columns 0 to 99 for the ottos",
        "2:4: warning: the player cannot reach this orb from the start",
        "3:501: error: line 3 is longer than 500 characters"}},
      {"the only floor for the ottos is (99, 99)",
       farCornerOnly(),
       false,
       {"100:100: error: the only '.' cell within rows and columns 0 to 99 is (99, 99), which a random placement "
        "almost never draws; the ottos need another",
        "100:100: warning: the player cannot reach this floor from the start"}},
      {"the last start wins",
       join({"#####", "#X.X#", "#####"}),
       false,
       {"2:2: warning: another 'X' comes later: the player starts at the last one, 2:4"}},
      {"teleporters without partners, and a second exit",
       join({"#######", "#X.1.3#", "#.2.2.#", "#5.40.#", "#######"}),
       false,
       {"3:5: warning: teleporter '2' receives nobody: every '1' leads to the first '2', at 3:3",
        "4:2: warning: teleporter '5' leads nowhere: there is no '6'",
        "4:5: warning: teleporter '0' receives nobody: there is no '9'"}},
      {"a wall shuts off orb, pedestal, freezer and floor",
       join({"#######", "#X#.O.#", "#.#P#Z#", "#######"}),
       false,
       {"2:4: warning: the player cannot reach this floor from the start (nor 1 more '.' cell joined to it)",
        "2:5: warning: the player cannot reach this orb from the start",
        "3:4: warning: the player cannot reach this pedestal from the start",
        "3:6: warning: the player cannot reach this freezer from the start"}},
      {"a door with a blank diagonal neighbour is a wall to the player",
       join({"#####", "#X#.#", "#.D.#", "# ###", "#####"}),
       false,
       {"2:4: warning: the player cannot reach this floor from the start (nor 1 more '.' cell joined to it)"}},
      {"a teleporter carries the player past a wall", join({"######", "#X1#2#", "#..#.#", "######"}), false, {}},
      {"no top wall: steps from row 0, and gaps",
       join({".O.", ".D.", "#X#", "###"}),
       false,
       {"1:1: warning: gap in the outer wall: " + offGrid,
        "1:2: warning: a step that starts in row or column 0 cannot enter this orb: the game takes it back",
        "1:2: warning: gap in the outer wall: " + offGrid, "1:3: warning: gap in the outer wall: " + offGrid,
        "2:1: warning: gap in the outer wall: " + offGrid,
        "2:2: warning: a step that starts in row or column 0 cannot enter this door: the game takes it back",
        "2:3: warning: gap in the outer wall: ottos can leave the maze here"}},
      {"a short line: ottos float off its end",
       join({"####", "#X.", "####"}),
       false,
       {"2:3: warning: gap in the outer wall: ottos can leave the maze here"}},
      {"a short line in the reduced build: the player walks off its end",
       join({"####", "#X.", "####"}),
       true,
       {"2:3: warning: gap in the outer wall: the player can leave the maze here"}},
      {"meaningless characters, a tab, trailing blanks, mixed line ends",
       "#####\n#X..#\n#A?\t#  \n#####\r\n",
       false,
       {"3:2: warning: 'A?' mean nothing: drawn as nothing, and the player and ottos pass over it",
        "3:4: warning: a tab is one cell that means nothing; tabs are not expanded", "3:6: warning: 2 trailing blanks",
        "4:6: warning: mixed line ends: this line ends in CR LF, line 1 in LF"}},
      {"a lone CR and a byte outside ASCII are cells, open to the void past a short line",
       "####\n#X.\r#\n#.\xE9#\n####\n",
       false,
       {"2:2: warning: gap in the outer wall: " + offGrid, "2:3: warning: gap in the outer wall: " + offGrid,
        "2:4: warning: '\\r' means nothing: drawn as nothing, and the player and ottos pass over it",
        "3:2: warning: gap in the outer wall: " + offGrid,
        "3:3: warning: '\\xE9' means nothing: drawn as nothing, and the player and ottos pass over it"}},
      {"birds: a stray perch, and flight paths over a wall and a hole",
       withBirds(),
       false,
       {"3:3: warning: 'F' here is plain floor: birds perch only at 15:23, 18:15 and 18:31",
        "14:29: warning: the bird perched at 15:23 flies over this wall: its flight path leaves the floor",
        "20:34: warning: the bird perched at 18:31 flies over the void here: its flight path leaves the floor"}},
      {"the reduced build: digits mean nothing, and a 'T' needs two '.' cells",
       join({"######", "#X.1T#", "######"}),
       true,
       {"2:4: warning: '1' means nothing: drawn as nothing, and the player passes over it",
        "2:5: error: a 'T' needs two '.' cells within rows and columns 0 to 99 to send the player to"}},
      {"the reduced build: a 'T' reaches every '.' of the random range",
       join({"#######", "#X.T#.#", "#..##.#", "#######"}),
       true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The maze is checked in memory with the build's rules, with no file involved; listed() turns
    // the report into the strings that the cases give.
    const std::vector<std::string> found = listed(checkMazeText(c.text, c.reduced));
    EXPECT_EQ(found, c.findings) << "found:" << describe(found);
  }
}

TEST(MazeCheck, TakesOneEmptyLineAfterTheLast) {
  std::string maze;
  for (int r = 0; r < 500; ++r) maze += r == 1 ? "#X.#\n" : "####\n";
  // errors() counts errors only, so a warning, such as one about the CR LF ending, would not fail
  // these two checks.
  EXPECT_EQ(checkMazeText(maze + "\n", false).errors(), 0);
  EXPECT_EQ(checkMazeText(maze + "\r\n", false).errors(), 0);
  EXPECT_EQ(listed(checkMazeText(maze + "\n\n", false)),
            std::vector<std::string>{"501:1: error: line 501: a maze has at most 500 lines"});
  EXPECT_EQ(listed(checkMazeText(maze + "#", false)),
            std::vector<std::string>{"501:1: error: line 501: a maze has at most 500 lines"});
}

// 0 with no findings, 2 with warnings only, 1 as soon as there is an error.
TEST(MazeCheck, ExitStatusFollowsTheWorstFinding) {
  EXPECT_EQ(checkMazeText(join({"####", "#X.#", "####"}), false).exitStatus(), 0);
  EXPECT_EQ(checkMazeText(join({"#####", "#X.X#", "#####"}), false).exitStatus(), 2);
  EXPECT_EQ(checkMazeText(join({"#####", "#X.X#", "#####"}) + std::string(501, '#'), false).exitStatus(), 1);
}

// ---- Shipped and generated mazes ----

std::string run(const std::string& command, int* status = nullptr) {
  // Reads the command's standard output in 64 KiB chunks until end of file; standard error is left
  // alone.
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
    const int raw = pclose(pipe);
    // A command that did not exit normally, for example one killed by a signal, gives -1. If popen
    // fails, the output is empty and *status keeps whatever the caller put there, which is why
    // callers set it to -1 first.
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  return out;
}

// Each shipped maze is checked with the rules of the build it belongs to. Any finding, a warning
// included, fails the test.
TEST(MazeCheck, ShippedMazesAreClean) {
  const fs::path data = DATA_DIR;
  for (const auto& [file, reduced] : {std::pair{"maze.txt", false}, std::pair{"reduced/maze.txt", true}}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> found = listed(checkMazeFile((data / file).c_str(), reduced));
    EXPECT_TRUE(found.empty()) << describe(found);
  }
}

TEST(MazeCheck, GeneratedMazesAreClean) {
  struct Generated {
    int size, seed;
    const char* kind;
  };
  std::vector<Generated> mazes;
  // Every size from 25 to 500 with seed 1: 476 mazes.
  for (int size = 25; size <= 500; ++size) mazes.push_back({size, 1, "labyrinth"});
  // Four more seeds at eight sizes each, including 99, 100 and 101 around the rows and columns 0
  // to 99 that the ottos' findings look at.
  for (int seed : {2, 3, 77, 2026})
    for (int size : {25, 26, 40, 99, 100, 101, 250, 500}) mazes.push_back({size, seed, "labyrinth"});
  // Scattered walls close off pockets of floor, which the generator walls in.
  // The field of teleporters is left out: only the first of each even digit receives anyone.
  for (const char* kind : {"walls", "hall", "orbs", "freezers"})
    for (int seed : {1, 2, 3, 7})
      for (int size : {25, 100, 500}) mazes.push_back({size, seed, kind});
  // The generator is called with size, seed and kind as arguments, and its standard output is the
  // maze. The maze is checked with the full build's rules only.
  for (const auto& [size, seed, kind] : mazes) {
    const std::string command =
        std::string(MAZEGEN_PATH) + " " + std::to_string(size) + " " + std::to_string(seed) + " " + kind;
    const std::string maze = run(command);
    // No output means the generator failed or was not found; ASSERT stops the test there rather
    // than checking an empty maze.
    ASSERT_FALSE(maze.empty()) << command;
    const std::vector<std::string> found = listed(checkMazeText(maze, false));
    EXPECT_TRUE(found.empty()) << command << describe(found);
  }
}

// ---- The program ----

// A scratch folder holding one maze.txt.
class ScratchFile : public ScratchDir {
 public:
  // maze.txt is written even when `bytes` is empty, so the cases that name another file still run
  // in a folder that holds one.
  explicit ScratchFile(const std::string& bytes) : ScratchDir("vellomar-mazecheck") {
    spit(path() / "maze.txt", bytes);
  }
  const fs::path& dir() const { return path(); }
};

// Runs mazecheck with `arguments` in the scratch folder; returns standard output.
std::string mazecheck(const ScratchFile& scratch, const std::string& arguments, int& status) {
  // The folder is single-quoted for the shell, but the arguments are pasted in unquoted, so
  // "maze.txt maze.txt" reaches mazecheck as two arguments. Standard error is thrown away, so only
  // standard output is compared.
  return run("cd '" + scratch.dir().string() + "' && " + MAZECHECK_PATH + " " + arguments + " 2>/dev/null", &status);
}

// With no arguments mazecheck reads maze.txt in the current folder, and every line starts with
// that name. Warnings alone give status 2 in both the text form and the one-line JSON form.
TEST(MazeCheckProgram, PrintsFindingsLikeACompilerThenASummary) {
  const ScratchFile scratch(join({"#####", "#X.X#", "#####"}));
  int status = -1;
  EXPECT_EQ(mazecheck(scratch, "", status),
            "maze.txt:2:2: warning: another 'X' comes later: the player starts at the last one, 2:4\n"
            "maze.txt: 0 errors, 1 warning: the game plays this maze, flaws and all\n");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(mazecheck(scratch, "--format=json maze.txt", status),
            "{\"file\": \"maze.txt\", \"findings\": [{\"line\": 2, \"column\": 2, \"severity\": \"warning\", "
            "\"message\": \"another 'X' comes later: the player starts at the last one, 2:4\"}], "
            "\"errors\": 0, \"warnings\": 1, \"verdict\": \"plays with warnings\"}\n");
  EXPECT_EQ(status, 2);
}

TEST(MazeCheckProgram, ExitStatusSaysWhatTheGameWouldDo) {
  const struct {
    const char* name;
    std::string maze;
    std::string arguments;
    int status;
    std::string lastLine;
  } cases[] = {
      {"clean", join({"####", "#X.#", "####"}), "", 0, "maze.txt: 0 errors, 0 warnings: the game plays this maze"},
      {"refused", join({"####", "#X##", "####"}), "maze.txt", 1,
       "maze.txt: 1 error, 0 warnings: the game refuses this maze"},
      {"the reduced build's rules", join({"######", "#X.T.#", "######"}), "--reduced", 0,
       "maze.txt: 0 errors, 0 warnings: the game plays this maze"},
      {"a file that cannot be opened", "", "no-such-maze.txt", 1,
       "no-such-maze.txt: 1 error, 0 warnings: the game refuses this maze"},
      {"a folder", "", ".", 1, ".: 1 error, 0 warnings: the game refuses this maze"},
      {"an unknown option", "", "--fast", 3, ""},
      {"two files", "", "maze.txt maze.txt", 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFile scratch(c.maze);
    int status = -1;
    const std::string out = mazecheck(scratch, c.arguments, status);
    EXPECT_EQ(status, c.status) << out;
    // Starts the search one before the final newline, so that newline is skipped. Example:
    // "a\nb\n" has size 4, rfind('\n', 2) is 1, so the last line starts at 2. With a single line,
    // rfind gives npos, and npos + 1 wraps to 0.
    const std::size_t lastStart = out.empty() ? 0 : out.rfind('\n', out.size() - 2) + 1;
    // The length drops the trailing newline: for "a\nb\n" it is 4 - 2 - 1 = 1, giving "b". Empty
    // output is compared as "".
    EXPECT_EQ(out.empty() ? "" : out.substr(lastStart, out.size() - lastStart - 1), c.lastLine) << out;
  }
  // A file that cannot be opened gets the line the checked build prints.
  const ScratchFile scratch("");
  int status = -1;
  // The two builds word the open failure differently, and the full build's line keeps its blank
  // before the newline; the expected text reproduces both byte for byte.
  EXPECT_EQ(mazecheck(scratch, "missing.txt", status),
            "missing.txt: error: Couldn't open mazefile file \n"
            "missing.txt: 1 error, 0 warnings: the game refuses this maze\n");
  EXPECT_EQ(mazecheck(scratch, "--reduced missing.txt", status),
            "missing.txt: error: Couldn't open file\n"
            "missing.txt: 1 error, 0 warnings: the game refuses this maze\n");
}

// JSON keeps the characters of a file name or a quoted cell: valid UTF-8 passes through as it
// is, so that a script finds the file by the name it reads; control characters are escaped,
// and each byte that is not part of valid UTF-8 becomes U+FFFD, so that the output is always
// valid JSON.
TEST(MazeCheckJson, KeepsUtf8AndReplacesOnlyWhatIsNotUtf8) {
  const struct {
    const char* what;
    std::string name, json;
  } cases[] = {
      {"accented", "caf\xC3\xA9.txt", "\"caf\xC3\xA9.txt\""},
      {"three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"quote, backslash, tab, DEL", "a\"b\\c\td\x7F", "\"a\\\"b\\\\c\\u0009d\\u007f\""},
      {"a lone byte", "caf\xE9.txt", "\"caf\\ufffd.txt\""},
      {"overlong slash", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
      {"surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"cut short at the end", "x\xE2\x82", "\"x\\ufffd\\ufffd\""},
      {"continuation without a lead", "\x80y", "\"\\ufffdy\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty report leaves the file name as the only varying part. The check then needs the
    // name's exact JSON text right after {"file": and directly followed by ", ".
    const std::string json = reportAsJson(c.name, MazeReport{});
    const std::string start = "{\"file\": ";
    ASSERT_EQ(json.rfind(start, 0), 0u) << json;
    EXPECT_EQ(json.substr(start.size(), c.json.size()), c.json);
    EXPECT_EQ(json.substr(start.size() + c.json.size(), 2), ", ") << json;
  }
  // A finding quoting a cell: the same rules for messages.
  MazeReport report;
  // Fields in order: line, column, severity, message.
  report.findings.push_back({1, 3, Severity::Warning, "'\xC3\xA9' means nothing"});
  EXPECT_NE(reportAsJson("maze.txt", report).find("\"message\": \"'\xC3\xA9' means nothing\""), std::string::npos);
}

}  // namespace
