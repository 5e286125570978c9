#pragma once
// mazegen's generator: a playable maze of SIZE by SIZE cells from a seed and a kind. The native
// mazegen and the page's maze editor both call it, so that the same size, seed and kind give the
// same bytes in both. Standard library only, with the game's flight paths and door rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kSmallestGeneratedMaze = 25;
inline constexpr int kLargestGeneratedMaze = 500;

enum class MazeKind { Labyrinth, Walls, Hall, Orbs, Freezers, Teleporters };

// The kind a name gives ("labyrinth", "walls", "hall", "orbs", "freezers", "teleporters").
std::optional<MazeKind> mazeKindNamed(std::string_view name);

// The maze's text, SIZE lines of SIZE cells, each line ended by LF. `size` must lie within
// kSmallestGeneratedMaze to kLargestGeneratedMaze.
std::string generateMaze(int size, std::uint64_t seed, MazeKind kind);
