#pragma once
// Start-up (startup.cpp): the window, the maze, the GL state, the textures and the callbacks.
#include <string>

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
// The birds' model, read by startGame and startWorld where the program did not read it before main
// (programReadsBirdsBeforeMain, models/variant.h).
void takeBirdModels();
void enableFog();
// The fixed GL state and textures that start-up sets once the window exists (tests reuse it).
void setUpRenderState();
