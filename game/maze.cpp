/*
 * Holds the game's maze grid and its index, and fills them from maze.txt or from given bytes with
 * the rules of the build being played (reducedRules). The grid is written by the parse whether or
 * not it is refused, but the index is replaced only when the parse succeeds. readMaze and
 * readMazeText end the process with status 1 on a refusal, while useMazeText hands the message
 * back.
 */
#include "game/maze.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/world.h"
#include "models/common.h"

char theMaze[kMazeSize][kMazeSize];

namespace {
MazeIndex mazeIndex;
}  // namespace

const MazeIndex& theMazeIndex() { return mazeIndex; }
void indexMazeDigits() { mazeIndex = indexMaze(theMaze, reducedRules); }

char cellAt(int row, int col) { return cellIn(theMaze, row, col); }

MazeParseResult parseMaze(std::string_view text, char (*grid)[kMazeSize], bool blankFill) {
  return parseMazeText(text, grid, reducedRules, blankFill);
}

namespace {
[[noreturn]] void refuseMazeFile(const std::string& why) {
  std::printf("Couldn't read file %s: %s\n", mazefile, why.c_str());
  std::fflush(stdout);
  std::exit(1);
}
}  // namespace

void readMaze() {
  const MazeFileLoad load = loadMazeFile(mazefile, theMaze, reducedRules);
  if (!load.opened) {
    std::printf("%s\n", mazeOpenFailure(reducedRules));
    std::fflush(stdout);
    std::exit(1);
  }
  if (!load.parsed.ok) refuseMazeFile(load.parsed.error);
  mazeIndex = load.parsed.index;
}

bool useMazeText(std::string_view text, std::string& error) {
  // blankFill is !reducedRules, so the full game starts cells as ' ' and the workstation build as
  // code 0, the same fill loadMazeFile uses.
  const MazeParseResult parsed = parseMaze(text, theMaze, !reducedRules);
  error = parsed.error;
  if (parsed.ok) mazeIndex = parsed.index;
  return parsed.ok;
}

void readMazeText(std::string_view text) {
  std::string error;
  if (!useMazeText(text, error)) refuseMazeFile(error);
}

float calculateDistance(int row, int col) {
  // Cells are 5 units wide and measured to their centres: cell (2, 3) has its centre at (12.5,
  // 17.5).
  const float dx = static_cast<float>(camera.getEyesX() - (5.0 * row + 2.5));
  const float dy = static_cast<float>(camera.getEyesY() - (5.0 * col + 2.5));
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
