// How the ottos wander: placed on random floor cells, turned away from walls, carried by
// teleporters. And the birds' flight step.
#include "game/ottos.h"

#include "game/maze.h"
#include "game/random.h"
#include "game/world.h"

void respawnOtto(int i) {
  // The maze reader refuses mazes with no '.' cell in this range that the draws can reach;
  // should the grid hold none all the same, the otto stays where it is rather than search forever.
  if (!meaningOf(theMaze[0][0]).landing && theMazeIndex().randomPlacementFloorCells == 0) return;
  int row = 0, col = 0;
  while (!meaningOf(theMaze[row][col]).landing) {
    row = randomMazeIndex();
    col = randomMazeIndex();
  }
  ottos[i].placeAt(row, col);
}

void bounceOtto(int i) {
  otto& o = ottos[i];
  const int ex = cellOf(o.getEdgeX()), ey = cellOf(o.getEdgeY());
  const int nx = cellOf(o.getNextEdgeX()), ny = cellOf(o.getNextEdgeY());
  if (!insideMaze(nx, ny)) {
    respawnOtto(i);
    return;
  }
  if (meaningOf(theMaze[nx][ny]).ottosEnter) return;
  // Reverse on every axis along which the wall ahead lies beside the leading edge's cell.
  if (nx == ex && ny == ey + 1) o.headNegativeY();
  if (nx == ex && ny == ey - 1) o.headPositiveY();
  if (ny == ey && nx == ex + 1) o.headNegativeX();
  if (ny == ey && nx == ex - 1) o.headPositiveX();
  if (nx == ex - 1 && ny == ey - 1) o.headPositiveY(), o.headPositiveX();
  if (nx == ex + 1 && ny == ey - 1) o.headPositiveY(), o.headNegativeX();
  if (nx == ex + 1 && ny == ey + 1) o.headNegativeY(), o.headNegativeX();
  if (nx == ex - 1 && ny == ey + 1) o.headNegativeY(), o.headPositiveX();
}

void teleportOtto(int i) {
  otto& o = ottos[i];
  const int nx = cellOf(o.getNextEdgeX()), ny = cellOf(o.getNextEdgeY());
  if (!insideMaze(nx, ny)) return;
  const char c = theMaze[nx][ny];
  if (meaningOf(c).sends != Sends::NextDigit) return;
  int row, col;
  if (theMazeIndex().firstCellWith(exitDigitOf(c), row, col)) o.placeAt(row, col);
}

void flyFlutter(int i) { flutters[i].fly(); }
