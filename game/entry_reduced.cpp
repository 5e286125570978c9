#include "game/main.h"

const bool programIsReduced = true;

int main(int argc, char** argv) {
  startGame(argc, argv);
  return 0;
}
