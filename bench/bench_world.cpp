/*
 * Builds the world that the in-process benchmarks draw. Each named maze is read from the current
 * directory or generated by mazegen, given its own data directory, and cached for the life of the
 * process. The single GLUT window is opened on first use. Loading resets the game's globals and
 * parses the maze text into theMaze, and viewpoints are derived from that same text with a fixed
 * seed. buildBenchMaze bundles window, load, first frame and tick, so later frames can be drawn
 * straight after it.
 */
#include "bench_world.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "game/main.h"
#include "game/window.h"
#include "media/sound.h"

// The benchmarks measure the full game.
const bool programIsReduced = false;
const bool programReadsBirdsBeforeMain = true;

namespace fs = std::filesystem;

namespace {
// Reads the whole file as bytes and throws if it cannot be opened.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// mazegen's maze of `kind` (labyrinth, walls or hall), seed 1.
std::string generate(int size, const std::string& kind) {
  // For example, size 500 of kind "walls" runs "MAZEGEN_PATH 500 1 walls". The maze text is
  // whatever the command writes to standard output, and a non-zero exit status throws.
  const std::string command = std::string(MAZEGEN_PATH) + " " + std::to_string(size) + " 1 " + kind;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string text;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error(command + " failed");
  return text;
}

// A directory beside the data directory with links to every data file and its own maze.txt.
std::string mazeDirectory(const std::string& name, const std::string& text) {
  // The current directory is taken to be the game's data directory, and generated mazes go to
  // bench-mazes/<name> beside it.
  const fs::path data = fs::current_path();
  const fs::path dir = data.parent_path() / "bench-mazes" / name;
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(data)) {
    if (!entry.is_regular_file() || entry.path().filename() == "maze.txt") continue;
    const fs::path link = dir / entry.path().filename();
    // Existing entries are kept, so a later run reuses the directory. symlink_status also finds a
    // link whose target is gone.
    if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(entry.path(), link);
  }
  // maze.txt is rewritten on every first request, so it always matches this run's generated text.
  std::ofstream(dir / "maze.txt", std::ios::binary) << text;
  return dir.string();
}
}  // namespace

const BenchMaze& benchMaze(const std::string& name) {
  // References into a std::map stay valid as entries are added, so callers may keep the returned
  // maze.
  static std::map<std::string, BenchMaze> mazes;
  if (auto found = mazes.find(name); found != mazes.end()) return found->second;
  BenchMaze maze{name, {}, {}};
  if (name == "default") {
    maze.text = readText("maze.txt");
    maze.directory = fs::current_path().string();
  } else {
    // "500" is a labyrinth; "walls-500" and "hall-500" the other kinds.
    const size_t dash = name.find('-');
    const std::string kind = dash == std::string::npos ? "labyrinth" : name.substr(0, dash);
    // "walls-500" gives kind "walls" and size 500, and "25" gives a labyrinth of size 25;
    // std::stoi throws if the size part is not a number.
    maze.text = generate(std::stoi(name.substr(dash == std::string::npos ? 0 : dash + 1)), kind);
    maze.directory = mazeDirectory("maze-" + name, maze.text);
  }
  return mazes.emplace(name, std::move(maze)).first->second;
}

void ensureBenchWindow() {
  // 0 means the window has not been opened yet.
  static int window = 0;
  if (window == 0) {
    window = openGameWindow("vellomar-bench");
    reducedRules = false;
    setUpRenderState();
  }
  glutSetWindow(window);
}

void loadBenchMaze(const BenchMaze& maze) {
  resetWorld();
  // A parse failure is thrown with the maze's name prepended.
  const MazeParseResult parsed = parseMaze(maze.text, theMaze, true);
  if (!parsed.ok) throw std::runtime_error(maze.name + ": " + parsed.error);
  indexMazeDigits();
  // A fixed seed, so every load of a maze starts the same random sequence.
  seedGameRandom(1);
}

void buildBenchMaze(const BenchMaze& maze) {
  ensureBenchWindow();
  loadBenchMaze(maze);
  display();
  runTick();
}

const std::vector<Viewpoint>& viewpointsOf(const BenchMaze& maze) {
  static std::map<std::string, std::vector<Viewpoint>> cache;
  auto& points = cache[maze.name];
  if (!points.empty()) return points;
  std::vector<std::pair<int, int>> floor;
  int startRow = 0, startCol = 0;
  int row = 0, col = 0;
  for (char c : maze.text) {
    if (c == '\n') {
      ++row, col = 0;
      continue;
    }
    if (c == '.') floor.push_back({row, col});
    if (c == 'X') startRow = row, startCol = col;
    ++col;
  }
  // The start cell 'X' comes first, with no turns; without an 'X' the start stays at row 0, column
  // 0.
  points.push_back({startRow, startCol, 0});
  unsigned state = 12345;
  // A fixed linear congruential sequence with its low 8 bits dropped, so every run and every maze
  // picks the same way. Headings fall in 0 to 143 left turns.
  auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
  while (points.size() < kViewpoints) {
    const auto [row, col] = floor[next() % floor.size()];
    points.push_back({row, col, static_cast<int>(next() % 144)});
  }
  return points;
}

void standAt(const Viewpoint& viewpoint) {
  camera.initialize(viewpoint.row, viewpoint.col);
  for (int k = 0; k < viewpoint.leftTurns; ++k) camera.turnLeft();
  // The light is placed at the eye, w = 1, making it a positional light.
  lightPosition[0] = camera.getEyesX();
  lightPosition[1] = camera.getEyesY();
  lightPosition[2] = camera.getEyesZ();
  lightPosition[3] = 1.0f;
}
