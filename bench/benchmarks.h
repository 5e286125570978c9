#pragma once
// The benchmarks of vellomar_bench, registered in the order they run and report.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Runs a benchmark `repetitions` times and reports the fastest run (the least disturbed one on
// a shared machine) beside the usual aggregates.
benchmark::internal::Benchmark* fastestOf(benchmark::internal::Benchmark* b, int repetitions);

// Frames and ticks drawn in this process: the build frame, later frames from fixed viewpoints
// in first-person and map view, an empty frame for reference, and one tick.
void registerFrameBenchmarks(const std::vector<std::string>& mazes);

// Whole game processes: start-up to the first frame shown, and the game loop for a few seconds
// beside the same loop with empty frames.
void registerProcessBenchmarks(const std::vector<std::string>& mazes, double loopSeconds);

// The mazes the frame and loop goals are set for, measured in every view and setting: the
// shipped maze, the 500 by 500 labyrinth, scattered walls and open hall.
inline bool isGoalMaze(const std::string& maze) {
  return maze == "default" || maze == "500" || maze == "walls-500" || maze == "hall-500";
}

// The open 500 by 500 fields where two thirds of the cells hold an orb, a freezer or a
// teleporter: their frames are held to the fill pass.
inline bool isDenseMaze(const std::string& maze) {
  return maze == "orbs-500" || maze == "freezers-500" || maze == "teleporters-500";
}
