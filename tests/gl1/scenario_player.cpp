// Plays a scripted game without a clock: keys, ticks and frames come from the script, so that
// any build of the game given the same script passes through the same states. Built against the
// system's fixed-function GL and against the GL 1.x layer, each as the full game and (with
// PLAYS_REDUCED_BUILD) as the reduced build, which plays from that build's data; the tests
// compare what they show.
//
//   scenario_player SCRIPT OUTDIR
//
// SCRIPT holds words separated by white space:
//   seed=N      seeds the game's random draws (before anything else)
//   key=C       presses key C (one character)
//   press=C*N   N times: presses key C, then runs a tick
//   tick, tick*N  runs one, or N, update ticks
//   frame       draws one frame
//   shot=NAME   writes the last frame drawn to OUTDIR/NAME.ppm
// After every tick a line of the game's state goes to OUTDIR/states.txt.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/main.h"
#include "game/state_line.h"
#include "game/window.h"

#ifdef PLAYS_REDUCED_BUILD
const bool programIsReduced = true;
const bool programReadsBirdsBeforeMain = true;
#else
const bool programIsReduced = false;
const bool programReadsBirdsBeforeMain = true;
#endif

namespace {
constexpr int kSize = kWindowSize;

std::vector<unsigned char> lastFrame;

void drawFrame() {
  display();  // ends with the swap
  lastFrame.assign(kSize * kSize * 3, 0);
  glFinish();
  glReadBuffer(GL_BACK);  // Mesa keeps the back buffer through the swap
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, lastFrame.data());
}

bool writeShot(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kSize << " " << kSize << "\n255\n";
  for (int row = kSize - 1; row >= 0; --row)
    out.write(reinterpret_cast<const char*>(lastFrame.data()) + static_cast<size_t>(row) * kSize * 3, kSize * 3);
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scenario_player SCRIPT OUTDIR\n");
    return 2;
  }
  std::ifstream scriptFile(argv[1]);
  std::stringstream script;
  script << scriptFile.rdbuf();
  const std::string outDir = argv[2];
  std::ofstream states(outDir + "/states.txt");

  openGameWindow("scenario_player");
  reducedRules = programIsReduced;
  int tick = 0;
  bool started = false;
  for (std::string word; script >> word;) {
    if (word.rfind("seed=", 0) == 0) {
      seedGameRandom(static_cast<unsigned int>(std::stoul(word.substr(5))));
      continue;
    }
    if (!started) {
      readMaze();
      flags[kBuildPass] = 1;
      setUpRenderState();
      started = true;
    }
    auto runTicks = [&](int n) {
      for (int i = 0; i < n; ++i) {
        if (!flags[kBuildPass]) runTick();
        states << ++tick << " " << gameStateLine() << "\n";
      }
    };
    if (word.rfind("key=", 0) == 0 && word.size() == 5) {
      keyboard(static_cast<unsigned char>(word[4]), 0, 0);
    } else if (word.rfind("press=", 0) == 0 && word.size() > 8 && word[7] == '*') {
      for (int n = std::stoi(word.substr(8)); n > 0; --n) {
        keyboard(static_cast<unsigned char>(word[6]), 0, 0);
        runTicks(1);
      }
    } else if (word == "tick" || word.rfind("tick*", 0) == 0) {
      runTicks(word == "tick" ? 1 : std::stoi(word.substr(5)));
    } else if (word == "frame") {
      drawFrame();
    } else if (word.rfind("shot=", 0) == 0) {
      if (!writeShot(outDir + "/" + word.substr(5) + ".ppm")) return 1;
    } else {
      std::fprintf(stderr, "scenario_player: unknown word '%s'\n", word.c_str());
      return 2;
    }
  }
  return 0;
}
