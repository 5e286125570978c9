// The frame: the first one builds the element lists while it draws; later ones find each
// cell's element through an index by cell and draw only what the view can show.
#include "game/scene.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/frame_state.h"
#include "game/maze.h"
#include "game/ottos.h"
#include "game/pacing.h"
#include "game/startup.h"
#include "game/world.h"

namespace {
// The entry of each list that lies in a cell, or -1; made while the lists are built.
struct CellEntries {
  int wall = -1, door = -1, orb = -1, ped = -1, teleporter = -1, space = -1, start = -1, freezer = -1;
};
std::vector<CellEntries> entriesByCell;

CellEntries& entriesAt(int row, int col) {
  if (entriesByCell.empty()) entriesByCell.resize(static_cast<size_t>(kMazeSize) * kMazeSize);
  return entriesByCell[static_cast<size_t>(row) * kMazeSize + col];
}

// Whether the frame being drawn builds the element lists; outside a frame, nothing is built.
bool building() { return frameContext().building; }

// While building, elements of cells the first frame cannot show are placed but not drawn.
template <class Element>
bool drawsNew(const Element& element, int row, int col) {
  return drawingFrame()->drawsNew(element, row, col);
}

template <class List>
int appendEntry(List& list, const typename List::value_type& element) {
  list.push_back(element);
  return static_cast<int>(list.size()) - 1;
}

// Door walls are kept apart from the '#' walls in the cell index, since later frames draw
// walls only for '#' cells while collisions look at both.
std::vector<int> doorWallAt;  // by cell, or empty

void drawCounters() {
  glPushAttrib(GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  orbCounter.setColor(0.0f, 1.0f, 0.0f);
  orbCounter.drawText("Orbs taken : ", 1.0f, 9.0f);
  orbCounter.drawNumber(orbCounter.getOrbs(), 10.0f, 9.0f);
  ottoCounter.setColor(0.0f, 1.0f, 0.0f);
  ottoCounter.drawText("Ottos taken :", 1.0f, 7.0f);
  ottoCounter.drawNumber(ottoCounter.getOttos(), 10.0f, 7.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glPopAttrib();
}

// The first frame's view holds every cell, since it builds the lists; later ones only those in view.
void wallPass(FrameState& frame) {
  const FrameView& view = frame.view();
  const CellRange range = view.range();
  // Nothing but walls is drawn in this pass, so the texture can be bound and the material set
  // once for all of them: each wall is drawn in the same state as when they are set around it.
  const bool textured = texturesOn && !reducedRules;
  const bool sharedRun = frame.shortcuts().sharedRunState;
  if (sharedRun) frame.beginRun(textured ? textureLeaf : 0);
  for (int row = range.firstRow; row <= range.lastRow; ++row)
    for (int col = range.firstCol; col <= range.lastCol; ++col) {
      if (meaningOf(theMaze[row][col]).kind != CellKind::Wall) continue;
      if (!view.shows(row, col)) continue;
      if (textured && !sharedRun) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureLeaf);
        drawWall(row, col, 1);
        glDisable(GL_TEXTURE_2D);
      } else {
        drawWall(row, col, textured ? 1 : 0);
      }
      frame.cellDrawn();
    }
  frame.endRun();
}

// A bird is drawn when the scan reaches its perch, but where its flight has taken it.
bool perchShows(const FrameView& view, int row, int col) {
  if (view.shows(row, col)) return true;
  for (const flutter& bird : flutters)
    if (bird.isPerched() && bird.getPositionX() == row && bird.getPositionY() == col &&
        view.shows(bird.getFlightX(), bird.getFlightY()))
      return true;
  return false;
}

void cellPass(FrameState& frame) {
  const FrameView& view = frame.view();
  const CellRange range = view.range();
  // A run of plain floor cells is drawn with the floor texture bound once and the material set
  // once: nothing else is drawn between their tiles, so each tile is drawn in the same state.
  const bool floorRuns = !frame.building() && !reducedRules && frame.shortcuts().sharedRunState;
  for (int row = range.firstRow; row <= range.lastRow; ++row)
    for (int col = range.firstCol; col <= range.lastCol; ++col) {
      const char c = theMaze[row][col];
      const CellMeaning& meaning = meaningOf(c);
      if (!meaning.hasFloor()) continue;
      if (!(meaning.perch ? perchShows(view, row, col) : view.shows(row, col))) continue;
      if (floorRuns && meaning.kind == CellKind::Floor) {
        if (!frame.inRun()) frame.beginRun(texturesOn ? textureWall : 0);
        drawSpace(row, col, texturesOn ? 1 : 0);
        frame.cellDrawn();
        continue;
      }
      frame.endRun();
      chooseWhatToDraw(c, row, col);
      frame.cellDrawn();
    }
  frame.endRun();
  if (frame.building() || reducedRules) return;
  // Perches outside the visited cells whose birds have flown into view.
  for (const auto& perch : perchCells) {
    const int row = perch[0], col = perch[1];
    const CellRange r = range;
    const bool visited = row >= r.firstRow && row <= r.lastRow && col >= r.firstCol && col <= r.lastCol;
    if (!visited && meaningOf(cellAt(row, col)).perch && perchShows(view, row, col))
      chooseWhatToDraw(cellAt(row, col), row, col);
  }
}

bool visited(const FrameView& view, int row, int col) {
  const CellRange r = view.range();
  return row >= r.firstRow && row <= r.lastRow && col >= r.firstCol && col <= r.lastCol && view.shows(row, col);
}

// Elements that turn a little at every draw turn as well in frames that leave them out.
void spinUnseen(const FrameView& view) {
  for (teleporter& t : teleporterVector)
    if (!visited(view, t.getPositionX(), t.getPositionY())) t.placeTeleporter(t.getPositionX(), t.getPositionY());
  for (orb& o : orbVector)
    if (o.getOrbTaken() == 0 && !visited(view, o.getPositionX(), o.getPositionY()))
      o.placeOrb(o.getPositionX(), o.getPositionY());
  for (ped& p : pedVector)
    if (!visited(view, p.getPositionX(), p.getPositionY())) p.placePed(p.getPositionX(), p.getPositionY());
}
}  // namespace

void resetScene() {
  wallVector.clear();
  doorVector.clear();
  orbVector.clear();
  pedVector.clear();
  teleporterVector.clear();
  spaceVector.clear();
  startVector.clear();
  freezerVector.clear();
  entriesByCell.clear();
  doorWallAt.clear();
}

namespace {
int entryOrNone(int CellEntries::*kind, int row, int col) {
  if (entriesByCell.empty() || !insideMaze(row, col)) return -1;
  return entriesByCell[static_cast<size_t>(row) * kMazeSize + col].*kind;
}
}  // namespace

int orbAt(int row, int col) { return entryOrNone(&CellEntries::orb, row, col); }
int pedAt(int row, int col) { return entryOrNone(&CellEntries::ped, row, col); }
int freezerAt(int row, int col) { return entryOrNone(&CellEntries::freezer, row, col); }

int wallsAround(float x, float y, int out[8]) {
  // The closed squares that can hold the point: its own cell, and the one before on an axis
  // where the point lies exactly on the shared edge.
  int rows[2], cols[2], nRows = 0, nCols = 0;
  const int row = static_cast<int>(std::floor(x / 5.0)), col = static_cast<int>(std::floor(y / 5.0));
  rows[nRows++] = row;
  if (static_cast<double>(x) == 5.0 * row) rows[nRows++] = row - 1;
  cols[nCols++] = col;
  if (static_cast<double>(y) == 5.0 * col) cols[nCols++] = col - 1;
  int n = 0;
  if (entriesByCell.empty()) return 0;
  for (int i = 0; i < nRows; ++i)
    for (int j = 0; j < nCols; ++j) {
      if (!insideMaze(rows[i], cols[j])) continue;
      const int cell = rows[i] * kMazeSize + cols[j];
      if (entriesByCell[cell].wall >= 0) out[n++] = entriesByCell[cell].wall;
      if (!doorWallAt.empty() && doorWallAt[cell] >= 0) out[n++] = doorWallAt[cell];
    }
  std::sort(out, out + n);
  return n;
}

// ---- The per-cell draw functions ----

void drawSpace(int row, int col, int textured) {
  if (building()) {
    space tile;
    drawsNew(tile, row, col) ? tile.drawSpace(row, col, textured) : tile.placeSpace(row, col);
    entriesAt(row, col).space = appendEntry(spaceVector, tile);
  } else if (int i = entriesAt(row, col).space; i >= 0) {
    spaceVector[i].drawSpace(row, col, textured);
  }
}

void drawWall(int row, int col, int textured) {
  if (building()) {
    wall block;
    drawsNew(block, row, col) ? block.drawWall(row, col, textured) : block.placeWall(row, col);
    entriesAt(row, col).wall = appendEntry(wallVector, block);
  } else if (int i = entriesAt(row, col).wall; i >= 0) {
    wallVector[i].drawWall(row, col, textured);
  }
}

void drawDoor(int row, int col) {
  if (!building()) {
    if (int i = entriesAt(row, col).door; i >= 0) doorVector[i].drawDoor(row, col);
    return;
  }
  door panel;
  const bool blocked = doorGetsWall(theMaze, row, col);
  if (blocked) panel.setAngle();
  auto wallAt = [](int r, int c) { return meaningOf(cellAt(r, c)).kind == CellKind::Wall; };
  if (!reducedRules && wallAt(row, col - 1) && wallAt(row, col + 1)) panel.setAngle();
  drawsNew(panel, row, col) ? panel.drawDoor(row, col) : panel.placeDoor(row, col);
  entriesAt(row, col).door = appendEntry(doorVector, panel);
  if (blocked) {
    // The door wall blocks the player; as walls are drawn only for '#' cells, it shows in this
    // frame alone.
    wall block;
    drawsNew(block, row, col) ? block.drawWall(row, col, 0) : block.placeWall(row, col);
    if (doorWallAt.empty()) doorWallAt.assign(static_cast<size_t>(kMazeSize) * kMazeSize, -1);
    doorWallAt[static_cast<size_t>(row) * kMazeSize + col] = appendEntry(wallVector, block);
  }
}

void drawOrb(int row, int col) {
  if (building()) {
    orb item;
    drawsNew(item, row, col) ? item.drawOrb(row, col) : item.placeOrb(row, col);
    entriesAt(row, col).orb = appendEntry(orbVector, item);
  } else if (int i = entriesAt(row, col).orb; i >= 0 && orbVector[i].getOrbTaken() == 0) {
    orbVector[i].drawOrb(row, col);
  }
}

void drawPedestal(char kind, int row, int col) {
  if (building()) {
    ped stand;
    drawsNew(stand, row, col) ? stand.drawPed(row, col) : stand.placePed(row, col);
    if (meaningOf(kind).kind == CellKind::EmptyPedestal) {
      stand.setOrbTaken();
      stand.makeRed();
    }
    entriesAt(row, col).ped = appendEntry(pedVector, stand);
  } else if (int i = entriesAt(row, col).ped; i >= 0) {
    pedVector[i].drawPed(row, col);
  }
}

void drawTeleporter(int row, int col, char digit) {
  if (building()) {
    teleporter pad;
    pad.setDigit(digit, meaningOf(digit).sends != Sends::Nowhere);
    drawsNew(pad, row, col) ? pad.drawTeleporter(row, col) : pad.placeTeleporter(row, col);
    entriesAt(row, col).teleporter = appendEntry(teleporterVector, pad);
  } else if (int i = entriesAt(row, col).teleporter; i >= 0) {
    teleporterVector[i].drawTeleporter(row, col);
  }
}

void startHere(int row, int col) {
  if (building()) {
    camera.initialize(row, col);
    start marker;
    drawsNew(marker, row, col) ? marker.drawStart(row, col) : marker.placeStart(row, col);
    entriesAt(row, col).start = appendEntry(startVector, marker);
  } else if (int i = entriesAt(row, col).start; i >= 0) {
    startVector[i].drawStart(row, col);
  }
}

void drawFreezer(int row, int col) {
  if (building()) {
    freezer item;
    item.placeAt(row, col);
    if (drawsNew(item, row, col)) item.drawFreezer();
    entriesAt(row, col).freezer = appendEntry(freezerVector, item);
  } else if (int i = entriesAt(row, col).freezer; i >= 0 && freezerVector[i].getFreezerTaken() == 0) {
    freezerVector[i].drawFreezer();
  }
}

void drawFlutter(int row, int col) {
  for (int i = 0; i < 3; ++i) {
    if (building()) {
      // Only the three perch cells have birds; any other 'F' is bare floor.
      if (perchCells[i][0] != row || perchCells[i][1] != col) continue;
      drawsNew(flutters[i], row, col) ? flutters[i].drawFlutter(row, col, i) : flutters[i].placeFlutter(row, col, i);
      flutters[i].setPerched();
    } else if (flutters[i].isPerched() && flutters[i].getPositionX() == row && flutters[i].getPositionY() == col) {
      flutters[i].drawFlutter(row, col, i);
    }
  }
}

// ---- The frame ----

void drawFloor(int row, int col) {
  if (texturesOn && !reducedRules) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureWall);
    drawSpace(row, col, 1);
    glDisable(GL_TEXTURE_2D);
  } else {
    drawSpace(row, col, 0);
  }
}

void chooseWhatToDraw(char c, int row, int col) {
  switch (meaningOf(c).kind) {
    case CellKind::Floor: drawFloor(row, col); break;
    case CellKind::Teleporter:
      drawFloor(row, col);
      drawTeleporter(row, col, c);
      break;
    case CellKind::Door:
      drawFloor(row, col);
      if (texturesOn && !reducedRules) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureGrass);
        drawDoor(row, col);
        glDisable(GL_TEXTURE_2D);
      } else {
        drawDoor(row, col);
      }
      break;
    case CellKind::Bird:
      drawFloor(row, col);
      drawFlutter(row, col);
      break;
    case CellKind::OrbOnPedestal:
      drawFloor(row, col);
      drawOrb(row, col);
      drawPedestal(c, row, col);
      break;
    case CellKind::EmptyPedestal:
      drawFloor(row, col);
      drawPedestal(c, row, col);
      break;
    case CellKind::Start:
      drawFloor(row, col);
      startHere(row, col);
      break;
    case CellKind::Freezer:
      drawFloor(row, col);
      drawFreezer(row, col);
      break;
    case CellKind::Nothing:
    case CellKind::Void:
    case CellKind::Wall: break;  // walls have their own pass
  }
}

namespace {
void (*overScene)() = nullptr;

// Both grid passes; the build frame makes the element lists on the way.
void drawMaze(FrameState& frame) {
  wallPass(frame);
  cellPass(frame);
  if (!frame.building()) spinUnseen(frame.view());
}
}  // namespace

void drawOverScene(void (*draw)()) { overScene = draw; }

void display() {
  FrameState frame(flags[kBuildPass] != 0);
  if (reducedRules) {
    // The workstation build has no fog or light step, no ottos and no counters; its lookAt
    // loads the identity itself.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera.lookAt();
    drawMaze(frame);
  } else {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (fogOn)
      enableFog();
    else
      glDisable(GL_FOG);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    if (mapView) {
      camera.lookFromAbove();
      camera.drawPointer();
    } else {
      camera.lookAt();
    }
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    for (int i = 0; i < 3; ++i) {
      if (frame.building()) respawnOtto(i);
      ottos[i].drawOtto();
    }
    drawMaze(frame);
    if (overScene) overScene();
    glPopMatrix();
    drawCounters();
  }
  flags[kBuildPass] = 0;
  frame.send(runTickIfDue);
  glutSwapBuffers();
}
