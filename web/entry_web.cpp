// The browser build's entry, and the calls the page makes into the game: the counts for the
// end screen, stopping the loop once the game has ended, and, for the browser tests, a fixed
// seed, ticks and frames on request, the state line after each tick; and the sound guide (play
// by ear) switched on and off, its words sent to the page.
//
// Every game is recorded as it is played, into /game.rec of the module's file system, which the
// end screen offers to save. Started with "play FILE" or "time FILE" (the page's Watch and Time
// it), the module shows or times the recording FILE instead, as vellomar-demo does; with "check
// FILE" it replays FILE once and prints what vellomar-demo check prints (a challenge's run,
// verified before it is offered), and with "race FILE" it races that run, recording the new game.
#include <emscripten/emscripten.h>

#include <string>

#include "browser_loop.h"
#include "demo/demo_modes.h"
#include "demo/replay.h"
#include "demo/watcher.h"
#include "game/keys.h"
#include "game/main.h"
#include "game/state_line.h"

const bool programIsReduced = false;
const bool programReadsBirdsBeforeMain = true;

namespace {
// The page shows each key a replay presses.
void showKeyOnPage(unsigned char key) {
  EM_ASM(
      {
        if (Module['showKey']) Module['showKey']($0);
      },
      key);
}
// The sound guide's words go to the page's live region.
void tellPage(const char* news) {
  EM_ASM(
      {
        if (Module['guideNews']) Module['guideNews'](UTF8ToString($0));
      },
      news);
}

// The moment the player of a race takes the last orb, the page shows both times.
void showRaceResultOnPage(const char* line) {
  EM_ASM(
      {
        if (Module['raceResult']) Module['raceResult'](UTF8ToString($0));
      },
      line);
}

bool isGameKey(unsigned char key) { return keyAction(key, programIsReduced) != KeyAction::None; }

// A recording shown at its pace takes the watcher's keys besides the game's.
bool isWatchingKey(unsigned char key) {
  return isGameKey(key) || key == ' ' || key == ',' || key == '.' || key == '[' || key == ']';
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[1] : "";
  setGameKeys(mode == "play" ? isWatchingKey : isGameKey);
  if (mode == "play" || mode == "time") {
    const std::string file = argv[2];
    argv[2] = argv[0];
    showReplayKeys(showKeyOnPage);
    if (mode == "time") runIdleFreely();
    replayGame(argc - 2, argv + 2, file, mode == "time");
  } else if (mode == "check" || mode == "race") {
    const std::string file = argv[2];
    argv[2] = argv[0];
    if (mode == "check") {
      checkRunInWindow(argc - 2, argv + 2, file);
    } else {
      showRaceResult(showRaceResultOnPage);
      raceGame(argc - 2, argv + 2, file, "/game.rec");
    }
  } else {
    recordGame(argc, argv, "/game.rec");
  }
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
// The tick at which the player took the last orb (-1: not yet), the game's result as a replay
// of it will give it, and in a race both times.
EMSCRIPTEN_KEEPALIVE double vellomarGoalTick() { return static_cast<double>(playerGoalTick()); }
EMSCRIPTEN_KEEPALIVE const char* vellomarResultLine() {
  stateLines = resultLineOf(playerGoalTick());
  return stateLines.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vellomarRaceSummary() {
  stateLines = raceSummaryNow();
  return stateLines.c_str();
}
// The page's Play by ear switch: the guide on or off from the next tick.
EMSCRIPTEN_KEEPALIVE void vellomarListenByEar(int on) { listenByEar(on != 0, tellPage); }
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
// Runs n ticks and nothing else (a replay in a test runs to its end this way).
EMSCRIPTEN_KEEPALIVE void vellomarAdvance(int n) { runTicksNow(n, nullptr); }
// A watched recording's controls (the page's position bar and buttons): where it stands, how
// long it is, whether it is paused, and the watcher's moves.
EMSCRIPTEN_KEEPALIVE double vellomarWatchTick() { return static_cast<double>(watchPosition().tick); }
EMSCRIPTEN_KEEPALIVE double vellomarWatchLastTick() { return static_cast<double>(watchPosition().lastTick); }
EMSCRIPTEN_KEEPALIVE int vellomarWatchPaused() { return watchPosition().paused; }
EMSCRIPTEN_KEEPALIVE int vellomarWatchKey(int key) { return watchKey(static_cast<unsigned char>(key)); }
EMSCRIPTEN_KEEPALIVE void vellomarWatchSeek(double tick) { watchSeek(static_cast<long long>(tick)); }
EMSCRIPTEN_KEEPALIVE const char* vellomarGameTime(double tick) {
  stateLines = gameTimeOf(static_cast<long long>(tick));
  return stateLines.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* vellomarState() {
  stateLines = gameStateLine();
  return stateLines.c_str();
}
}
