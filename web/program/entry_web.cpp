// The browser build's entry, and the calls the page makes into the game: the counts for the
// end screen, stopping the loop once the game has ended, and, for the browser tests, a fixed
// seed, ticks and frames on request, and the state line after each tick.
#include <emscripten/emscripten.h>

#include <string>

#include "browser_loop.h"
#include "game/keys.h"
#include "game/main.h"
#include "game/state_line.h"

const bool programIsReduced = false;

int main(int argc, char** argv) {
  setGameKeys([](unsigned char key) { return keyAction(key, programIsReduced) != KeyAction::None; });
  startGame(argc, argv);
  return 0;
}

namespace {
std::string stateLines;
int ticksRun = 0;

void noteState() { stateLines += std::to_string(++ticksRun) + " " + gameStateLine() + "\n"; }
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int vellomarOrbsTaken() { return orbCounter.getOrbs(); }
EMSCRIPTEN_KEEPALIVE int vellomarOttosTaken() { return ottoCounter.getOttos(); }
EMSCRIPTEN_KEEPALIVE void vellomarStop() { stopBrowserLoop(); }
EMSCRIPTEN_KEEPALIVE double vellomarFramesDrawn() { return static_cast<double>(browserFramesDrawn()); }
EMSCRIPTEN_KEEPALIVE double vellomarTicksRun() { return static_cast<double>(browserTimersRun()); }

EMSCRIPTEN_KEEPALIVE void vellomarSeed(unsigned int seed) { seedGameRandom(seed); }
EMSCRIPTEN_KEEPALIVE void vellomarDrawFrame() { drawFrameNow(); }
// Runs n ticks; returns the state line after each, numbered from the first tick of the game.
EMSCRIPTEN_KEEPALIVE const char* vellomarRunTicks(int n) {
  stateLines.clear();
  runTicksNow(n, noteState);
  return stateLines.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vellomarState() {
  stateLines = gameStateLine();
  return stateLines.c_str();
}
}
