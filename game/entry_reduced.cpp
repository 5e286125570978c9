/*
 * Runs the workstation build, its flags marking it reduced.
 */
#include "game/startup.h"
#include "models/variant.h"

const bool programIsReduced = true;
const bool programReadsBirdsBeforeMain = true;

int main(int argc, char** argv) {
  startGame(argc, argv);
  return 0;
}
