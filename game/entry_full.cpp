#include "game/main.h"

const bool programIsReduced = false;

int main(int argc, char** argv) {
  startGame(argc, argv);
  return 0;
}
