#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/main.h"
#include "media/datafile.h"
#include "models/common.h"

char theMaze[kMazeSize][kMazeSize];

char cellAt(int row, int col) { return insideMaze(row, col) ? theMaze[row][col] : ' '; }

namespace {
// A maze file holds at most 500 lines of 500 characters, plus line ends.
constexpr std::size_t kMaxMazeFileBytes = 1u << 20;

std::string lineName(int row) { return "line " + std::to_string(row + 1); }
}  // namespace

MazeParseResult parseMaze(std::string_view text, char (*grid)[kMazeSize], bool blankFill) {
  MazeParseResult result;
  std::memset(grid, blankFill ? ' ' : 0, sizeof(char) * kMazeSize * kMazeSize);
  int row = 0, col = 0;
  bool haveStart = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    // Any character of a row past the last, even the line break of an empty one, is a line too many.
    if (row >= kMazeSize) {
      result.error = lineName(row) + ": a maze has at most " + std::to_string(kMazeSize) + " lines";
      return result;
    }
    if (c == '\n') {
      ++row;
      col = 0;
      continue;
    }
    if (col >= kMazeSize) {
      result.error = lineName(row) + " is longer than " + std::to_string(kMazeSize) + " characters";
      return result;
    }
    grid[row][col++] = c;
    if (c == 'X') haveStart = true;
  }
  if (!haveStart) {
    result.error = "there is no start cell 'X'";
    return result;
  }
  // Ottos (and the workstation build's teleports) land on '.' cells of the first 100 rows and
  // columns, drawn at random until one is found; a maze without enough of them would have them
  // search forever. Each index is (k * 99) / 32767, which is 99 only for k = 32767, so the
  // cell (99, 99) needs that value twice in a row: the game's sequence gives it about once in
  // a billion draws, or at most twice in its whole period. That cell does not count. (A cell
  // of row or column 99 alone is found within 43 million draws of a pair from any seed.)
  int floorCells = 0;
  bool hasTeleporter = false;
  // Rows past the text's last hold only fill.
  const int rowsRead = std::min(row + 1, kMazeSize);
  for (int r = 0; r < rowsRead; ++r)
    for (int c = 0; c < kMazeSize; ++c) {
      if (r < 100 && c < 100 && !(r == 99 && c == 99) && grid[r][c] == '.') ++floorCells;
      if (grid[r][c] == 'T') hasTeleporter = true;
    }
  const bool farCornerOnly = grid[99][99] == '.';
  if (!reducedRules && floorCells == 0) {
    result.error = farCornerOnly ? "the only '.' cell within rows and columns 0 to 99 is (99, 99), which a random "
                                   "placement almost never draws; the ottos need another"
                                 : "there is no '.' cell within rows and columns 0 to 99 for the ottos";
    return result;
  }
  if (reducedRules && hasTeleporter && floorCells < 2) {
    result.error = farCornerOnly ? "a 'T' needs two '.' cells within rows and columns 0 to 99, not counting (99, 99), "
                                   "which a random teleport almost never draws, to send the player to"
                                 : "a 'T' needs two '.' cells within rows and columns 0 to 99 to send the player to";
    return result;
  }
  result.ok = true;
  return result;
}

void readMaze() {
  std::string text;
  const DataFileStatus status = readDataFile(mazefile, kMaxMazeFileBytes, text);
  if (status == DataFileStatus::CannotOpen) {
    std::printf(reducedRules ? "Couldn't open file\n" : "Couldn't open mazefile file \n");
    std::fflush(stdout);
    std::exit(1);
  }
  // A file over the cap holds a line too many or too long within its first bytes, which
  // parseMaze names.
  MazeParseResult parsed = parseMaze(text, theMaze, !reducedRules);
  if (status == DataFileStatus::TooLarge && parsed.ok) {
    parsed.ok = false;
    parsed.error = "the file is larger than a 500 by 500 maze can be";
  }
  if (!parsed.ok) {
    std::printf("Couldn't read file %s: %s\n", mazefile, parsed.error.c_str());
    std::fflush(stdout);
    std::exit(1);
  }
  indexMazeDigits();
}

float calculateDistance(int row, int col) {
  const float dx = static_cast<float>(camera.getEyesX() - (5.0 * row + 2.5));
  const float dy = static_cast<float>(camera.getEyesY() - (5.0 * col + 2.5));
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
