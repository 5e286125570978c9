// Writes the page's game-constants.js: what the page must know of the game before any game
// has started (the maze's size and file limit, the keys the game answers), taken from the
// game's own headers, so that the page never keeps a copy of its own. Built with Emscripten and
// run under Node.js by the page's build:  node page_constants.js OUT.js
#include <cstdio>
#include <string>

#include "game/keys.h"
#include "game/maze_file.h"

namespace {
// The page's name for each thing a key does.
const char* actionName(KeyAction action) {
  switch (action) {
    case KeyAction::Quit: return "quit";
    case KeyAction::StepForward: return "stepForward";
    case KeyAction::TurnLeft: return "turnLeft";
    case KeyAction::TurnRight: return "turnRight";
    case KeyAction::ToggleMap: return "toggleMap";
    case KeyAction::ToggleFog: return "toggleFog";
    case KeyAction::ToggleTextures: return "toggleTextures";
    case KeyAction::None: break;
  }
  return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_constants OUT.js\n");
    return 2;
  }
  std::string keys;
  // The full game's keys, each action by its lower-case key (upper case acts alike).
  for (int code = 127; code >= 0; --code) {
    const char* name = actionName(keyAction(static_cast<unsigned char>(code), false));
    if (!name || keys.find(std::string(name) + ":") != std::string::npos) continue;
    keys += std::string("  ") + name + ": " + std::to_string(code) + ",\n";
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Made by the build from the game's own headers (web/page_constants.cpp); do not edit.\n"
               "\n"
               "// Lines of a maze, and cells a line, that the game reads at most (kMazeSize).\n"
               "export const mazeCells = %d;\n"
               "// The most of a maze file the game reads (kMaxMazeFileBytes).\n"
               "export const mostMazeFileBytes = %zu;\n"
               "// The character code of the key for each thing the full game does with a key (keyAction).\n"
               "export const gameKeys = Object.freeze({\n%s});\n",
               kMazeSize, kMaxMazeFileBytes, keys.c_str());
  return std::fclose(out) == 0 ? 0 : 1;
}
