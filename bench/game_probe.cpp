// vellomar_probe: the real game, start-up and main loop unchanged, watched through three
// wrapped GLUT calls (linked with --wrap). The benchmark program runs it in a maze directory.
//   vellomar_probe first-frame
//       prints the monotonic clock when the first frame has been shown, and the peak resident
//       memory, then ends.
//   vellomar_probe loop SECONDS game|empty|recorded|direct fp|map FOG TEXTURES
//       runs the game loop for SECONDS after the first frame and prints ticks and frames per
//       second, the ticks per second that a frame followed before the next tick (the frame
//       pacing skipped none after them), and the peak resident memory. "empty" replaces every frame after the first
//       with a clear and a swap: the reference loop. FOG and TEXTURES are 0 or 1; "map" is the overhead view. The
//       toggles are set before the loop starts, as the keys would set them. "recorded" is the game as vellomar-demo
//       records it, into probe.rec in the maze directory; "direct" is the game with no frame recorded into display
//       lists, so that no tick runs while a frame is sent.
#include <GL/freeglut.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "demo/recorder.h"
#include "game/frame_state.h"
#include "game/main.h"

const bool programIsReduced = false;
const bool programReadsBirdsBeforeMain = true;

extern "C" {
void __real_glutSwapBuffers();
void __real_glutMainLoop();
void __real_glutTimerFunc(unsigned int, void (*)(int), int);
}

namespace {
struct Options {
  bool firstFrameOnly = true;
  double seconds = 3.0;
  bool emptyFrames = false, recorded = false, direct = false, map = false, fog = false, textures = false;
} options;

Recorder recorder;

void recordedTick(int) {
  if (!flags[kBuildPass]) recorder.runTick();
  armTick(recordedTick);
}

long long frames = 0, timerArms = 0;
long long framesAtStart = 0, armsAtStart = 0;
long long armsAtLastFrame = 0, framedTicks = 0;
std::chrono::steady_clock::time_point loopStart;

long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void finish() {
  std::printf("peak-rss-kb %ld\n", peakResidentKb());
  std::fflush(stdout);
  _exit(0);
}

void referenceFrame() {
  if (flags[kBuildPass]) {
    display();
    return;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: vellomar_probe first-frame | loop SECONDS game|empty|recorded|direct fp|map FOG TEXTURES\n");
  std::exit(2);
}
}  // namespace

extern "C" void __wrap_glutSwapBuffers() {
  __real_glutSwapBuffers();
  ++frames;
  if (options.firstFrameOnly) {
    glFinish();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-frame-ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    finish();
  }
  const auto now = std::chrono::steady_clock::now();
  if (frames == 1) {
    // The loop is timed from the end of the first frame, which builds the scene.
    loopStart = now;
    framesAtStart = frames;
    armsAtStart = armsAtLastFrame = timerArms;
    return;
  }
  // The first frame after a tick: that tick's picture was shown.
  if (timerArms > armsAtLastFrame) ++framedTicks;
  armsAtLastFrame = timerArms;
  const double elapsed = std::chrono::duration<double>(now - loopStart).count();
  if (elapsed >= options.seconds) {
    std::printf("ticks-per-s %.3f\nframes-per-s %.3f\nframed-ticks-per-s %.3f\n", (timerArms - armsAtStart) / elapsed,
                (frames - framesAtStart) / elapsed, framedTicks / elapsed);
    finish();
  }
}

// Every tick arms the next one, so the arms count the ticks.
extern "C" void __wrap_glutTimerFunc(unsigned int ms, void (*callback)(int), int value) {
  ++timerArms;
  __real_glutTimerFunc(ms, callback, value);
}

extern "C" void __wrap_glutMainLoop() {
  fogOn = options.fog;
  texturesOn = options.textures;
  mapView = options.map;
  if (options.direct) {
    FrameShortcuts shortcuts;
    shortcuts.recordedFrame = false;
    setFrameShortcuts(shortcuts);
  }
  if (options.emptyFrames) {
    glutDisplayFunc(referenceFrame);
    glutIdleFunc(referenceFrame);
  }
  __real_glutMainLoop();
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "first-frame") == 0) {
    options.firstFrameOnly = true;
  } else if (argc == 7 && std::strcmp(argv[1], "loop") == 0) {
    options.firstFrameOnly = false;
    options.seconds = std::atof(argv[2]);
    options.emptyFrames = std::strcmp(argv[3], "empty") == 0;
    options.recorded = std::strcmp(argv[3], "recorded") == 0;
    options.direct = std::strcmp(argv[3], "direct") == 0;
    options.map = std::strcmp(argv[4], "map") == 0;
    options.fog = std::atoi(argv[5]) != 0;
    options.textures = std::atoi(argv[6]) != 0;
    if (options.seconds <= 0) usage();
  } else {
    usage();
  }
  char name[] = "vellomar";
  char* gameArgv[] = {name, nullptr};
  if (!options.recorded) {
    startGame(1, gameArgv);
    return 0;
  }
  // What vellomar-demo record adds to the game: the header, and a key, a digest and a flush now
  // and then as the game goes.
  RecordingHeader header;
  header.seed = static_cast<std::uint32_t>(std::time(nullptr));
  header.dataDigest = modelFilesDigest();
  static MazeGrid scratch;
  header.maze = loadMazeFile("maze.txt", scratch, false).text;
  if (!recorder.open("probe.rec", header)) usage();
  GameStart how;
  how.seed = header.seed;
  how.maze = &header.maze;
  how.tick = recordedTick;
  startGame(1, gameArgv, how);
  return 0;
}
