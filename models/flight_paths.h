#pragma once
// The birds' perches and flight paths, shared by the birds and by mazecheck. No GL in here.
#include <iterator>

// Each path is a flat list of cells, row then column; cell 0 is the perch.
inline constexpr int flightPath0[] = {14, 22, 14, 23, 14, 24, 14, 26, 13, 27, 13, 28, 13, 29,
                                      13, 30, 13, 31, 14, 32, 14, 33, 14, 34, 14, 35, 13, 35};
inline constexpr int flightPath1[] = {17, 14, 18, 14, 19, 14, 20, 14, 20, 13, 20, 12, 20, 11, 20, 10, 20, 9};
inline constexpr int flightPath2[] = {17, 30, 18, 30, 19, 30, 19, 31, 19, 32, 19, 33, 19, 34, 19, 35};
inline constexpr const int* flightPaths[3] = {flightPath0, flightPath1, flightPath2};
// The index of the last cell's row in each path.
inline constexpr int lastPathIndex[3] = {std::size(flightPath0) - 2, std::size(flightPath1) - 2,
                                         std::size(flightPath2) - 2};

// The perch cells of birds 0, 1 and 2; the first cell of each flight path.
inline constexpr int perchCells[3][2] = {{14, 22}, {17, 14}, {17, 30}};
