// vellomar-demo and vellomar-reduced-demo: the game recorded as it is played, and recordings
// shown, checked and timed.
//   record FILE  plays exactly as the game does and writes the recording to FILE
//   record --by-ear FILE  the same with the sound guide on (play by ear)
//   play FILE    shows the recording in a window at its real pace (Esc ends it)
//   time FILE    replays it in a window with a frame after every tick, as fast as the renderer
//                allows, and prints the frame rate and frame times against the fill limit
//   check FILE   replays it without a window (the program of this name and "-check" does it)
//   race RUN NEW races the recorded run RUN on its maze, its player shown as a ghost, records
//                the new game to NEW and prints both times
// GLUT's options follow FILE. A relative FILE is taken from the folder the launcher was started
// in (VELLOMAR_STARTED_IN), since the launcher runs the program in a private folder.
#include <GL/freeglut.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "demo/demo_modes.h"
#include "demo/recording.h"
#include "demo/watcher.h"
#include "models/variant.h"

const bool programIsReduced = VELLOMAR_DEMO_REDUCED;
const bool programReadsBirdsBeforeMain = false;  // the arguments are answered first

namespace {

const char* const kName = programIsReduced ? "vellomar-reduced-demo" : "vellomar-demo";

// ---- check: the windowless program beside this one does it ----

[[noreturn]] void check(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::string checker = (here / (std::string(kName) + "-check")).string();
  const char* arguments[] = {checker.c_str(), fileName.c_str(), nullptr};
  execv(checker.c_str(), const_cast<char* const*>(arguments));
  std::printf("%s: cannot start %s: %s\n", kName, checker.c_str(), std::strerror(errno));
  std::exit(1);
}

// Where a watched recording stands, in the window's title.
void showPositionInTitle(long long tick, bool paused) {
  const std::string title =
      "Vellomar: tick " + std::to_string(tick) + ", " + gameTimeOf(tick) + (paused ? ", paused" : "");
  glutSetWindowTitle(title.c_str());
}

void printUsage() {
  std::printf(
      "Usage: %s record|play|time|check FILE [GLUT-option...]\n"
      "       %s race RUN.rec NEW.rec [GLUT-option...]\n"
      "record --by-ear FILE plays with the sound guide on (play by ear).\n"
      "It reads the game's data files (maze.txt, the model and texture files) from the working directory.\n",
      kName, kName);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    printUsage();
    return 0;
  }
  // record --by-ear FILE: the sound guide on; the rest as without it.
  const bool byEar = first == "record" && argc >= 4 && std::string(argv[2]) == "--by-ear";
  if (byEar) {
    argv[2] = argv[1];
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  const std::string mode = argc >= 3 ? first : "";
  if ((mode != "record" && mode != "play" && mode != "time" && mode != "check" && mode != "race") ||
      (mode == "race" && argc < 4)) {
    printUsage();
    return 2;
  }
  const std::string fileName = argv[2];
  if (mode == "check") check(fileName);
  if (const char* missing = missingModelFile(programIsReduced)) {
    std::printf("%s\n", missingDataLine(kName, missing).c_str());
    return 1;
  }
  // GLUT sees the program's name and the options after the files.
  const int files = mode == "race" ? 2 : 1;
  const std::string secondName = files == 2 ? argv[3] : "";
  argv[1 + files] = argv[0];
  argc -= 1 + files;
  argv += 1 + files;
  showWatchPosition(showPositionInTitle);
  listenByEar(byEar);
  if (mode == "race")
    raceGame(argc, argv, fileName, secondName);
  else if (mode == "record")
    recordGame(argc, argv, fileName);
  else
    replayGame(argc, argv, fileName, mode == "time");
  return 0;
}
