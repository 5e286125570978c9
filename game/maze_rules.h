#pragma once
// The rules about cells and their neighbours that both the game and mazecheck apply: where
// teleporters lead, which steps are taken back, which doors block, where random placements land.
// What each character means is in cell_meanings.h. No GL in here.
#include "game/cell_meanings.h"
#include "game/maze_file.h"

inline bool insideMaze(int row, int col) { return row >= 0 && row < kMazeSize && col >= 0 && col < kMazeSize; }

// The character of a cell of `grid`; any cell outside it reads as the void ' '.
inline char cellIn(const MazeGrid& grid, int row, int col) { return insideMaze(row, col) ? grid[row][col] : ' '; }

// A teleporter that sends to the next digit leads to that digit's first cell; '9' leads to '0'.
constexpr char exitDigitOf(char sending) { return sending == '9' ? '0' : static_cast<char>(sending + 1); }
constexpr char senderDigitOf(char receiving) { return receiving == '0' ? '9' : static_cast<char>(receiving - 1); }

// Cells that refuse steps from the edge (CellMeaning::refusedFromEdge) take back a step that
// started in row or column 0 (for an orb, after the orb is taken).
constexpr bool onEdgeOfGrid(int row, int col) { return row == 0 || col == 0; }

// A door with a blank diagonal neighbour also gets a wall in its cell, which blocks the player.
// (The blank is the void in both builds; a cell beyond the grid reads as one.)
static_assert(cellMeaning(' ', false).kind == CellKind::Void && cellMeaning(' ', true).kind == CellKind::Void);
// `cellAt(row, col)` gives a cell's character (mazegen asks its own grid).
template <class CellAt>
bool doorGetsWallAt(CellAt cellAt, int row, int col) {
  return cellAt(row - 1, col + 1) == ' ' || cellAt(row + 1, col + 1) == ' ' || cellAt(row + 1, col - 1) == ' ' ||
         cellAt(row - 1, col - 1) == ' ';
}
inline bool doorGetsWall(const MazeGrid& grid, int row, int col) {
  return doorGetsWallAt([&](int r, int c) { return cellIn(grid, r, c); }, row, col);
}

// Random placements (ottos, the workstation build's teleports) land on '.' cells of rows and
// columns 0 to 99.
inline constexpr int kRandomPlacementRange = 100;
constexpr bool inRandomPlacementRange(int row, int col) {
  return row >= 0 && col >= 0 && row < kRandomPlacementRange && col < kRandomPlacementRange;
}

// A random index is (k * 99) / 32767, which is 99 only for k = 32767, so the cell (99, 99) needs
// that value twice in a row: the game's sequence gives it about once in a billion draws, at most
// twice in its whole period. Placements count only on the other cells of the range, and a maze
// that offers nothing else is refused. (A cell of row or column 99 alone is found within 43
// million draws of a pair from any seed.)
constexpr bool randomPlacementCanLandOn(int row, int col) {
  return inRandomPlacementRange(row, col) && !(row == kRandomPlacementRange - 1 && col == kRandomPlacementRange - 1);
}
