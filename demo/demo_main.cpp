// vellomar-demo and vellomar-reduced-demo: the game recorded as it is played, and recordings
// shown, checked and timed.
//   record FILE  plays exactly as the game does and writes the recording to FILE
//   play FILE    shows the recording in a window at its real pace (Esc ends it)
//   time FILE    replays it in a window with a frame after every tick, as fast as the renderer
//                allows, and prints the frame rate and frame times against the fill limit
//   check FILE   replays it without a window (the program of this name and "-check" does it)
// GLUT's options follow FILE. A relative FILE is taken from the folder the launcher was started
// in (VELLOMAR_STARTED_IN), since the launcher runs the program in a private folder.
#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demo/recorder.h"
#include "demo/recording.h"
#include "demo/replay.h"
#include "game/main.h"
#include "models/common.h"

const bool programIsReduced = VELLOMAR_DEMO_REDUCED;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kName = programIsReduced ? "vellomar-reduced-demo" : "vellomar-demo";

std::string fileName;  // FILE as the player gave it

[[noreturn]] void refuse(const std::string& line, int status = 1) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::exit(status);
}

// ---- record ----

Recorder recorder;
volatile std::sig_atomic_t endingSignal = 0;

void endRecording() { recorder.end(); }

// A signal that ends the game (a hang-up, Ctrl-C, kill) ends the recording first: the next tick
// writes its end, then the signal takes its course.
void noteEndingSignal(int signal) { endingSignal = signal; }

void endOnSignals() {
  struct sigaction noting {};
  noting.sa_handler = noteEndingSignal;
  sigemptyset(&noting.sa_mask);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal, &noting, nullptr);
  }
}

void recordKey(unsigned char key, int x, int y) {
  recorder.key(key);
  // Esc ends the game here, and the recording with it (endRecording runs at exit).
  keyboard(key, x, y);
}

void recordTick(int) {
  if (const int signal = endingSignal) {
    recorder.end();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  if (!flags[kBuildPass]) recorder.runTick();
  armTick(recordTick);
}

int record(int argc, char** argv) {
  RecordingHeader header;
  header.reduced = programIsReduced;
  header.seed = static_cast<std::uint32_t>(std::time(nullptr));
  header.dataDigest = modelFilesDigest();
  // The maze is read as the game reads it; one the game refuses is left to the game to refuse,
  // with its own message, and nothing is written.
  static MazeGrid scratch;
  const MazeFileLoad load = loadMazeFile(mazefile, scratch, programIsReduced);
  GameStart how;
  how.seed = header.seed;
  if (load.opened && load.parsed.ok) {
    header.maze = load.text;
    if (!recorder.open(pathFromStartingFolder(fileName), header))
      refuse(fileName + ": cannot write it: " + std::strerror(errno));
    std::atexit(endRecording);
    endOnSignals();
    how.maze = &header.maze;
    how.keyboard = recordKey;
    how.tick = recordTick;
  }
  startGame(argc, argv, how);
  return 0;
}

// ---- play and time ----

ReplaySource source;
std::unique_ptr<Replay> replay;
bool replayBegun = false;

// Opens FILE and reads its header; a file that cannot be replayed here ends the program.
const RecordingHeader& openRecording() {
  if (!source.open(fileName, programIsReduced)) refuse(source.error());
  if (source.dataDiffers())
    std::fprintf(stderr, "%s: the model files differ from those it was recorded with; replaying anyway\n",
                 fileName.c_str());
  replay = std::make_unique<Replay>(source.reader());
  return source.header();
}

[[noreturn]] void finishReplay(const std::string& extra = "") {
  std::printf("%s\n%s", replay->verdict(fileName).c_str(), extra.c_str());
  std::fflush(stdout);
  std::exit(replay->status());
}

// While a recording is shown, the keys that only change the picture still work; Esc ends it.
void watchingKey(unsigned char key, int x, int y) {
  if (key == 27) refuse(fileName + ": stopped at tick " + std::to_string(replay->tick()), 0);
  const char lower = static_cast<char>(std::tolower(key));
  if (!programIsReduced && (lower == 'm' || lower == 'f' || lower == 't')) keyboard(key, x, y);
}

// The first tick after the first frame takes what came before it, as the recorded game did.
void advanceReplay() {
  if (!replayBegun) {
    replayBegun = true;
    replay->begin();
  }
  if (!replay->done()) replay->step();
}

void playTick(int) {
  if (!flags[kBuildPass]) {
    advanceReplay();
    if (replay->done()) finishReplay();
  }
  armTick(playTick);
}

std::vector<double> frameMs;
Clock::time_point timingStart;

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

// One window-filling pass, lit, textured and fogged: a square just in front of the eye, under
// the game's projection, with the floor's texture. The median of a few such frames.
double fillPassMs() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float atEye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, atEye);
  enableFog();
  glEnable(GL_LIGHTING);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, textureWall);
  std::vector<double> passes;
  for (int i = 0; i < 41; ++i) {
    const auto start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.0f, -1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(1.0f, 1.0f, -1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-1.0f, 1.0f, -1.0f);
    glEnd();
    glutSwapBuffers();
    glFinish();
    passes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return percentile(passes, 0.5);
}

void finishTiming() {
  const double seconds = std::chrono::duration<double>(Clock::now() - timingStart).count();
  const double median = percentile(frameMs, 0.5), slow = percentile(frameMs, 0.9);
  const double fill = fillPassMs();
  char report[512];
  std::snprintf(report, sizeof report,
                "frames %zu in %.2f s: %.0f frames a second\n"
                "median frame %.3f ms = %.2f x the fill limit; 90th percentile %.3f ms = %.2f x\n"
                "fill limit %.3f ms: one window-filling lit, textured, fogged pass in this window\n",
                frameMs.size(), seconds, seconds > 0 ? static_cast<double>(frameMs.size()) / seconds : 0.0, median,
                fill > 0 ? median / fill : 0.0, slow, fill > 0 ? slow / fill : 0.0, fill);
  finishReplay(report);
}

// A frame after every tick, each timed to the end of its drawing. The first frame (drawn by
// whichever callback comes first) builds the world and is not counted.
void timeIdle() {
  if (flags[kBuildPass]) {
    display();
    return;
  }
  if (!replayBegun) timingStart = Clock::now();
  advanceReplay();
  if (replay->done()) finishTiming();
  const auto start = Clock::now();
  display();
  glFinish();
  frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

void noTick(int) {}

int replayInWindow(int argc, char** argv, bool timed) {
  const RecordingHeader& header = openRecording();
  GameStart how;
  how.seed = header.seed;
  how.maze = &header.maze;
  how.keyboard = watchingKey;
  if (timed) {
    how.tick = noTick;
    how.idle = timeIdle;
  } else {
    how.tick = playTick;
  }
  startGame(argc, argv, how);
  return 0;
}

// ---- check: the windowless program beside this one does it ----

[[noreturn]] void check() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::string checker = (here / (std::string(kName) + "-check")).string();
  const char* arguments[] = {checker.c_str(), fileName.c_str(), nullptr};
  execv(checker.c_str(), const_cast<char* const*>(arguments));
  refuse(std::string(kName) + ": cannot start " + checker + ": " + std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = std::string("Usage: ") + kName + " record|play|time|check FILE [GLUT-option...]";
  if (argc < 3) refuse(usage, 2);
  const std::string mode = argv[1];
  fileName = argv[2];
  // GLUT sees the program's name and the options after FILE.
  argv[2] = argv[0];
  argc -= 2;
  argv += 2;
  if (mode == "record") return record(argc, argv);
  if (mode == "play") return replayInWindow(argc, argv, false);
  if (mode == "time") return replayInWindow(argc, argv, true);
  if (mode == "check") check();
  refuse(usage, 2);
}
