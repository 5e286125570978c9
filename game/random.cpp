#include "game/random.h"

// The classic 15-bit linear congruential sequence: every value fits (k · 99) ÷ 32767
// without overflow, which the C library's 31-bit rand would not.
namespace {
unsigned long randomState = 1;
}

void seedGameRandom(unsigned int seed) { randomState = seed; }

int gameRandom() {
  randomState = randomState * 1103515245UL + 12345UL;
  return static_cast<int>((randomState / 65536UL) % 32768UL);
}

int randomMazeIndex() { return (gameRandom() * 99) / 32767; }

unsigned long gameRandomState() { return randomState; }
void restoreGameRandomState(unsigned long state) { randomState = state; }
