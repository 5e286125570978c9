#pragma once
// The world the in-process benchmarks draw: one GLUT window, a maze (the shipped one or one
// written by mazegen), built by a first frame, and a fixed set of viewpoints to draw from.
#include <cstddef>
#include <string>
#include <vector>

// A maze to measure: its name in reports, its text, and a directory holding it as maze.txt
// beside the game's other data files (for the whole-process measurements).
struct BenchMaze {
  std::string name;
  std::string text;
  std::string directory;
};

// "default" is the shipped maze; a number is a generated labyrinth of that many cells square,
// "walls-500" and "hall-500" generated mazes of scattered walls and of one open hall.
const BenchMaze& benchMaze(const std::string& name);

// Creates the window on first use and makes its context current.
void ensureBenchWindow();

// Puts every global back to its state before the first frame and loads `maze` into theMaze.
void loadBenchMaze(const BenchMaze& maze);

// loadBenchMaze, then the first frame, then a tick, so a later frame can follow.
void buildBenchMaze(const BenchMaze& maze);

// Where a later frame is drawn from: the start, and floor cells picked with a fixed seed, each
// with its own heading. The same number for every maze, so averages compare.
inline constexpr size_t kViewpoints = 32;
struct Viewpoint {
  int row, col, leftTurns;
};
const std::vector<Viewpoint>& viewpointsOf(const BenchMaze& maze);
// Puts the player on a viewpoint, as the start cell would, and turns it.
void standAt(const Viewpoint& viewpoint);
