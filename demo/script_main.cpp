// vellomar-demo-script and vellomar-reduced-demo-script: a game recorded from a schedule of key
// presses instead of a player, without a window, through the recorder that `vellomar-demo
// record` uses, so that a recording can cover exactly the moves it is meant to. It plays the
// working directory's maze.txt. scripts/make-corpus makes the test corpus with it.
//   vellomar-demo-script OUT.rec SEED WORD...
// WORD: a key and how many presses in a row ("i13"; the count may be left out), "wN" to let N
// ticks pass, "gN" to leave N ticks after each press from then on (8 at first, about a held
// key's pace).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/recorder.h"
#include "demo/recording.h"
#include "game/keys.h"
#include "game/main.h"
#include "models/common.h"

const bool programIsReduced = VELLOMAR_DEMO_REDUCED;
const bool programReadsBirdsBeforeMain = false;  // the arguments are answered first

namespace {

const char* const kName = programIsReduced ? "vellomar-reduced-demo-script" : "vellomar-demo-script";

[[noreturn]] void fail(const std::string& line) {
  std::printf("%s: %s\n", kName, line.c_str());
  std::exit(1);
}

// A whole number from 0 to `most`, or fail naming `what`.
long long numberIn(const std::string& text, long long most, const std::string& what) {
  char* end = nullptr;
  errno = 0;
  const long long value = text.empty() ? -1 : std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < 0 || value > most) fail("bad " + what + " '" + text + "'");
  return value;
}

Recorder recorder;

void passTicks(long long ticks) {
  for (long long i = 0; i < ticks; ++i) recorder.runTick();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::printf("Usage: %s OUT.rec SEED WORD...\n", kName);
    return 2;
  }
  if (const char* missing = missingModelFile(programIsReduced)) fail(missingDataLine(kName, missing));
  RecordingHeader header;
  header.reduced = programIsReduced;
  header.seed = static_cast<std::uint32_t>(numberIn(argv[2], 0xffffffffLL, "seed"));
  header.dataDigest = modelFilesDigest();
  static MazeGrid scratch;
  const MazeFileLoad load = loadMazeFile(mazefile, scratch, programIsReduced);
  if (!load.opened) fail(std::string(mazefile) + " cannot be opened");
  if (!load.parsed.ok) fail(std::string(mazefile) + ": " + load.parsed.error);
  header.maze = load.text;
  if (!recorder.open(argv[1], header)) fail(std::string(argv[1]) + ": cannot write it: " + std::strerror(errno));

  // What start-up does, without the window; the first frame builds the world.
  reducedRules = programIsReduced;
  seedGameRandom(header.seed);
  startWorld(&header.maze);
  display();

  long long gap = 8;
  for (int i = 3; i < argc; ++i) {
    const std::string word = argv[i];
    const char key = word.empty() ? '\0' : word[0];
    const std::string count = word.empty() ? "" : word.substr(1);
    constexpr long long kMostTicks = 10'000'000;  // some 14 hours of game time
    if (key == 'w') {
      passTicks(numberIn(count, kMostTicks, "wait in '" + word + "'"));
    } else if (key == 'g') {
      gap = numberIn(count, kMostTicks, "gap in '" + word + "'");
    } else {
      const KeyAction action = keyAction(static_cast<unsigned char>(key), programIsReduced);
      if (action == KeyAction::None || action == KeyAction::Quit) fail("no game key in '" + word + "'");
      const long long presses = count.empty() ? 1 : numberIn(count, kMostTicks, "count in '" + word + "'");
      for (long long p = 0; p < presses; ++p) {
        recorder.key(static_cast<unsigned char>(key));
        keyboard(static_cast<unsigned char>(key), 0, 0);
        passTicks(gap);
      }
    }
  }
  recorder.end();
  return 0;
}
