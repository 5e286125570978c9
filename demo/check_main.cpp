// vellomar-demo-check and vellomar-reduced-demo-check: replay a recording without a window or a
// display, as fast as the rules run, and say whether the game went the way the recording says,
// and then the run's result (when the player took the last orb), which only a replay gives.
// `vellomar-demo check FILE` and `vellomar-reduced-demo check FILE` start them.
// It is linked with a GL, GLU and GLUT that draw nothing (null_gl.cpp): the first frame still
// builds the world, and every call the game makes costs nothing.
//   --states FIRST-LAST  also prints the state line after each tick from FIRST to LAST, so that
//                        two builds that disagree can be compared field by field
//                        (scripts/replay-builds does)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/recording.h"
#include "demo/replay.h"
#include "game/main.h"
#include "game/state_line.h"

const bool programIsReduced = VELLOMAR_DEMO_REDUCED;
const bool programReadsBirdsBeforeMain = false;  // the arguments are answered first

namespace {
// FIRST-LAST, two tick numbers; false when `text` is not that.
bool readTickRange(const std::string& text, long long& first, long long& last) {
  char* end = nullptr;
  first = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '-') return false;
  const char* second = end + 1;
  last = std::strtoll(second, &end, 10);
  return end != second && *end == '\0' && first >= 0 && last >= first;
}
}  // namespace

int main(int argc, char** argv) {
  const char* name = programIsReduced ? "vellomar-reduced-demo-check" : "vellomar-demo-check";
  long long firstState = -1, lastState = -1;
  if (argc == 4 && std::string(argv[1]) == "--states" && readTickRange(argv[2], firstState, lastState)) {
    argv[1] = argv[3];
    argc = 2;
  }
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::printf(
        "Usage: %s [--states FIRST-LAST] FILE\n"
        "It reads the game's model files from the working directory.\n",
        name);
    return argc == 2 ? 0 : 2;
  }
  if (const char* missing = missingModelFile(programIsReduced)) {
    std::printf("%s\n", missingDataLine(name, missing).c_str());
    return 1;
  }
  const std::string fileName = argv[1];
  ReplaySource source;
  if (!source.open(fileName, programIsReduced)) {
    std::printf("%s\n", source.error().c_str());
    return 1;
  }
  if (source.dataDiffers())
    std::fprintf(stderr, "%s: the model files differ from those it was recorded with; replaying anyway\n",
                 fileName.c_str());

  // What start-up does, without the window: the build, the seed, the maze, the GL state; then
  // the first frame, which builds the world.
  reducedRules = programIsReduced;
  seedGameRandom(source.header().seed);
  startWorld(&source.header().maze);
  display();

  Replay replay(source.reader());
  replay.begin();
  auto printState = [&] {
    if (replay.tick() >= firstState && replay.tick() <= lastState)
      std::printf("tick %lld: %s\n", replay.tick(), gameStateLine().c_str());
  };
  printState();
  while (!replay.done()) {
    replay.step();
    printState();
  }
  std::printf("%s\n", replay.verdict(fileName).c_str());
  if (const std::string result = replay.resultLine(); !result.empty()) std::printf("%s\n", result.c_str());
  return replay.status();
}
