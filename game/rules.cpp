// What a forward step leads to, and what happens when an otto meets the player.
#include "game/rules.h"

#include "game/maze.h"
#include "game/ottos.h"
#include "game/random.h"
#include "game/scene.h"
#include "game/world.h"
#include "media/sound.h"

void resolveForwardMove() {
  camera.moveForward();
  // Both cells are read before collideWithAllWalls may pull the step back, so the cell acted on
  // below is the one the unchecked step leads to.
  const int cx = camera.getCurrentPositionX(), cy = camera.getCurrentPositionY();
  const int nx = camera.getNextPositionX(), ny = camera.getNextPositionY();
  collideWithAllWalls();
  const char c = cellAt(nx, ny);
  const CellMeaning& meaning = meaningOf(c);
  switch (meaning.kind) {
    // A step into the void is taken back whole.
    case CellKind::Void: camera.oldXoldY(); return;
    case CellKind::Teleporter:
      if (meaning.sends == Sends::NextDigit) collideWithTeleporter(cx, cy, c);
      if (meaning.sends == Sends::RandomFloor) collideWithTeleporter(cx, cy);
      return;
    case CellKind::Door:
      if (!reducedRules) playCue("Door-1.au");
      break;
    case CellKind::OrbOnPedestal: collideWithOrb(cx, cy); return;  // takes the orb before it takes the step back
    case CellKind::Freezer: collideWithFreezer(cx, cy); return;
    default: break;
  }
  // For example, a step begun at (0, 7) into such a cell is taken back.
  if (meaning.refusedFromEdge && onEdgeOfGrid(cx, cy)) camera.oldXoldY();
}

// Tests the next eye point against the wall entries of the closed squares around it, and for each
// wall it lies in, notes which single-axis move would end outside a wall cell.
void collideWithAllWalls() {
  const float ex = camera.getCurrentEyesX(), ey = camera.getCurrentEyesY();
  const float fx = camera.getNextEyesX(), fy = camera.getNextEyesY();
  const int ci = cellOf(ex), cj = cellOf(ey), ni = cellOf(fx), nj = cellOf(fy);
  bool slideAlongY = false, slideAlongX = false;
  int candidates[8];
  const int n = wallsAround(fx, fy, candidates);
  for (int k = 0; k < n; ++k) {
    const wall& w = wallVector[candidates[k]];
    if (!(w.getLeftEdge() <= fx && fx <= w.getRightEdge() && w.getBottomEdge() <= fy && fy <= w.getTopEdge())) continue;
    if (!reducedRules) playCue("ding.au");
    // The cell reached by moving along y alone: from cell (3, 4) towards (4, 5), this is (3, 5).
    const bool yFree = meaningOf(cellAt(ci, nj)).kind != CellKind::Wall;
    const bool xFree = meaningOf(cellAt(ni, cj)).kind != CellKind::Wall;
    if (yFree) slideAlongY = true;
    if (xFree) slideAlongX = true;
    // With both or neither axis free, both flags are set and the whole step is taken back.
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
  if (int row, col; theMazeIndex().firstCellWith(exitDigitOf(c), row, col)) {
    playCue("bubble.au");
    camera.changeEyes(row, col);
  }
}

void collideWithTeleporter(int x, int y) {
  // The maze reader made sure a '.' cell other than (x, y) exists in this range; without one
  // the player stays rather than the search running forever.
  const int floorCells = theMazeIndex().randomPlacementFloorCells;
  // With one counted cell and the player standing on it, the loop below could never find another.
  if (floorCells == 0 || (floorCells == 1 && meaningOf(cellAt(x, y)).landing && randomPlacementCanLandOn(x, y))) return;
  int row, col;
  // Draws pairs until a landing cell other than the player's own comes up.
  do {
    row = randomMazeIndex();
    col = randomMazeIndex();
  } while (!meaningOf(theMaze[row][col]).landing || (row == x && col == y));
  camera.changeEyes(row, col);
}

void collideWithOrb(int x, int y) {
  // A cell holds at most one orb and one pedestal.
  if (const int i = orbAt(x, y); i >= 0) {
    orb& o = orbVector[i];
    // Only the first take is counted and cued, and only in the full game.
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
  // As in resolveForwardMove, a step from row or column 0 is taken back, here after the orb is
  // taken.
  if (onEdgeOfGrid(x, y)) camera.oldXoldY();
}

void collideWithFreezer(int x, int y) {
  // A freezer works once: taking it freezes all the ottos.
  if (const int i = freezerAt(x, y); i >= 0 && freezerVector[i].getFreezerTaken() == 0) {
    freezerVector[i].setFreezerTaken();
    playCue("cymbal.au");
    for (otto& o : ottos) o.freeze();
  }
}

void collideWithOtto(int i) {
  otto& o = ottos[i];
  // A meeting needs the otto's leading edge in the same cell as the eye.
  if (cellOf(o.getEdgeX()) != cellOf(camera.getEyesX()) || cellOf(o.getEdgeY()) != cellOf(camera.getEyesY())) return;
  playCue("beep_drop_of_water.au");
  // An unfrozen otto is counted and sent to a random floor cell; a frozen one is only unfrozen,
  // not counted.
  if (o.isFrozen() == 0) {
    respawnOtto(i);
    ottoCounter.addOtto();
  } else {
    o.unfreeze();
  }
}
