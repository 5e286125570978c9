#pragma once
// The main module: the maze grid, the element lists, the callbacks, the per-cell drawing, the
// game rules and the otto motion. Everything is global, as the game is one world on one thread.
#include <string>
#include <string_view>
#include <vector>

#include "game/counter.h"
#include "game/maze_file.h"
#include "game/maze_rules.h"
#include "models/variant.h"
#include "game/viewer.h"
#include "models/door.h"
#include "models/flutter.h"
#include "models/freezer.h"
#include "models/orb.h"
#include "models/otto.h"
#include "models/ped.h"
#include "models/space.h"
#include "models/start.h"
#include "models/tele.h"
#include "models/wall.h"

// ---- The maze grid (maze.cpp) ----
extern char theMaze[kMazeSize][kMazeSize];

// The character of a cell; any cell outside the grid reads as the void ' '.
char cellAt(int row, int col);

// What a cell character means in the build being played (reducedRules); see cell_meanings.h.
inline const CellMeaning& meaningOf(char c) { return cellMeaning(c, reducedRules); }

// Fills `grid` from the text of a maze file with the rules of the build being played
// (reducedRules). With `blankFill` every cell starts as ' ', otherwise as code 0 (the
// workstation build). Refuses text that does not fit the grid and mazes the game cannot play.
MazeParseResult parseMaze(std::string_view text, char (*grid)[kMazeSize], bool blankFill);

// Reads maze.txt into theMaze and indexes it, or prints why it cannot and ends the process with
// status 1.
void readMaze();
// What the rules look up in theMaze (maze_file.h): each digit's first cell, the floor cells of
// random placements. readMaze makes it with the maze; indexMazeDigits makes it again from
// theMaze after the grid is written some other way (tests, benchmarks).
const MazeIndex& theMazeIndex();
void indexMazeDigits();
// The same with a maze file's bytes given.
void readMazeText(std::string_view text);
// Puts the maze given by a file's bytes in theMaze, as readMaze does with maze.txt; false with
// the game's message after the file name in `error` when the game refuses it.
bool useMazeText(std::string_view text, std::string& error);

// Ground distance from the eye to the centre of cell (row, col).
float calculateDistance(int row, int col);

// ---- Shared state (world.cpp) ----
// flags[kBuildPass] stays set until the first frame has built the element lists: a frame reads it
// once, as it begins, and from then on asks itself (FrameState::building, frame_state.h); ticks
// wait for it to clear. The other three are the key requests that the next tick carries out.
extern int flags[4];
enum FlagIndex : int { kBuildPass = 0, kForwardRequest = 1, kLeftRequest = 2, kRightRequest = 3 };
extern int fogOn, mapView, texturesOn;
extern float lightPosition[4];
extern unsigned int textureLeaf, textureWall, textureGrass;
extern viewer camera;
extern std::vector<wall> wallVector;
extern std::vector<door> doorVector;
extern std::vector<orb> orbVector;
extern std::vector<ped> pedVector;
extern std::vector<teleporter> teleporterVector;
extern std::vector<space> spaceVector;
extern std::vector<start> startVector;
extern std::vector<freezer> freezerVector;
extern otto ottos[3];
extern flutter flutters[3];
extern counter orbCounter, ottoCounter;

// ---- Random draws (random.cpp): a 15-bit sequence, 0 to 32767 ----
void seedGameRandom(unsigned int seed);
int gameRandom();
// (k · 99) ÷ 32767 for the next k: an index from 0 to 99.
int randomMazeIndex();

// ---- Start-up (startup.cpp) ----
// The whole start-up: window, maze, GL state, textures, callbacks; enters the main loop.
void startGame(int argc, char** argv);
// What a start-up takes from its caller: the game's is the clock's seed, maze.txt and the
// game's own callbacks; a program that records or replays games gives its own.
struct GameStart {
  unsigned int seed = 0;
  const std::string* maze = nullptr;  // the maze file's bytes, or nullptr to read maze.txt
  void (*keyboard)(unsigned char key, int x, int y) = nullptr;
  void (*tick)(int value) = nullptr;
  void (*idle)() = nullptr;
};
void startGame(int argc, char** argv, const GameStart& how);
// What start-up does once there is a GL context: the maze (given, or maze.txt), the first frame
// to build the world, the fixed GL state. A program that replays games without a window calls it.
void startWorld(const std::string* maze);
void enableFog();
// The fixed GL state and textures that start-up sets once the window exists (tests reuse it).
void setUpRenderState();

// ---- The frame (scene.cpp) ----
void display();
void chooseWhatToDraw(char c, int row, int col);
void drawFloor(int row, int col);
void drawSpace(int row, int col, int textured);
void drawWall(int row, int col, int textured);
void drawDoor(int row, int col);
void drawOrb(int row, int col);
void drawPedestal(char kind, int row, int col);
void drawTeleporter(int row, int col, char digit);
void startHere(int row, int col);
void drawFreezer(int row, int col);
void drawFlutter(int row, int col);
// Forgets the element lists and their cell index, as before the first frame (tests, benchmarks).
void resetScene();
// The entry of a list in cell (row, col), or -1 (each cell has at most one of each kind).
int orbAt(int row, int col);
int pedAt(int row, int col);
int freezerAt(int row, int col);
// Indices into wallVector of the walls whose squares can hold the point (x, y), in list order.
int wallsAround(float x, float y, int out[8]);

// ---- Tick and keys (tick.cpp) ----
void update(int value);
void keyboard(unsigned char key, int x, int y);
// The tick's work without re-arming the timer.
void runTick();
// Arms `tick` to run kTickIntervalMs after now, as every tick arms the next.
inline constexpr int kTickIntervalMs = 5;
void armTick(void (*tick)(int));

// ---- Rules (rules.cpp) ----
void resolveForwardMove();
void collideWithAllWalls();
void collideWithTeleporter(int x, int y, char c);
void collideWithTeleporter(int x, int y);  // the workstation build's random teleport
void collideWithOrb(int x, int y);
void collideWithFreezer(int x, int y);
void collideWithOtto(int i);

// ---- Ottos and birds (ottos.cpp) ----
void respawnOtto(int i);
void bounceOtto(int i);
void teleportOtto(int i);
void flyFlutter(int i);
