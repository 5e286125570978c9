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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("Usage: %s FILE\n", programIsReduced ? "vellomar-reduced-demo-check" : "vellomar-demo-check");
    return 2;
  }
  const std::string name = argv[1];
  ReplaySource source;
  if (!source.open(name, programIsReduced)) {
    std::printf("%s\n", source.error().c_str());
    return 1;
  }
  if (source.dataDiffers())
    std::fprintf(stderr, "%s: the model files differ from those it was recorded with; replaying anyway\n",
                 name.c_str());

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
  std::printf("%s\n", replay.verdict(name).c_str());
  return replay.status();
}
