#pragma once
// The maze grid and reading mazes into it (maze.cpp; the parsing itself is maze_file.cpp).
#include <string>
#include <string_view>

#include "game/cell_meanings.h"
#include "game/maze_file.h"
#include "game/maze_rules.h"
#include "models/variant.h"

extern char theMaze[kMazeSize][kMazeSize];

// The character of a cell; any cell outside the grid reads as the void ' '.
char cellAt(int row, int col);

// What a cell character means in the build being played (reducedRules); see cell_meanings.h.
inline const CellMeaning& meaningOf(char c) { return cellMeaning(c, reducedRules); }

// Fills `grid` from the text of a maze file with the rules of the build being played
// (reducedRules). With `blankFill` every cell starts as ' ', otherwise as code 0 (the
// workstation build). Refuses text that does not fit the grid and mazes the game cannot play.
MazeParseResult parseMaze(std::string_view text, char (*grid)[kMazeSize], bool blankFill);

// Reads maze.txt into theMaze and indexes it, or prints why it cannot and ends the process with
// status 1.
void readMaze();
// What the rules look up in theMaze (maze_file.h): each digit's first cell, the floor cells of
// random placements. readMaze makes it with the maze; indexMazeDigits makes it again from
// theMaze after the grid is written some other way (tests, benchmarks).
const MazeIndex& theMazeIndex();
void indexMazeDigits();
// The same with a maze file's bytes given.
void readMazeText(std::string_view text);
// Puts the maze given by a file's bytes in theMaze, as readMaze does with maze.txt; false with
// the game's message after the file name in `error` when the game refuses it.
bool useMazeText(std::string_view text, std::string& error);

// Ground distance from the eye to the centre of cell (row, col).
float calculateDistance(int row, int col);
