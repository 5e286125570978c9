#include "game/maze_file.h"

#include <algorithm>
#include <cstring>

#include "game/maze_rules.h"
#include "media/datafile.h"

namespace {
std::string lineName(int row) { return "line " + std::to_string(row + 1); }

// Every refusal goes through here, so that the game and mazecheck see the same list.
void refuse(MazeParseResult& result, int row, int col, std::string message) {
  result.refusals.push_back({row + 1, col + 1, std::move(message)});
}
}  // namespace

MazeIndex indexMaze(const char (*grid)[kMazeSize], bool reduced) {
  MazeIndex index;
  for (int row = 0; row < kMazeSize; ++row)
    for (int col = 0; col < kMazeSize; ++col) {
      const char c = grid[row][col];
      if (c >= '0' && c <= '9' && index.firstOfDigit[c - '0'].row < 0) index.firstOfDigit[c - '0'] = {row, col};
      if (cellMeaning(c, reduced).landing && randomPlacementCanLandOn(row, col)) ++index.randomPlacementFloorCells;
    }
  return index;
}

MazeParseResult parseMazeText(std::string_view text, char (*grid)[kMazeSize], bool reduced, bool blankFill) {
  MazeParseResult result;
  std::memset(grid, blankFill ? ' ' : 0, sizeof(MazeGrid));
  int row = 0, col = 0;
  bool longLineSeen = false;  // for the row being read
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (row >= kMazeSize) {
      // The line break of an empty line after the last row stores nothing; anything more is a
      // line too many.
      if (c == '\n' && i + 1 == text.size()) break;
      refuse(result, row, 0, lineName(row) + ": a maze has at most " + std::to_string(kMazeSize) + " lines");
      break;
    }
    if (c == '\n') {
      ++row;
      col = 0;
      longLineSeen = false;
      continue;
    }
    if (col >= kMazeSize) {
      if (!longLineSeen)
        refuse(result, row, col, lineName(row) + " is longer than " + std::to_string(kMazeSize) + " characters");
      longLineSeen = true;
      continue;
    }
    grid[row][col++] = c;
  }

  // Rows past the text's last hold only fill.
  const int rowsRead = std::min(row + 1, kMazeSize);
  bool haveStart = false;
  int firstTeleporterRow = -1, firstTeleporterCol = -1;
  for (int r = 0; r < rowsRead; ++r)
    for (int c = 0; c < kMazeSize; ++c) {
      const CellMeaning& cell = cellMeaning(grid[r][c], reduced);
      if (cell.kind == CellKind::Start) haveStart = true;
      if (cell.sends == Sends::RandomFloor && firstTeleporterRow < 0) firstTeleporterRow = r, firstTeleporterCol = c;
    }
  result.index = indexMaze(grid, reduced);
  const int floorCells = result.index.randomPlacementFloorCells;
  if (!haveStart) refuse(result, 0, 0, "there is no start cell 'X'");
  // Ottos (and the workstation build's teleports) land on '.' cells of the first 100 rows and
  // columns, drawn at random until one is found; a maze without enough of them would have them
  // search forever.
  const int corner = kRandomPlacementRange - 1;
  const bool farCornerOnly = cellMeaning(grid[corner][corner], reduced).landing;
  if (!reduced && floorCells == 0) {
    if (farCornerOnly)
      refuse(result, corner, corner,
             "the only '.' cell within rows and columns 0 to 99 is (99, 99), which a random placement almost "
             "never draws; the ottos need another");
    else
      refuse(result, 0, 0, "there is no '.' cell within rows and columns 0 to 99 for the ottos");
  }
  if (reduced && firstTeleporterRow >= 0 && floorCells < 2)
    refuse(result, firstTeleporterRow, firstTeleporterCol,
           farCornerOnly ? "a 'T' needs two '.' cells within rows and columns 0 to 99, not counting (99, 99), "
                           "which a random teleport almost never draws, to send the player to"
                         : "a 'T' needs two '.' cells within rows and columns 0 to 99 to send the player to");

  result.ok = result.refusals.empty();
  if (!result.ok) result.error = result.refusals.front().message;
  return result;
}

MazeFileLoad loadMazeFile(const char* path, MazeGrid& grid, bool reduced) {
  MazeFileLoad load;
  const DataFileStatus status = readDataFile(path, kMaxMazeFileBytes, load.text);
  if (status == DataFileStatus::CannotOpen) return load;
  load.opened = true;
  load.parsed = parseMazeText(load.text, grid, reduced, !reduced);
  // A file over the cap holds a line too many or too long within its first bytes, which the
  // parse names; this only keeps the cap from ever passing for a whole maze.
  if (status == DataFileStatus::TooLarge && load.parsed.ok) {
    load.parsed.refusals.push_back({1, 1, "the file is larger than a 500 by 500 maze can be"});
    load.parsed.ok = false;
    load.parsed.error = load.parsed.refusals.front().message;
  }
  return load;
}
