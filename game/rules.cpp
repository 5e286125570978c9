// What a forward step leads to, and what happens when an otto meets the player.
#include "game/main.h"
#include "media/sound.h"

void resolveForwardMove() {
  camera.moveForward();
  const int cx = camera.getCurrentPositionX(), cy = camera.getCurrentPositionY();
  const int nx = camera.getNextPositionX(), ny = camera.getNextPositionY();
  collideWithAllWalls();
  const char c = cellAt(nx, ny);
  if (reducedRules) {
    // The workstation build has one kind of teleporter and no sounds or counts.
    switch (c) {
      case ' ': camera.oldXoldY(); break;
      case 'D':
      case 'P':
        if (onEdgeOfGrid(cx, cy)) camera.oldXoldY();
        break;
      case 'O': collideWithOrb(cx, cy); break;
      case 'T': collideWithTeleporter(cx, cy); break;
      default: break;
    }
    return;
  }
  switch (c) {
    case ' ': camera.oldXoldY(); break;
    case '1': case '3': case '5': case '7': case '9': collideWithTeleporter(cx, cy, c); break;
    case 'D':
      if (onEdgeOfGrid(cx, cy)) camera.oldXoldY();
      playCue("Door-1.au");
      break;
    case 'O': collideWithOrb(cx, cy); break;
    case 'P':
      if (onEdgeOfGrid(cx, cy)) camera.oldXoldY();
      break;
    case 'Z': collideWithFreezer(cx, cy); break;
    default: break;
  }
}

void collideWithAllWalls() {
  const float ex = camera.getCurrentEyesX(), ey = camera.getCurrentEyesY();
  const float fx = camera.getNextEyesX(), fy = camera.getNextEyesY();
  const int ci = cellOf(ex), cj = cellOf(ey), ni = cellOf(fx), nj = cellOf(fy);
  bool slideAlongY = false, slideAlongX = false;
  int candidates[8];
  const int n = wallsAround(fx, fy, candidates);
  for (int k = 0; k < n; ++k) {
    const wall& w = wallVector[candidates[k]];
    if (!(w.getLeftEdge() <= fx && fx <= w.getRightEdge() && w.getBottomEdge() <= fy &&
          fy <= w.getTopEdge()))
      continue;
    if (!reducedRules) playCue("ding.au");
    const bool yFree = cellAt(ci, nj) != '#', xFree = cellAt(ni, cj) != '#';
    if (yFree) slideAlongY = true;
    if (xFree) slideAlongX = true;
    if (!yFree && !xFree) slideAlongY = slideAlongX = true;
  }
  if (slideAlongY && slideAlongX)
    camera.oldXoldY();
  else if (slideAlongY)
    camera.oldXnewY();
  else if (slideAlongX)
    camera.newXoldY();
}

void collideWithTeleporter(int, int, char c) {
  if (const int i = firstTeleporterWith(exitDigitOf(c)); i >= 0) {
    playCue("bubble.au");
    camera.changeEyes(teleporterVector[i].getPositionX(), teleporterVector[i].getPositionY());
  }
}

void collideWithTeleporter(int x, int y) {
  // The maze reader made sure a '.' cell other than (x, y) exists in this range; without one
  // the player stays rather than the search running forever.
  const int floorCells = floorCellsForRandomPlacement();
  if (floorCells == 0 || (floorCells == 1 && cellAt(x, y) == '.' && randomPlacementCanLandOn(x, y))) return;
  int row, col;
  do {
    row = randomMazeIndex();
    col = randomMazeIndex();
  } while (theMaze[row][col] != '.' || (row == x && col == y));
  camera.changeEyes(row, col);
}

void collideWithOrb(int x, int y) {
  // A cell holds at most one orb and one pedestal.
  if (const int i = orbAt(x, y); i >= 0) {
    orb& o = orbVector[i];
    if (o.getOrbTaken() == 0 && !reducedRules) {
      orbCounter.addOrb();
      playCue("beep_arcade.au");
    }
    o.setOrbTaken();
    if (const int p = pedAt(x, y); p >= 0) {
      pedVector[p].setOrbTaken();
      pedVector[p].makeRed();
    }
  }
  if (onEdgeOfGrid(x, y)) camera.oldXoldY();
}

void collideWithFreezer(int x, int y) {
  if (const int i = freezerAt(x, y); i >= 0 && freezerVector[i].getFreezerTaken() == 0) {
    freezerVector[i].setFreezerTaken();
    playCue("cymbal.au");
    for (otto& o : ottos) o.freeze();
  }
}

void collideWithOtto(int i) {
  otto& o = ottos[i];
  if (cellOf(o.getEdgeX()) != cellOf(camera.getEyesX()) || cellOf(o.getEdgeY()) != cellOf(camera.getEyesY()))
    return;
  playCue("beep_drop_of_water.au");
  if (o.isFrozen() == 0) {
    respawnOtto(i);
    ottoCounter.addOtto();
  } else {
    o.unfreeze();
  }
}
