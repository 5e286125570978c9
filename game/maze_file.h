#pragma once
// Reading a maze file into a grid and deciding whether the game can play it. The game and the
// mazecheck tool both go through loadMazeFile, so that they never disagree about a file: every
// refusal is made here, once, with the place in the file that shows it. No GL in here.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMazeSize = 500;
// A maze file holds at most 500 lines of 500 characters, plus line ends: more is read no further.
inline constexpr std::size_t kMaxMazeFileBytes = 1u << 20;
using MazeGrid = char[kMazeSize][kMazeSize];

// One reason the game refuses a maze. `message` is what the game prints after the file name;
// line and column (from 1) are where the file shows the problem.
struct MazeRefusal {
  int line = 1, column = 1;
  std::string message;
};

// What the rules look up in a maze, made once with it: the first cell, row by row, of each
// digit, where a sending teleporter puts the player or an otto, and how many '.' cells random
// placements can land on (randomPlacementCanLandOn, maze_rules.h).
struct MazeIndex {
  struct Cell {
    int row = -1, col = -1;  // -1: the maze has no such digit
  };
  std::array<Cell, 10> firstOfDigit;
  int randomPlacementFloorCells = 0;

  // The first cell holding `digit`; false when there is none.
  bool firstCellWith(char digit, int& row, int& col) const {
    if (digit < '0' || digit > '9' || firstOfDigit[digit - '0'].row < 0) return false;
    row = firstOfDigit[digit - '0'].row;
    col = firstOfDigit[digit - '0'].col;
    return true;
  }
};

// The index of `grid` with the rules of a build (`reduced`: the workstation build).
MazeIndex indexMaze(const char (*grid)[kMazeSize], bool reduced);

struct MazeParseResult {
  bool ok = false;
  MazeIndex index;                    // of the grid as filled, refused or not
  std::string error;                  // the game's message: the first refusal, when !ok
  std::vector<MazeRefusal> refusals;  // every refusal, in the order found
};

// Fills `grid` from the text of a maze file and checks it for the rules of a build (`reduced`:
// the workstation build). With `blankFill` every cell starts as ' ', otherwise as code 0.
MazeParseResult parseMazeText(std::string_view text, char (*grid)[kMazeSize], bool reduced, bool blankFill);

struct MazeFileLoad {
  bool opened = false;  // false: missing, unreadable or not a file; nothing else is set
  std::string text;     // the bytes read (at most the cap)
  MazeParseResult parsed;
};

// The line the game prints (before its line break) when it cannot open its maze file; each
// build says it in its own words.
constexpr const char* mazeOpenFailure(bool reduced) {
  return reduced ? "Couldn't open file" : "Couldn't open mazefile file ";
}

// Reads the maze file at `path` into `grid`, with the fill and rules of the build: what the
// game does at start-up, up to printing.
MazeFileLoad loadMazeFile(const char* path, MazeGrid& grid, bool reduced);
