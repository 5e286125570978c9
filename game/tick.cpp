// The update tick and the keyboard. Keys only raise requests; the next tick carries them out.
#include "game/tick.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "game/keys.h"
#include "game/maze.h"
#include "game/ottos.h"
#include "game/pacing.h"
#include "game/rules.h"
#include "game/world.h"

// Quit exits at once with status -1. Every other action only sets a request flag or flips a view
// setting, so a key never moves the player by itself.
void keyboard(unsigned char key, int, int) {
  switch (keyAction(key, reducedRules)) {
    case KeyAction::Quit: std::exit(-1);
    case KeyAction::StepForward: flags[kForwardRequest] = 1; break;
    case KeyAction::TurnLeft: flags[kLeftRequest] = 1; break;
    case KeyAction::TurnRight: flags[kRightRequest] = 1; break;
    case KeyAction::ToggleMap: mapView = !mapView; break;
    case KeyAction::ToggleFog: fogOn = !fogOn; break;
    case KeyAction::ToggleTextures: texturesOn = !texturesOn; break;
    case KeyAction::None: break;
  }
}

// In the full game, each otto that isn't frozen moves, and every otto is checked against the
// player even when frozen. The light then follows the eye, and birds within 10 units fly. After
// that, the player's requests are carried out.
void runTick() {
  if (!reducedRules) {
    for (int i = 0; i < 3; ++i) {
      if (!ottos[i].isFrozen()) {
        ottos[i].moveOtto();
        bounceOtto(i);
        teleportOtto(i);
      }
      collideWithOtto(i);
    }
    lightPosition[0] = camera.getEyesX();
    lightPosition[1] = camera.getEyesY();
    lightPosition[2] = camera.getEyesZ();
    lightPosition[3] = 1.0f;
    for (int i = 0; i < 3; ++i)
      if (calculateDistance(flutters[i].getFlightX(), flutters[i].getFlightY()) <= 10.0f) flyFlutter(i);
  }
  if (flags[kForwardRequest]) {
    resolveForwardMove();
    flags[kForwardRequest] = 0;
  }
  // A left request clears any right request, so when both came in one tick only the left turn
  // happens.
  if (flags[kLeftRequest]) {
    flags[kRightRequest] = 0;
    camera.turnLeft();
    flags[kLeftRequest] = 0;
  }
  if (flags[kRightRequest]) {
    flags[kLeftRequest] = 0;
    camera.turnRight();
    flags[kRightRequest] = 0;
  }
}

void armTick(void (*tick)(int)) { armTickTimer(tick, kTickIntervalMs); }

// Re-arms itself after every tick, so ticks keep coming every kTickIntervalMs.
void update(int) {
  // The world starts with the first frame: until it is drawn, nothing is placed to move.
  if (!flags[kBuildPass]) runTick();
  armTick(update);
}
