// mazegen: writes a playable maze of SIZE by SIZE cells to standard output.
//   mazegen SIZE [SEED [KIND]]   SIZE from 25 to 500, SEED a whole number (1 by default),
//                                KIND labyrinth (the default), walls, hall, orbs, freezers
//                                or teleporters
// The same SIZE, SEED and KIND give the same maze on every machine. "walls" is a field of
// scattered wall blocks (about 30 % of the cells) and "hall" one open floor, each closed by a
// ring of wall with the start in the middle: the densest and the most open views a maze can
// give, for the benchmarks. "orbs", "freezers" and "teleporters" are that hall with two thirds
// of its cells holding the element (teleporters of every digit): the most a view can hold. The
// labyrinth is a braided labyrinth of one-cell corridors with some halls, closed by a ring of
// wall, and holds every kind of cell in about the share the shipped maze has: floor, doors
// (turned between two walls, plain, and beside a void cell so that they carry a door wall), orbs
// on pedestals, empty pedestals, teleporters of every digit, freezers, one start cell, and the
// birds' perches with their flight paths open wherever the whole path fits inside the ring.
// The generator itself is in mazegen_core.cpp, which the page's maze editor shares.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mazegen_core.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr,
                 "usage: mazegen SIZE [SEED [labyrinth|walls|hall|orbs|freezers|teleporters]] > maze.txt"
                 "   (SIZE 25 to 500)\n");
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  if (*end != '\0' || size < kSmallestGeneratedMaze || size > kLargestGeneratedMaze) {
    std::fprintf(stderr, "mazegen: SIZE must be a whole number from 25 to 500\n");
    return 2;
  }
  unsigned long long seed = 1;
  if (argc >= 3) {
    seed = std::strtoull(argv[2], &end, 10);
    if (*end != '\0' || argv[2][0] == '\0' || argv[2][0] == '-') {
      std::fprintf(stderr, "mazegen: SEED must be a whole number\n");
      return 2;
    }
  }
  const auto kind = mazeKindNamed(argc == 4 ? argv[3] : "labyrinth");
  if (!kind) {
    std::fprintf(stderr, "mazegen: KIND must be labyrinth, walls, hall, orbs, freezers or teleporters\n");
    return 2;
  }
  const std::string maze = generateMaze(static_cast<int>(size), seed, *kind);
  std::fwrite(maze.data(), 1, maze.size(), stdout);
  return 0;
}
