#include "mazecheck_core.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/maze_file.h"
#include "game/maze_rules.h"
#include "models/flight_paths.h"

namespace {

constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

std::string at(int row, int col) { return std::to_string(row + 1) + ":" + std::to_string(col + 1); }

// A character as a message shows it: printable ones as they are, others escaped.
std::string shown(std::string_view chars) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : chars) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (u < 0x20 || u >= 0x7F)
      out += std::string("\\x") + hex[u >> 4] + hex[u & 15];
    else
      out += c;
  }
  return out;
}

// One line of the file as written: its characters (a CR before the LF left out) and its end.
enum class LineEnd { None, Lf, CrLf };
struct RawLine {
  std::string_view chars;
  LineEnd end = LineEnd::None;
};

std::vector<RawLine> linesOf(std::string_view text) {
  std::vector<RawLine> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < kMazeSize) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back({text.substr(start), LineEnd::None});
      break;
    }
    const bool cr = lf > start && text[lf - 1] == '\r';
    lines.push_back({text.substr(start, lf - start - (cr ? 1 : 0)), cr ? LineEnd::CrLf : LineEnd::Lf});
    start = lf + 1;
  }
  return lines;
}

class Checker {
 public:
  Checker(std::string_view text, const MazeGrid& grid, const MazeIndex& index, bool reduced)
      : grid_(grid), index_(index), reduced_(reduced), lines_(linesOf(text)) {
    // Beyond the last line and the longest line every cell is fill; one row and column of it
    // is all the analysis needs to see.
    std::size_t width = 0;
    for (const RawLine& line : lines_) width = std::max(width, line.chars.size());
    lastRow_ = std::min<int>(static_cast<int>(lines_.size()), kMazeSize - 1);
    lastCol_ = std::min<int>(static_cast<int>(width), kMazeSize - 1);
  }

  void run(std::vector<Finding>& out) {
    out_ = &out;
    findStart();
    checkCharacters();
    checkLineEnds();
    checkTeleporters();
    checkPerches();
    checkEdgeSteps();
    findOutside();
    if (haveStart_) {
      reachByPlayer();
      checkReach();
    }
    if (!reduced_) reachByOttos();  // the workstation build has no ottos
    checkGaps();
  }

 private:
  // ---- What cells are ----
  char cell(int row, int col) const { return cellIn(grid_, row, col); }
  bool inBox(int row, int col) const { return row >= 0 && col >= 0 && row <= lastRow_ && col <= lastCol_; }
  std::size_t index(int row, int col) const { return static_cast<std::size_t>(row) * kMazeSize + col; }

  const CellMeaning& meaning(char c) const { return cellMeaning(c, reduced_); }
  const CellMeaning& meaningAt(int row, int col) const { return meaning(cell(row, col)); }
  // Cells a step may end in: those the player enters, but not a door that carries a wall.
  bool walkable(int row, int col) const {
    const CellMeaning& m = meaningAt(row, col);
    return m.playerEnters && !(m.kind == CellKind::Door && doorGetsWall(grid_, row, col));
  }

  void warn(int row, int col, std::string message) {
    out_->push_back({row + 1, col + 1, Severity::Warning, std::move(message)});
  }

  template <class Visit>
  void eachCell(Visit visit) const {
    for (int row = 0; row <= lastRow_; ++row)
      for (int col = 0; col <= lastCol_; ++col) visit(row, col, grid_[row][col]);
  }

  // ---- Start ----
  void findStart() {
    std::vector<std::pair<int, int>> starts;
    eachCell([&](int row, int col, char c) {
      if (meaning(c).kind == CellKind::Start) starts.push_back({row, col});
    });
    if (starts.empty()) return;
    haveStart_ = true;
    start_ = starts.back();
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
      warn(starts[i].first, starts[i].second,
           "another 'X' comes later: the player starts at the last one, " + at(start_.first, start_.second));
  }

  // ---- Characters and line ends ----
  void checkCharacters() {
    for (int row = 0; row < static_cast<int>(lines_.size()); ++row) {
      const std::string_view chars = lines_[row].chars;
      std::size_t col = 0;
      while (col < chars.size() && col < kMazeSize) {
        if (chars[col] == '\t') {
          std::size_t end = col;
          while (end < chars.size() && chars[end] == '\t') ++end;
          warn(row, static_cast<int>(col),
               end - col == 1 ? "a tab is one cell that means nothing; tabs are not expanded"
                              : std::to_string(end - col) + " tabs: cells that mean nothing; tabs are not expanded");
          col = end;
        } else if (!meaning(chars[col]).meansSomething()) {
          std::size_t end = col;
          while (end < chars.size() && end < kMazeSize && chars[end] != '\t' && !meaning(chars[end]).meansSomething())
            ++end;
          const std::string_view run = chars.substr(col, end - col);
          warn(row, static_cast<int>(col),
               "'" + shown(run) + (run.size() == 1 ? "' means nothing" : "' mean nothing") +
                   (reduced_ ? ": drawn as nothing, and the player passes over it"
                             : ": drawn as nothing, and the player and ottos pass over it"));
          col = end;
        } else {
          ++col;
        }
      }
      std::size_t blanks = 0;
      while (blanks < chars.size() && chars[chars.size() - 1 - blanks] == ' ') ++blanks;
      if (blanks > 0 && chars.size() - blanks < kMazeSize)
        warn(row, static_cast<int>(chars.size() - blanks),
             blanks == 1 ? "a trailing blank" : std::to_string(blanks) + " trailing blanks");
    }
  }

  void checkLineEnds() {
    const RawLine* first = nullptr;
    for (int row = 0; row < static_cast<int>(lines_.size()); ++row) {
      const RawLine& line = lines_[row];
      if (line.end == LineEnd::None) continue;
      if (!first) {
        first = &line;
      } else if (line.end != first->end) {
        const char* mine = line.end == LineEnd::CrLf ? "CR LF" : "LF";
        const char* theirs = first->end == LineEnd::CrLf ? "CR LF" : "LF";
        warn(row, static_cast<int>(std::min<std::size_t>(line.chars.size(), kMazeSize)),
             std::string("mixed line ends: this line ends in ") + mine + ", line " +
                 std::to_string(first - lines_.data() + 1) + " in " + theirs);
        return;
      }
    }
  }

  // ---- Teleporters ----
  void checkTeleporters() {
    std::array<std::vector<std::pair<int, int>>, 10> cells;
    eachCell([&](int row, int col, char c) {
      if (c >= '0' && c <= '9') cells[c - '0'].push_back({row, col});
    });
    for (int d = 0; d < 10; ++d) {
      const char digit = static_cast<char>('0' + d);
      if (meaning(digit).sends == Sends::NextDigit) {
        const char exit = exitDigitOf(digit);
        if (cells[exit - '0'].empty())
          for (const auto& [row, col] : cells[d])
            warn(row, col, std::string("teleporter '") + digit + "' leads nowhere: there is no '" + exit + "'");
        continue;
      }
      if (!meaning(digit).receives) continue;
      const char sender = senderDigitOf(digit);
      if (cells[sender - '0'].empty()) {
        for (const auto& [row, col] : cells[d])
          warn(row, col, std::string("teleporter '") + digit + "' receives nobody: there is no '" + sender + "'");
        continue;
      }
      for (std::size_t i = 1; i < cells[d].size(); ++i)
        warn(cells[d][i].first, cells[d][i].second,
             std::string("teleporter '") + digit + "' receives nobody: every '" + sender + "' leads to the first '" +
                 digit + "', at " + at(cells[d][0].first, cells[d][0].second));
    }
  }

  // ---- Birds ----
  void checkPerches() {
    const std::string perches = at(perchCells[0][0], perchCells[0][1]) + ", " + at(perchCells[1][0], perchCells[1][1]) +
                                " and " + at(perchCells[2][0], perchCells[2][1]);
    eachCell([&](int row, int col, char c) {
      if (!meaning(c).perch) return;
      for (const auto& perch : perchCells)
        if (perch[0] == row && perch[1] == col) return;
      warn(row, col, "'F' here is plain floor: birds perch only at " + perches);
    });
    for (int bird = 0; bird < 3; ++bird) {
      const int perchRow = perchCells[bird][0], perchCol = perchCells[bird][1];
      if (!meaningAt(perchRow, perchCol).perch) continue;
      for (int i = 2; i <= lastPathIndex[bird]; i += 2) {
        const int row = flightPaths[bird][i], col = flightPaths[bird][i + 1];
        const CellKind kind = meaningAt(row, col).kind;
        if (meaningAt(row, col).hasFloor()) continue;
        const char* what = kind == CellKind::Wall   ? "this wall"
                           : kind == CellKind::Void ? "the void here"
                                                    : "a cell that means nothing";
        warn(row, col,
             "the bird perched at " + at(perchRow, perchCol) + " flies over " + what +
                 ": its flight path leaves the floor");
      }
    }
  }

  // ---- Doors, orbs and pedestals at the grid's edge ----
  void checkEdgeSteps() {
    eachCell([&](int row, int col, char c) {
      if (!meaning(c).refusedFromEdge || !walkable(row, col)) return;
      bool fromEdge = onEdgeOfGrid(row, col);
      for (const auto& d : kNeighbours) {
        const int r = row + d[0], k = col + d[1];
        if (insideMaze(r, k) && onEdgeOfGrid(r, k) && walkable(r, k)) fromEdge = true;
      }
      if (!fromEdge) return;
      const CellKind kind = meaning(c).kind;
      const char* what = kind == CellKind::Door ? "door" : kind == CellKind::OrbOnPedestal ? "orb" : "pedestal";
      warn(row, col,
           std::string("a step that starts in row or column 0 cannot enter this ") + what + ": the game takes it back");
    });
  }

  // ---- Reaching cells ----
  // The undrawn cells joined to the world around the grid: what lies outside the maze.
  void findOutside() {
    outside_.assign(static_cast<std::size_t>(kMazeSize) * kMazeSize, 0);
    std::vector<std::pair<int, int>> queue = boxQueue();
    eachCell([&](int row, int col, char c) {
      const bool border = row == 0 || col == 0 || row == lastRow_ || col == lastCol_;
      if (border && !meaning(c).drawn()) mark(outside_, queue, row, col);
    });
    flood(outside_, queue, [&](int, int, int r, int k) { return !meaningAt(r, k).drawn(); });
  }

  // The player walks from the start: a step may end in any walkable cell, but not in a door,
  // orb or pedestal when it starts in row or column 0. A sending teleporter with an exit moves
  // the player on at once; the workstation build's 'T' to any '.' of the random range.
  void reachByPlayer() {
    player_.assign(static_cast<std::size_t>(kMazeSize) * kMazeSize, 0);
    std::vector<std::pair<int, int>> queue = boxQueue();
    mark(player_, queue, start_.first, start_.second);
    bool randomTeleport = false;
    for (std::size_t next = 0; next < queue.size(); ++next) {
      const auto [row, col] = queue[next];
      const char c = cell(row, col);
      if (meaning(c).sends == Sends::RandomFloor) {
        if (!randomTeleport)
          eachCell([&](int r, int k, char d) {
            if (meaning(d).landing && inRandomPlacementRange(r, k)) mark(player_, queue, r, k);
          });
        randomTeleport = true;
        continue;
      }
      if (int exitRow, exitCol; teleportExit(c, exitRow, exitCol)) {
        mark(player_, queue, exitRow, exitCol);
        continue;
      }
      for (const auto& d : kNeighbours) {
        const int r = row + d[0], k = col + d[1];
        if (!inBox(r, k) || !walkable(r, k)) continue;
        if (meaningAt(r, k).refusedFromEdge && onEdgeOfGrid(row, col)) continue;
        mark(player_, queue, r, k);
      }
    }
  }

  // Ottos start on the '.' cells of the random range and float over everything but walls; a
  // sending teleporter ahead carries them to its exit.
  void reachByOttos() {
    ottos_.assign(static_cast<std::size_t>(kMazeSize) * kMazeSize, 0);
    std::vector<std::pair<int, int>> queue = boxQueue();
    eachCell([&](int row, int col, char c) {
      if (meaning(c).landing && inRandomPlacementRange(row, col)) mark(ottos_, queue, row, col);
    });
    for (std::size_t next = 0; next < queue.size(); ++next) {
      const auto [row, col] = queue[next];
      for (const auto& d : kNeighbours) {
        const int r = row + d[0], k = col + d[1];
        if (!inBox(r, k) || !meaningAt(r, k).ottosEnter) continue;
        if (int exitRow, exitCol; teleportExit(cell(r, k), exitRow, exitCol))
          mark(ottos_, queue, exitRow, exitCol);
        else
          mark(ottos_, queue, r, k);
      }
    }
  }

  // Where a sending teleporter puts whoever runs into it: the first cell of its exit digit.
  bool teleportExit(char c, int& row, int& col) const {
    return meaning(c).sends == Sends::NextDigit && index_.firstCellWith(exitDigitOf(c), row, col);
  }

  // A queue for a flood over the cells in view, made large enough at once: a flood of a
  // 500 by 500 maze reaches most of its cells, and growing step by step cost the editor's
  // re-check after every edit a good part of its time.
  std::vector<std::pair<int, int>> boxQueue() const {
    std::vector<std::pair<int, int>> queue;
    queue.reserve(static_cast<std::size_t>(lastRow_ + 1) * (lastCol_ + 1));
    return queue;
  }

  void mark(std::vector<std::uint8_t>& set, std::vector<std::pair<int, int>>& queue, int row, int col) {
    if (set[index(row, col)]) return;
    set[index(row, col)] = 1;
    queue.push_back({row, col});
  }

  template <class Passes>
  void flood(std::vector<std::uint8_t>& set, std::vector<std::pair<int, int>>& queue, Passes passes) {
    for (std::size_t next = 0; next < queue.size(); ++next) {
      const auto [row, col] = queue[next];
      for (const auto& d : kNeighbours) {
        const int r = row + d[0], k = col + d[1];
        if (inBox(r, k) && passes(row, col, r, k)) mark(set, queue, r, k);
      }
    }
  }

  void checkReach() {
    std::vector<std::uint8_t> reported(static_cast<std::size_t>(kMazeSize) * kMazeSize, 0);
    eachCell([&](int row, int col, char c) {
      if (player_[index(row, col)]) return;
      const CellKind kind = meaning(c).kind;
      if (kind == CellKind::OrbOnPedestal) warn(row, col, "the player cannot reach this orb from the start");
      if (kind == CellKind::EmptyPedestal) warn(row, col, "the player cannot reach this pedestal from the start");
      if (kind == CellKind::Freezer) warn(row, col, "the player cannot reach this freezer from the start");
      if (kind != CellKind::Floor || reported[index(row, col)]) return;
      // One finding for each stretch of floor out of reach, at its first '.' cell.
      std::vector<std::pair<int, int>> queue;
      mark(reported, queue, row, col);
      flood(reported, queue,
            [&](int, int, int r, int k) { return meaningAt(r, k).hasFloor() && !player_[index(r, k)]; });
      const auto more = std::count_if(queue.begin(), queue.end(),
                                      [&](auto rc) { return meaningAt(rc.first, rc.second).kind == CellKind::Floor; }) -
                        1;
      warn(row, col,
           "the player cannot reach this floor from the start" +
               (more == 0
                    ? std::string()
                    : " (nor " + std::to_string(more) + " more '.' cell" + (more == 1 ? "" : "s") + " joined to it)"));
    });
  }

  // A cell inside the maze where the player or an otto can leave it: in row or column 0 (a step
  // or a drift past the grid's edge stays in that row or column for five units), or beside what
  // lies outside the maze, where a meaningless cell lets the player on and anything but a wall
  // lets an otto on.
  void checkGaps() {
    eachCell([&](int row, int col, char c) {
      if (meaning(c).kind == CellKind::Wall || outside_[index(row, col)]) return;
      const bool playerHere = haveStart_ && player_[index(row, col)];
      const bool ottoHere = !reduced_ && ottos_[index(row, col)];
      if (!playerHere && !ottoHere) return;
      bool playerLeaves = playerHere && onEdgeOfGrid(row, col);
      bool ottoLeaves = ottoHere && onEdgeOfGrid(row, col);
      for (const auto& d : kNeighbours) {
        const int r = row + d[0], k = col + d[1];
        if (!inBox(r, k) || !outside_[index(r, k)]) continue;
        if (playerHere && walkable(r, k)) playerLeaves = true;
        if (ottoHere) ottoLeaves = true;
      }
      if (playerLeaves && ottoLeaves)
        warn(row, col, "gap in the outer wall: the player and ottos can leave the maze here");
      else if (playerLeaves)
        warn(row, col, "gap in the outer wall: the player can leave the maze here");
      else if (ottoLeaves)
        warn(row, col, "gap in the outer wall: ottos can leave the maze here");
    });
  }

  const MazeGrid& grid_;
  const MazeIndex& index_;
  bool reduced_;
  std::vector<RawLine> lines_;
  int lastRow_ = 0, lastCol_ = 0;
  std::vector<Finding>* out_ = nullptr;
  bool haveStart_ = false;
  std::pair<int, int> start_{0, 0};
  std::vector<std::uint8_t> outside_, player_, ottos_;
};

// A grid is too large for the stack.
struct GridOnHeap {
  MazeGrid cells;
};

MazeReport report(std::string_view text, const MazeGrid& grid, const MazeParseResult& parsed, bool reduced) {
  MazeReport result;
  for (const MazeRefusal& refusal : parsed.refusals)
    result.findings.push_back({refusal.line, refusal.column, Severity::Error, refusal.message});
  Checker(text, grid, parsed.index, reduced).run(result.findings);
  std::stable_sort(result.findings.begin(), result.findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return result;
}

}  // namespace

int MazeReport::errors() const {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
}

int MazeReport::warnings() const { return static_cast<int>(findings.size()) - errors(); }

int MazeReport::exitStatus() const { return errors() > 0 ? 1 : warnings() > 0 ? 2 : 0; }

MazeReport checkMazeText(std::string_view text, bool reduced) {
  const auto grid = std::make_unique<GridOnHeap>();
  const MazeParseResult parsed = parseMazeText(text, grid->cells, reduced, !reduced);
  return report(text, grid->cells, parsed, reduced);
}

MazeReport checkMazeFile(const char* path, bool reduced) {
  const auto grid = std::make_unique<GridOnHeap>();
  const MazeFileLoad load = loadMazeFile(path, grid->cells, reduced);
  if (!load.opened) return {{{0, 0, Severity::Error, mazeOpenFailure(reduced)}}};
  return report(load.text, grid->cells, load.parsed, reduced);
}
