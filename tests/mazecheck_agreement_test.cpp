// mazecheck and the game agree on every maze of the maze fuzz corpus: the built game is started
// on the maze (in a scratch folder with the shipped data) and either refuses it, printing one
// line and ending with status 1, or opens its window and plays; mazecheck must answer status 1
// exactly for the mazes the game refuses. The first byte of a corpus file picks the build
// (bit 0: the reduced one); the rest is the maze.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/data_scratch.h"
#include "support/files.h"
#include "support/private_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool gameWindowShows() {
  const std::string command =
      "DISPLAY=" + privateDisplay() + " timeout 20 xdotool search --onlyvisible --name '^Vellomar$' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

enum class Verdict { Refused, Plays, Unclear };

// Starts the game in the scratch folder and waits until it ends by itself (a refusal) or shows
// its window (it plays); then stops it.
Verdict runGame(bool reduced, const DataScratch& scratch, std::string& said) {
  const fs::path program = reduced ? VELLOMAR_REDUCED_PATH : VELLOMAR_PATH;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", privateDisplay().c_str(), 1);
    if (!freopen((scratch.root() / "stdout").c_str(), "w", stdout) || !freopen("/dev/null", "w", stderr) ||
        chdir(scratch.dir().c_str()) != 0)
      _exit(127);
    execl(program.c_str(), program.filename().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Verdict verdict = Verdict::Unclear;
  auto deadline = std::chrono::steady_clock::now() + 60s;
  bool windowSeen = false;
  for (;;) {
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
      said = slurp(scratch.root() / "stdout");
      const bool refusal = WIFEXITED(raw) && WEXITSTATUS(raw) == 1 && said.rfind("Couldn't", 0) == 0;
      return refusal ? Verdict::Refused : Verdict::Unclear;
    }
    // The window opens before the maze is read, so a game still reading a large maze (slowly,
    // in a sanitizer build on a busy machine) shows it too: it plays only if it is still
    // running a while later.
    if (!windowSeen && gameWindowShows()) {
      windowSeen = true;
      deadline = std::chrono::steady_clock::now() + 3s;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      if (windowSeen) verdict = Verdict::Plays;
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // The next game must not find this one's window.
  for (int i = 0; i < 100 && gameWindowShows(); ++i) std::this_thread::sleep_for(50ms);
  return verdict;
}

int runMazecheck(bool reduced, const DataScratch& scratch, std::string& said) {
  const std::string command =
      "cd '" + scratch.dir().string() + "' && " + MAZECHECK_PATH + (reduced ? " --reduced" : "") + " maze.txt";
  said.clear();
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) said.append(chunk, got);
  const int raw = pclose(pipe);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(MazecheckAndGame, AgreeOnEveryMazeOfTheFuzzCorpus) {
  ASSERT_FALSE(privateDisplay().empty()) << "no X server for the game";
  std::vector<fs::path> corpus;
  for (const auto& entry : fs::directory_iterator(CORPUS_DIR)) corpus.push_back(entry.path());
  std::sort(corpus.begin(), corpus.end());
  ASSERT_FALSE(corpus.empty());
  for (const fs::path& file : corpus) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = slurp(file);
    if (bytes.empty()) continue;
    const bool reduced = (bytes[0] & 1) != 0;
    const DataScratch scratch(reduced);
    std::ofstream(scratch.dir() / "maze.txt", std::ios::binary) << bytes.substr(1);
    std::string gameSaid, checkSaid;
    const Verdict game = runGame(reduced, scratch, gameSaid);
    ASSERT_NE(game, Verdict::Unclear) << "the game neither refused the maze nor showed its window: " << gameSaid;
    const int status = runMazecheck(reduced, scratch, checkSaid);
    if (game == Verdict::Refused) {
      EXPECT_EQ(status, 1) << "the game refused it: " << gameSaid << "mazecheck:\n" << checkSaid;
      // The game's reason is among mazecheck's errors, word for word.
      const std::string prefix = "Couldn't read file maze.txt: ";
      if (gameSaid.rfind(prefix, 0) == 0) {
        EXPECT_NE(checkSaid.find("error: " + gameSaid.substr(prefix.size())), std::string::npos) << checkSaid;
      }
    } else {
      EXPECT_TRUE(status == 0 || status == 2) << "the game plays it; mazecheck:\n" << checkSaid;
    }
  }
}

}  // namespace
