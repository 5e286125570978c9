// The maze grid: reading maze text into cells, refusing mazes that do not fit or cannot be
// played, lookups outside the grid, and the mapping between cells and world coordinates.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/main.h"
#include "support/gl_window.h"

namespace {

using Grid = char[kMazeSize][kMazeSize];

// The grid the rows describe: row r of the list is row r of the grid, the rest blank.
std::vector<char> gridOf(const std::vector<std::string>& rows) {
  std::vector<char> cells(static_cast<size_t>(kMazeSize) * kMazeSize, ' ');
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) cells[r * kMazeSize + c] = rows[r][c];
  return cells;
}

// Compares a parsed grid with the expected one and names the first cell that differs.
void expectGrid(const Grid& grid, const std::vector<char>& expected) {
  for (int r = 0; r < kMazeSize; ++r)
    for (int c = 0; c < kMazeSize; ++c) {
      const char want = expected[static_cast<size_t>(r) * kMazeSize + c];
      if (grid[r][c] != want) {
        ADD_FAILURE() << "cell (" << r << ", " << c << ") holds code " << int(grid[r][c]) << ", expected code "
                      << int(want);
        return;
      }
    }
}

Grid& scratchGrid() {
  static Grid grid;
  std::memset(grid, '?', sizeof grid);  // so that a cell left unwritten shows
  return grid;
}

// `lines` lines of `width` characters, each ended by a line break, with the start in the first
// cell and floor elsewhere.
std::string block(int lines, int width) {
  std::string text;
  for (int r = 0; r < lines; ++r) text += std::string(width, '.') + "\n";
  text[0] = 'X';
  return text;
}

struct Layout {
  const char* name;
  std::string text;
  std::vector<std::string> rows;
};

std::string textOf(const std::vector<std::string>& rows, const std::string& lineEnd) {
  std::string text;
  for (const std::string& row : rows) text += row + lineEnd;
  return text;
}

TEST(ParseMaze, StoresEveryByteOfEachLineInItsCell) {
  std::vector<std::string> full(kMazeSize, std::string(kMazeSize, '.'));
  full[0][0] = 'X';
  std::vector<std::string> farFloor(100);
  farFloor[0] = "X";
  farFloor[99] = std::string(98, ' ') + ".";
  const Layout layouts[] = {
      {"three by three and a floor row", "###\n#X#\n###\n...\n", {"###", "#X#", "###", "..."}},
      {"no final line break", "#X#\n#.#", {"#X#", "#.#"}},
      {"CR LF line breaks", "#X#\r\n#.#\r\n", {"#X#", "#.#"}},
      {"a lone CR is a character", "#X\r#\n#.#\r", {"#X\r#", "#.#\r"}},
      {"an empty line is a row of blanks", "X\n\n.\n", {"X", "", "."}},
      {"blanks and tabs are cells", " X\t.\n", {" X\t."}},
      {"floor at (99, 98) is in reach", textOf(farFloor, "\n"), farFloor},
      {"500 lines of 500 characters fill the grid", textOf(full, "\r\n"), full},
      {"an empty line after the 500th stores nothing", textOf(full, "\n") + "\n", full},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    Grid& grid = scratchGrid();
    const MazeParseResult result = parseMaze(layout.text, grid, true);
    EXPECT_TRUE(result.ok) << result.error;
    expectGrid(grid, gridOf(layout.rows));
  }
}

TEST(ParseMaze, EmptyTextBlanksTheGridAndHasNoStart) {
  Grid& grid = scratchGrid();
  const MazeParseResult result = parseMaze("", grid, true);
  expectGrid(grid, gridOf({}));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("'X'"), std::string::npos) << result.error;
}

// A maze with its start at (0, 0) and '.' at the given cells, nothing else.
std::string floorAt(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<std::string> rows(1, "X");
  for (auto [row, col] : cells) {
    if (rows.size() <= static_cast<size_t>(row)) rows.resize(row + 1);
    if (rows[row].size() <= static_cast<size_t>(col)) rows[row].resize(col + 1, ' ');
    rows[row][col] = '.';
  }
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TEST(ParseMaze, TakesFloorOnTheLastRowOrColumnOfTheRandomRange) {
  // Found within 43 million draws of a pair from any seed (tests/otto_test.cpp).
  for (auto text : {floorAt({{99, 0}}), floorAt({{0, 99}}), floorAt({{99, 99}, {99, 98}})}) {
    const MazeParseResult result = parseMaze(text, scratchGrid(), true);
    EXPECT_TRUE(result.ok) << result.error;
  }
}

TEST(ParseMaze, RefusesMazesThatDoNotFitOrCannotBePlayed) {
  std::string longThirdLine = block(2, 10) + std::string(kMazeSize + 1, '#') + "\n";
  // The only floor cells lie just outside rows and columns 0 to 99.
  std::string floorOutOfReach = "X" + std::string(99, ' ') + ".\n" + std::string(99, '\n') + ".\n";
  const struct {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"501 lines", block(kMazeSize + 1, 3), "line 501: a maze has at most 500 lines"},
      {"two empty lines after the 500th", block(kMazeSize, 3) + "\n\n", "line 501: a maze has at most 500 lines"},
      {"a line of 501 characters", longThirdLine, "line 3 is longer than 500 characters"},
      {"no start", "...\n", "no start cell 'X'"},
      {"no floor", "#X#\n", "no '.' cell within rows and columns 0 to 99"},
      {"floor only beyond row and column 99", floorOutOfReach, "no '.' cell"},
      // The random draws reach (99, 99) about once in a billion tries.
      {"floor only at (99, 99)", floorAt({{99, 99}, {100, 3}}),
       "the only '.' cell within rows and columns 0 to 99 is (99, 99)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MazeParseResult result = parseMaze(c.text, scratchGrid(), true);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
}

TEST(CellAt, ReadsOutsideTheGridAsBlank) {
  resetGame();
  loadMaze({"#X."});
  theMaze[kMazeSize - 1][kMazeSize - 1] = 'D';
  EXPECT_EQ(cellAt(0, 0), '#');
  EXPECT_EQ(cellAt(0, 2), '.');
  EXPECT_EQ(cellAt(kMazeSize - 1, kMazeSize - 1), 'D');
  const int outside[][2] = {{-1, 0},      {0, -1},     {kMazeSize, 0}, {0, kMazeSize}, {-1, -1}, {kMazeSize, kMazeSize},
                            {INT_MIN, 0}, {0, INT_MAX}};
  for (const auto& cell : outside) EXPECT_EQ(cellAt(cell[0], cell[1]), ' ') << cell[0] << ", " << cell[1];
}

TEST(CellMapping, WorldCoordinateTruncatesTowardZero) {
  const struct {
    float v;
    int cell;
  } cases[] = {{12.4f, 2}, {0.1f, 0}, {-0.1f, 0}, {-4.9f, 0}, {4.99f, 0}, {5.0f, 1}, {2499.9f, 499}};
  for (const auto& c : cases) EXPECT_EQ(cellOf(c.v), c.cell) << c.v;
}

TEST(CalculateDistance, MeasuresFromTheEyeToCellCentres) {
  resetGame();
  camera.initialize(1, 1);
  ASSERT_FLOAT_EQ(camera.getEyesX(), 7.5f);  // the centre of cell (1, 1)
  ASSERT_FLOAT_EQ(camera.getEyesY(), 7.5f);
  const struct {
    int row, col;
    float distance;
  } fromCentre[] = {{1, 1, 0.0f}, {3, 1, 10.0f}, {1, 0, 5.0f}, {0, 0, 7.0710678f}, {4, 5, 25.0f}};
  for (const auto& c : fromCentre)
    EXPECT_FLOAT_EQ(calculateDistance(c.row, c.col), c.distance) << c.row << ", " << c.col;

  camera.moveForward();  // one unit along -x, off the centre
  EXPECT_FLOAT_EQ(calculateDistance(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(calculateDistance(0, 1), 4.0f);
}

}  // namespace
