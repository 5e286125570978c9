// The generator behind mazegen (see mazegen.cpp for what each kind of maze is like).
#include "mazegen_core.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "game/maze_rules.h"
#include "models/flight_paths.h"

namespace {

// A small generator of our own, so the output does not depend on the C++ library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

// The cells of bird `bird`'s flight path (the game's own, flight_paths.h), the perch first.
std::vector<std::pair<int, int>> flightPath(int bird) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i <= lastPathIndex[bird]; i += 2) cells.push_back({flightPaths[bird][i], flightPaths[bird][i + 1]});
  return cells;
}

class Maze {
 public:
  explicit Maze(int size) : size_(size), cells_(static_cast<size_t>(size) * size, '#') {}
  char& at(int row, int col) { return cells_[static_cast<size_t>(row) * size_ + col]; }
  char at(int row, int col) const { return cells_[static_cast<size_t>(row) * size_ + col]; }
  bool inner(int row, int col) const { return row > 0 && col > 0 && row < size_ - 1 && col < size_ - 1; }
  bool floorAt(int row, int col) const { return inner(row, col) && at(row, col) == '.'; }
  int size() const { return size_; }

  std::string text() const {
    std::string out;
    out.reserve(static_cast<size_t>(size_) * (size_ + 1));
    for (int row = 0; row < size_; ++row) {
      out.append(&cells_[static_cast<size_t>(row) * size_], static_cast<size_t>(size_));
      out += '\n';
    }
    return out;
  }

 private:
  int size_;
  std::vector<char> cells_;
};

// Corridors between the cells of odd row and odd column, dug depth first.
void digLabyrinth(Maze& maze, Random& random) {
  const int last = maze.size() - 2;
  std::vector<std::pair<int, int>> stack{{1, 1}};
  maze.at(1, 1) = '.';
  const int steps[4][2] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
  while (!stack.empty()) {
    const auto [row, col] = stack.back();
    int open[4], count = 0;
    for (int k = 0; k < 4; ++k) {
      const int r = row + steps[k][0], c = col + steps[k][1];
      if (r >= 1 && c >= 1 && r <= last && c <= last && maze.at(r, c) == '#') open[count++] = k;
    }
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const int k = open[random.below(count)];
    maze.at(row + steps[k][0] / 2, col + steps[k][1] / 2) = '.';
    maze.at(row + steps[k][0], col + steps[k][1]) = '.';
    stack.push_back({row + steps[k][0], col + steps[k][1]});
  }
}

// Loops and halls, so the maze has more than one way round and some open ground.
void openUp(Maze& maze, Random& random) {
  const int n = maze.size();
  for (int row = 1; row < n - 1; ++row)
    for (int col = 1; col < n - 1; ++col) {
      // A wall between two corridor cells in line.
      const bool betweenRows = maze.floorAt(row - 1, col) && maze.floorAt(row + 1, col);
      const bool betweenCols = maze.floorAt(row, col - 1) && maze.floorAt(row, col + 1);
      if (row % 2 != col % 2 && (betweenRows || betweenCols) && maze.at(row, col) == '#' && random.chance(12))
        maze.at(row, col) = '.';
    }
  const int halls = std::max(1, n * n / 900);
  for (int h = 0; h < halls; ++h) {
    const int height = 3 + random.below(5), width = 3 + random.below(7);
    const int top = 1 + random.below(std::max(1, n - 2 - height)), left = 1 + random.below(std::max(1, n - 2 - width));
    for (int row = top; row < top + height && row < n - 1; ++row)
      for (int col = left; col < left + width && col < n - 1; ++col) maze.at(row, col) = '.';
  }
}

void openFlightPaths(Maze& maze) {
  for (int bird = 0; bird < 3; ++bird) {
    const auto path = flightPath(bird);
    const bool fits =
        std::all_of(path.begin(), path.end(), [&](auto cell) { return maze.inner(cell.first, cell.second); });
    if (!fits) continue;
    for (const auto& [row, col] : path) maze.at(row, col) = '.';
    maze.at(path[0].first, path[0].second) = 'F';
  }
}

bool onFlightPath(int row, int col) {
  for (int bird = 0; bird < 3; ++bird)
    for (int i = 0; i <= lastPathIndex[bird]; i += 2)
      if (flightPaths[bird][i] == row && flightPaths[bird][i + 1] == col) return true;
  return false;
}

// A floor cell that is not on a flight path, or false after many misses.
bool pickFloor(const Maze& maze, Random& random, int& row, int& col) {
  for (int attempt = 0; attempt < 100000; ++attempt) {
    row = 1 + random.below(maze.size() - 2);
    col = 1 + random.below(maze.size() - 2);
    if (maze.floorAt(row, col) && !onFlightPath(row, col)) return true;
  }
  return false;
}

// A floor cell in a corridor: walls on both sides along one axis, floor on the other.
enum class Corridor { AlongRows, AlongColumns };
bool corridorCell(const Maze& m, int row, int col, Corridor kind) {
  if (!m.floorAt(row, col)) return false;
  if (kind == Corridor::AlongRows)  // '#' to the left and right: the door is turned
    return m.at(row, col - 1) == '#' && m.at(row, col + 1) == '#' && m.floorAt(row - 1, col) && m.floorAt(row + 1, col);
  return m.at(row - 1, col) == '#' && m.at(row + 1, col) == '#' && m.floorAt(row, col - 1) && m.floorAt(row, col + 1);
}

// The end of a corridor: one way in, along a row or a column, and wall all around otherwise.
// Whatever stands there (a door that carries a wall, a sending teleporter) cuts no other cell off.
bool deadEnd(const Maze& m, int row, int col) {
  if (!m.floorAt(row, col) || onFlightPath(row, col)) return false;
  int open = 0;
  bool alongAxis = false;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if ((dr || dc) && m.at(row + dr, col + dc) != '#') {
        ++open;
        alongAxis = dr == 0 || dc == 0;
      }
  return open == 1 && alongAxis;
}

// The dead ends of the maze, found once; each is handed out at most once, and only while it is
// still a dead end (placements only ever take dead ends away).
class DeadEnds {
 public:
  explicit DeadEnds(const Maze& maze) {
    for (int r = 1; r < maze.size() - 1; ++r)
      for (int c = 1; c < maze.size() - 1; ++c)
        if (deadEnd(maze, r, c)) cells_.push_back({r, c});
  }
  bool pick(const Maze& maze, Random& random, int& row, int& col) {
    while (!cells_.empty()) {
      const size_t i = static_cast<size_t>(random.below(static_cast<int>(cells_.size())));
      std::tie(row, col) = cells_[i];
      cells_[i] = cells_.back();
      cells_.pop_back();
      if (deadEnd(maze, row, col)) return true;
    }
    return false;
  }

 private:
  std::vector<std::pair<int, int>> cells_;
};

void placeDoor(Maze& maze, Random& random, DeadEnds& deadEnds, int kind) {
  if (kind == 2) {
    // A void cell at a diagonal gives the door a wall of its own, so the door goes where a wall
    // cuts nothing off, and the void where it turns no other door into a wall.
    int row, col;
    if (!deadEnds.pick(maze, random, row, col)) return;
    for (int attempt = 0; attempt < 4; ++attempt) {
      const int dr = random.chance(50) ? 1 : -1, dc = random.chance(50) ? 1 : -1;
      const int r = row + dr, c = col + dc;
      if (!maze.inner(r, c)) continue;
      bool besideDoor = false;
      for (int er : {-1, 1})
        for (int ec : {-1, 1}) besideDoor = besideDoor || maze.at(r + er, c + ec) == 'D';
      if (besideDoor) continue;
      maze.at(r, c) = ' ';
      maze.at(row, col) = 'D';
      return;
    }
    return;
  }
  for (int attempt = 0; attempt < 1000; ++attempt) {
    int row, col;
    if (!pickFloor(maze, random, row, col)) return;
    const Corridor along = kind == 1 ? Corridor::AlongColumns : Corridor::AlongRows;
    // A door the game gives a wall would block the corridor.
    if (!corridorCell(maze, row, col, along) || doorGetsWallAt([&](int r, int c) { return maze.at(r, c); }, row, col))
      continue;
    maze.at(row, col) = 'D';
    return;
  }
}

void placeOn(Maze& maze, Random& random, char c) {
  int row, col;
  if (pickFloor(maze, random, row, col)) maze.at(row, col) = c;
}

// The start looks along -x down an open stretch, near the middle of the maze.
void placeStart(Maze& maze) {
  const int middle = maze.size() / 2 | 1;
  for (int reach = 0; reach < maze.size(); ++reach)
    for (int row = middle - reach; row <= middle + reach; ++row)
      for (int col = middle - reach; col <= middle + reach; ++col)
        if (maze.floorAt(row, col) && maze.floorAt(row - 1, col) && !onFlightPath(row, col)) {
          maze.at(row, col) = 'X';
          return;
        }
}

void furnish(Maze& maze, Random& random) {
  int floorCells = 0;
  for (int row = 1; row < maze.size() - 1; ++row)
    for (int col = 1; col < maze.size() - 1; ++col) floorCells += maze.at(row, col) == '.';
  // Shares of the floor close to those of the shipped maze.
  const auto share = [&](int perMille) { return std::max(1, floorCells * perMille / 1000); };
  DeadEnds deadEnds(maze);
  for (int i = 0, doors = share(6); i < doors; ++i) placeDoor(maze, random, deadEnds, i % 4 == 3 ? 2 : i % 2);
  for (int i = 0, n = share(14); i < n; ++i) placeOn(maze, random, 'O');
  for (int i = 0, n = share(5); i < n; ++i) placeOn(maze, random, 'P');
  for (int i = 0, n = share(3); i < n; ++i) placeOn(maze, random, 'Z');
  // Each sending pad 1, 3, 5, 7, 9 at the end of a corridor (it carries whoever steps in away,
  // so it must not stand in anybody's way), and one pad of the next digit for it to lead to;
  // more sending pads after that, each digit leading to the one pad of its exit.
  const int pads = std::max(10, share(8));
  for (int i = 0; i < pads / 2; ++i) {
    const char sending = static_cast<char>('1' + 2 * (i % 5));
    int row, col;
    if (!deadEnds.pick(maze, random, row, col)) break;
    maze.at(row, col) = sending;
    if (i < 5) placeOn(maze, random, sending == '9' ? '0' : static_cast<char>(sending + 1));
  }
  placeStart(maze);
}

// Turns every floor cell that cannot be reached from (row, col) into wall, so that no floor of
// the maze is out of the player's reach. A step may go to any of the eight cells around: the
// game stops a step only where it ends, so the player slips between two walls that meet at a
// corner.
void wallOffPockets(Maze& maze, int row, int col) {
  const int n = maze.size();
  std::vector<char> reached(static_cast<size_t>(n) * n, 0);
  std::vector<std::pair<int, int>> stack{{row, col}};
  reached[static_cast<size_t>(row) * n + col] = 1;
  const int steps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  while (!stack.empty()) {
    const auto [r, c] = stack.back();
    stack.pop_back();
    for (const auto& step : steps) {
      const int nr = r + step[0], nc = c + step[1];
      char& seen = reached[static_cast<size_t>(nr) * n + nc];
      if (!seen && maze.floorAt(nr, nc)) {
        seen = 1;
        stack.push_back({nr, nc});
      }
    }
  }
  for (int r = 1; r < n - 1; ++r)
    for (int c = 1; c < n - 1; ++c)
      if (maze.at(r, c) == '.' && !reached[static_cast<size_t>(r) * n + c]) maze.at(r, c) = '#';
}

// Floor inside the ring with `wallPercent` of the cells walls (and the pockets of floor that
// the walls close off), and the start in the middle.
void scatterWalls(Maze& maze, Random& random, int wallPercent) {
  const int n = maze.size();
  for (int row = 1; row < n - 1; ++row)
    for (int col = 1; col < n - 1; ++col) maze.at(row, col) = random.chance(wallPercent) ? '#' : '.';
  const int middle = n / 2;
  maze.at(middle, middle) = 'X';
  maze.at(middle - 1, middle) = '.';  // something to look along from the start
  wallOffPockets(maze, middle, middle);
}

// Two thirds of the hall's floor (all but the start and the cell before it) made `pick()`.
template <class Pick>
void furnishHall(Maze& maze, Random& random, Pick pick) {
  const int n = maze.size(), middle = n / 2;
  for (int row = 1; row < n - 1; ++row)
    for (int col = 1; col < n - 1; ++col) {
      const bool keep = (row == middle || row == middle - 1) && col == middle;
      if (!keep && random.below(3) < 2) maze.at(row, col) = pick();
    }
}

}  // namespace

std::optional<MazeKind> mazeKindNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, MazeKind> kNames[] = {
      {"labyrinth", MazeKind::Labyrinth}, {"walls", MazeKind::Walls},       {"hall", MazeKind::Hall},
      {"orbs", MazeKind::Orbs},           {"freezers", MazeKind::Freezers}, {"teleporters", MazeKind::Teleporters},
  };
  for (const auto& [known, kind] : kNames)
    if (name == known) return kind;
  return std::nullopt;
}

std::string generateMaze(int size, std::uint64_t seed, MazeKind kind) {
  Random random(seed);
  Maze maze(size);
  switch (kind) {
    case MazeKind::Walls:
    case MazeKind::Hall: scatterWalls(maze, random, kind == MazeKind::Walls ? 30 : 0); break;
    case MazeKind::Orbs:
    case MazeKind::Freezers:
      scatterWalls(maze, random, 0);
      furnishHall(maze, random, [kind] { return kind == MazeKind::Orbs ? 'O' : 'Z'; });
      break;
    case MazeKind::Teleporters:
      scatterWalls(maze, random, 0);
      furnishHall(maze, random, [&random] { return static_cast<char>('0' + random.below(10)); });
      break;
    case MazeKind::Labyrinth:
      digLabyrinth(maze, random);
      openUp(maze, random);
      openFlightPaths(maze);
      furnish(maze, random);
      break;
  }
  return maze.text();
}
