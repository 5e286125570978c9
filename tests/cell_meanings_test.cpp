// Every byte value as a cell, in both builds, through the game's own rules (the build frame, the
// step rules, the otto rules) and through mazecheck's findings: both must tell the same story
// about the cell, and the game must draw for it what the table of cell meanings says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/main.h"
#include "mazecheck_core.h"
#include "support/gl_window.h"

namespace {

std::string join(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The probe cell P = (17, 14), a perch, between the start below it and a floor cell above it,
// walled in; in row 25 every digit in a pocket of its own, with a floor cell beside it.
constexpr int kProbeRow = 17, kProbeCol = 14, kPocketRow = 25;
std::string corridorMaze(char cell) {
  std::vector<std::string> rows(28, std::string(31, '#'));
  rows[16][14] = '.';
  rows[kProbeRow][kProbeCol] = cell;
  rows[18][14] = 'X';
  for (int digit = 0; digit < 10; ++digit) {
    rows[kPocketRow][3 * digit + 1] = static_cast<char>('0' + digit);
    rows[kPocketRow][3 * digit + 2] = '.';
  }
  return join(rows);
}
// The cell at (1, 1), below a floor cell of row 0.
std::string edgeMaze(char cell) { return join({"#.#", "#" + std::string(1, cell) + "#", "###"}); }
// A floor cell for the ottos, and the cell below it open to what lies outside the maze.
std::string gapMaze(char cell) { return join({"###", "#.#", "#" + std::string(1, cell) + "#"}); }

// What both sides can tell about a cell.
struct Story {
  std::string step;  // a step into it from inside: "enters", "kept out" or "carried" elsewhere
  bool refusedFromEdge = false, ottosPass = false, receives = false, perch = false, meansNothing = false;

  std::string told() const {
    return step + (refusedFromEdge ? ", refused from the edge" : "") + (ottosPass ? ", ottos pass" : "") +
           (receives ? ", receives" : "") + (perch ? ", perch" : "") + (meansNothing ? ", means nothing" : "");
  }
};

std::string named(unsigned char byte, bool reduced) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  return std::string(hex) + (reduced ? " (reduced build)" : " (full game)");
}

// ---- The game ----

class CellMeanings : public testing::Test {
 protected:
  void SetUp() override { ensureGlWindow(); }
  void TearDown() override { resetGame(); }

  // Puts the game on `text` with the rules of a build, as the maze reader fills the grid.
  static void play(const std::string& text, bool reduced) {
    resetGame();
    if (reduced) {
      ASSERT_EQ(chdir("reduced"), 0);
      reducedRules = true;
    }
    parseMaze(text, theMaze, !reduced);
    indexMazeDigits();
  }
  static void leave(bool reduced) {
    if (reduced) {
      ASSERT_EQ(chdir(".."), 0);
    }
  }

  // Where three unit steps along `degrees` from the centre of (row, col) end, as cells.
  static std::pair<int, int> walk(int row, int col, double degrees) {
    camera.initialize(row, col);
    while (camera.getAngle() < degrees) camera.turnLeft();
    for (int k = 0; k < 3; ++k) resolveForwardMove();
    return {cellOf(camera.getEyesX()), cellOf(camera.getEyesY())};
  }

  // The elements the first frame made in the probe cell, named as the table's kinds draw them.
  static std::string drawnAtProbe() {
    std::string drawn;
    auto note = [&](const auto& list, const char* name) {
      for (const auto& element : list)
        if (element.getPositionX() == kProbeRow && element.getPositionY() == kProbeCol) drawn += name;
    };
    note(wallVector, " wall");
    note(spaceVector, " floor");
    note(teleporterVector, " teleporter");
    note(doorVector, " door");
    for (const flutter& bird : flutters)
      if (bird.isPerched() && bird.getPositionX() == kProbeRow && bird.getPositionY() == kProbeCol) drawn += " bird";
    note(orbVector, " orb");
    note(pedVector, " pedestal");
    note(startVector, " start");
    note(freezerVector, " freezer");
    return drawn;
  }

  static Story gameStory(char cell, bool reduced, std::string& drawn) {
    Story story;
    play(corridorMaze(cell), reduced);
    display();  // the first frame makes the element lists
    drawn = drawnAtProbe();
    story.perch = drawn.find("bird") != std::string::npos;
    const auto [row, col] = walk(18, 14, 0);
    story.step = row == kProbeRow && col == kProbeCol ? "enters" : row == 18 && col == 14 ? "kept out" : "carried";
    // A step from each pocket's floor into its digit.
    for (int digit = 0; digit < 10; ++digit)
      if (walk(kPocketRow, 3 * digit + 2, 90) == std::pair{kProbeRow, kProbeCol}) story.receives = true;
    if (!reduced) {
      // An otto whose leading edge is about to enter the probe cell from below.
      otto& o = ottos[0];
      o = otto{};
      o.placeAt(18, 13);
      for (int k = 0; k < 3; ++k) o.moveOtto();
      EXPECT_EQ(cellOf(o.getNextEdgeX()), kProbeRow);
      EXPECT_EQ(cellOf(o.getNextEdgeY()), kProbeCol);
      bounceOtto(0);
      story.ottosPass = o.isHeadingNegativeX() != 0;
    }
    leave(reduced);

    play(edgeMaze(cell), reduced);
    resetScene();  // no walls: only the cell's own rule can keep the step out
    const bool entersFromEdge = walk(0, 1, 180) == std::pair{1, 1};
    story.refusedFromEdge = story.step == "enters" && !entersFromEdge;
    leave(reduced);

    story.meansNothing = drawn.empty() && story.step == "enters";
    return story;
  }
};

// ---- mazecheck ----

bool found(const MazeReport& report, const std::string& words, int line = 0, int column = 0) {
  for (const Finding& f : report.findings)
    if (f.message.find(words) != std::string::npos && (line == 0 || (f.line == line && f.column == column)))
      return true;
  return false;
}

Story mazecheckStory(char cell, bool reduced) {
  Story story;
  const MazeReport corridor = checkMazeText(corridorMaze(cell), reduced);
  bool pocketReached = false;
  for (int digit = 0; digit < 10; ++digit)
    if (!found(corridor, "cannot reach this floor", kPocketRow + 1, 3 * digit + 3)) pocketReached = true;
  const bool floorReached = !found(corridor, "cannot reach this floor", 17, 15);
  story.step = pocketReached ? "carried" : floorReached ? "enters" : "kept out";
  story.receives = found(corridor, "receives nobody: every");
  story.perch = found(corridor, "the bird perched at 18:15");
  story.meansNothing = found(corridor, "nothing", kProbeRow + 1, kProbeCol + 1);
  story.refusedFromEdge = found(checkMazeText(edgeMaze(cell), reduced), "a step that starts in row or column 0");
  story.ottosPass = !reduced && found(checkMazeText(gapMaze(cell), reduced), "ottos can leave");
  return story;
}

// What the table's kinds are drawn as (the probe cell is a perch, so a bird shows there).
std::string drawnAs(CellKind kind) {
  switch (kind) {
    case CellKind::Nothing:
    case CellKind::Void: return "";
    case CellKind::Wall: return " wall";
    case CellKind::Floor: return " floor";
    case CellKind::Teleporter: return " floor teleporter";
    case CellKind::Door: return " floor door";
    case CellKind::Bird: return " floor bird";
    case CellKind::OrbOnPedestal: return " floor orb pedestal";
    case CellKind::EmptyPedestal: return " floor pedestal";
    case CellKind::Start: return " floor start";
    case CellKind::Freezer: return " floor freezer";
  }
  return "?";
}

TEST_F(CellMeanings, GameAndMazecheckTellEveryByteAlike) {
  for (const bool reduced : {false, true})
    for (int byte = 0; byte < 256; ++byte) {
      if (byte == '\n') continue;  // a line break is no cell
      const char cell = static_cast<char>(byte);
      SCOPED_TRACE(named(static_cast<unsigned char>(byte), reduced));
      std::string drawn;
      const Story game = gameStory(cell, reduced, drawn);
      if (HasFatalFailure()) return;
      EXPECT_EQ(game.told(), mazecheckStory(cell, reduced).told());
      EXPECT_EQ(drawn, drawnAs(cellMeaning(cell, reduced).kind));
    }
}

}  // namespace
