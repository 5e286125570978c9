// vellomar-demo-check and vellomar-reduced-demo-check: replay a recording without a window or a
// display, as fast as the rules run, and say whether the game went the way the recording says.
// `vellomar-demo check FILE` and `vellomar-reduced-demo check FILE` start them.
// It is linked with a GL, GLU and GLUT that draw nothing (null_gl.cpp): the first frame still
// builds the world, and every call the game makes costs nothing.
#include <cstdio>
#include <string>

#include "demo/recording.h"
#include "demo/replay.h"
#include "game/main.h"

const bool programIsReduced = VELLOMAR_DEMO_REDUCED;
const bool programReadsBirdsBeforeMain = false;  // the arguments are answered first

int main(int argc, char** argv) {
  const char* name = programIsReduced ? "vellomar-reduced-demo-check" : "vellomar-demo-check";
  if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::printf("Usage: %s FILE\n"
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
  while (replay.step()) {
  }
  std::printf("%s\n", replay.verdict(fileName).c_str());
  return replay.status();
}
