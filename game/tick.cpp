// The update tick and the keyboard. Keys only raise requests; the next tick carries them out.
#include <GL/freeglut.h>

#include <cctype>
#include <cstdlib>

#include "game/main.h"
#include "game/pacing.h"

void keyboard(unsigned char key, int, int) {
  if (reducedRules) {
    // The workstation build knows three lower-case keys and nothing else.
    if (key == 'i') flags[1] = 1;
    if (key == 'j') flags[2] = 1;
    if (key == 'l') flags[3] = 1;
    return;
  }
  switch (std::tolower(key)) {
    case 27: std::exit(-1);
    case 'i': flags[1] = 1; break;
    case 'j': flags[2] = 1; break;
    case 'l': flags[3] = 1; break;
    case 'm': mapView = !mapView; break;
    case 'f': fogOn = !fogOn; break;
    case 't': texturesOn = !texturesOn; break;
    default: break;
  }
}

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
  if (flags[1]) {
    resolveForwardMove();
    flags[1] = 0;
  }
  if (flags[2]) {
    flags[3] = 0;
    camera.turnLeft();
    flags[2] = 0;
  }
  if (flags[3]) {
    flags[2] = 0;
    camera.turnRight();
    flags[3] = 0;
  }
}

void armTick(void (*tick)(int)) {
  glutTimerFunc(5, tick, 1);
  noteTickArmed(5);
}

void update(int) {
  // The world starts with the first frame: until it is drawn, nothing is placed to move.
  if (!buildPass) runTick();
  armTick(update);
}
