/*
 * Runs the full build, its flags marking it not reduced.
 */
#include "game/startup.h"
#include "models/variant.h"

const bool programIsReduced = false;
const bool programReadsBirdsBeforeMain = true;

int main(int argc, char** argv) {
  startGame(argc, argv);
  return 0;
}
