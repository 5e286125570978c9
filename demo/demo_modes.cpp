// The ways vellomar-demo runs the game in a window: recording a game as it is played, and
// showing or timing a recording. The native program and the page both start the game through
// these; each starts the game and does not return (the game ends the program).
#include "demo/demo_modes.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "demo/race.h"
#include "demo/recorder.h"
#include "demo/recording.h"
#include "demo/replay.h"
#include "demo/watcher.h"
#include "game/ear_guide.h"
#include "game/keys.h"
#include "game/main.h"
#include "models/common.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the recording modes hold while the game runs; a program runs one mode.
struct DemoSession {
  std::string fileName;  // the recording's name as the player gave it, for messages
  void (*keyShown)(unsigned char) = nullptr;
  Recorder recorder;   // record
  bool byEar = false;  // record: the sound guide is on
  EarGuide guide;
  void (*newsTold)(const char*) = nullptr;
  // play and time
  ReplaySource source;
  std::unique_ptr<Replay> replay;
  std::unique_ptr<Watcher> watcher;  // play: steps the replay, and takes it back and forth
  bool replayBegun = false;
  bool timed = false;
  bool paused = false;     // play: the watcher holds the picture
  bool navigated = false;  // play: the watcher's keys were used, so the end pauses instead of ending
  long long lastTick = 0;  // play: the recording's length in ticks
  void (*positionShown)(long long tick, bool paused) = nullptr;
  // time
  std::vector<double> frameMs;
  Clock::time_point timingStart;
  // race: the run to beat (`source`, `replay`), its ghost, and the new game's recording
  std::string challengeName;
  RecordingHeader raceHeader;
  Ghost ghost;
  bool ghostFollowed = false;
  void (*raceResultShown)(const char*) = nullptr;
  // record and race: the ticks the new game has run, and when its player took the last orb
  long long gameTick = 0;
  long long playerGoalTick = -1;
};
DemoSession session;

[[noreturn]] void refuse(const std::string& line, int status = 1) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::exit(status);
}

// ---- record ----

volatile std::sig_atomic_t endingSignal = 0;  // apart from the session: a signal handler sets it

void endRecording() { session.recorder.end(); }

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

// The keys of the last tick are in: as a replay of this game will, note when its player took
// the last orb. A race tells the platform at once.
void notePlayerGoal() {
  if (session.playerGoalTick >= 0 || !everyOrbTaken()) return;
  session.playerGoalTick = session.gameTick;
  if (session.ghostFollowed && session.raceResultShown)
    session.raceResultShown(raceSummary(session.ghost.goalTick(), session.playerGoalTick).c_str());
}

void recordKey(unsigned char key, int x, int y) {
  session.recorder.key(key);
  // Esc ends the game here, so the recording ends first. Waiting for exit's handlers is not
  // enough: in the page an exit while the browser's loop runs leaves them for later.
  if (keyAction(key, programIsReduced) == KeyAction::Quit) {
    notePlayerGoal();  // a step among this tick's keys may have taken the last orb
    session.recorder.end();
  }
  keyboard(key, x, y);
}

// One tick of a recorded game (none before the first frame has built the world).
void recordOneTick() {
  if (const int signal = endingSignal) {
    session.recorder.end();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  if (!flags[kBuildPass]) {
    notePlayerGoal();
    const bool byEar = session.byEar;
    if (byEar) session.guide.beforeTick();
    session.recorder.runTick();
    ++session.gameTick;
    if (byEar) {
      const GuideOutput said = session.guide.afterTick();
      for (const GuideSound& sound : said.sounds) playGuideTone(toneOf(sound));
      if (session.newsTold)
        for (const std::string& line : said.news) session.newsTold(line.c_str());
    }
  }
}

void recordTick(int) {
  recordOneTick();
  armTick(recordTick);
}

}  // namespace

void listenByEar(bool on, void (*news)(const char*)) {
  session.byEar = on;
  session.newsTold = news;
}

void recordGame(int argc, char** argv, const std::string& name) {
  session.fileName = name;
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
    if (!session.recorder.open(pathFromStartingFolder(name), header))
      refuse(session.fileName + ": cannot write it: " + std::strerror(errno));
    std::atexit(endRecording);
    endOnSignals();
    how.maze = &header.maze;
    how.keyboard = recordKey;
    how.tick = recordTick;
  }
  startGame(argc, argv, how);
}

namespace {

// ---- race ----

void drawRaceGhost() { drawGhost(session.ghost.at(session.gameTick)); }

void printRaceSummary() {
  if (!session.ghostFollowed) return;
  notePlayerGoal();
  std::printf("%s\n%s: your game, recorded\n", raceSummaryNow().c_str(), session.fileName.c_str());
  std::fflush(stdout);
}

// Once the first frame has built the world, and before any key or tick of the race: the run is
// replayed to check it and to place its ghost, and the new game's recording begins.
void followGhostOnce() {
  if (session.ghostFollowed || flags[kBuildPass]) return;
  std::string line;
  if (!session.ghost.follow(*session.replay, session.challengeName, line)) refuse(line);
  session.ghostFollowed = true;
  if (!session.recorder.open(pathFromStartingFolder(session.fileName), session.raceHeader))
    refuse(session.fileName + ": cannot write it: " + std::strerror(errno));
  std::atexit(endRecording);
  std::atexit(printRaceSummary);  // runs before the recording's end, which is registered first
  endOnSignals();
  drawOverScene(drawRaceGhost);
}

void raceKey(unsigned char key, int x, int y) {
  followGhostOnce();
  recordKey(key, x, y);
}

void raceTick(int) {
  followGhostOnce();
  if (session.ghostFollowed) recordOneTick();
  armTick(raceTick);
}

// A run checked in the game's window: once the first frame has built the world, replayed to its
// end as the race's ghost is, its lines printed, and the program ended with the replay's status.
void checkTick(int) {
  if (!flags[kBuildPass]) {
    std::string line;
    session.ghost.follow(*session.replay, session.challengeName, line);
    const std::string& result = session.ghost.resultLine();
    std::printf("%s\n%s%s", line.c_str(), result.c_str(), result.empty() ? "" : "\n");
    std::fflush(stdout);
    std::exit(session.replay->status());
  }
  armTick(checkTick);
}

// Opens the run `name` to race or check it; one that cannot be replayed here ends the program.
void openRun(const std::string& name) {
  session.challengeName = name;
  if (programIsReduced) refuse(name + ": the reduced build counts no orbs, so it has no races");
  if (!session.source.open(name, programIsReduced)) refuse(session.source.error());
  if (session.source.dataDiffers())
    std::fprintf(stderr, "%s: the model files differ from those it was recorded with; replaying anyway\n",
                 name.c_str());
  session.replay = std::make_unique<Replay>(session.source.reader());
}

}  // namespace

long long playerGoalTick() { return session.playerGoalTick; }

std::string raceSummaryNow() {
  return session.ghostFollowed ? raceSummary(session.ghost.goalTick(), session.playerGoalTick) : "";
}

void showRaceResult(void (*shown)(const char*)) { session.raceResultShown = shown; }

void checkRunInWindow(int argc, char** argv, const std::string& name) {
  openRun(name);
  GameStart how;
  how.seed = session.source.header().seed;
  how.maze = &session.source.header().maze;
  how.tick = checkTick;
  startGame(argc, argv, how);
}

void raceGame(int argc, char** argv, const std::string& challenge, const std::string& name) {
  session.fileName = name;
  openRun(challenge);
  RecordingHeader& header = session.raceHeader;
  header.reduced = false;
  header.seed = session.source.header().seed;
  header.dataDigest = modelFilesDigest();
  header.maze = session.source.header().maze;
  GameStart how;
  how.seed = header.seed;
  how.maze = &header.maze;
  how.keyboard = raceKey;
  how.tick = raceTick;
  startGame(argc, argv, how);
}

namespace {

// ---- play and time ----

// Opens FILE and reads its header; a file that cannot be replayed here ends the program.
const RecordingHeader& openRecording() {
  if (!session.source.open(session.fileName, programIsReduced)) refuse(session.source.error());
  if (session.source.dataDiffers())
    std::fprintf(stderr, "%s: the model files differ from those it was recorded with; replaying anyway\n",
                 session.fileName.c_str());
  session.replay = std::make_unique<Replay>(session.source.reader());
  session.replay->showKeysWith(session.keyShown);
  // A timed replay keeps no states: copying them would land in the frames it times.
  if (!session.timed) {
    session.watcher = std::make_unique<Watcher>(*session.replay);
    session.lastTick = session.source.lastTick();
  }
  return session.source.header();
}

// A timed replay's figures follow the verdict; a watched one's result does.
[[noreturn]] void finishReplay(const std::string& extra = "") {
  std::string result = session.timed ? "" : session.replay->resultLine();
  if (!result.empty()) result += "\n";
  std::printf("%s\n%s%s", session.replay->verdict(session.fileName).c_str(), result.c_str(), extra.c_str());
  std::fflush(stdout);
  std::exit(session.replay->status());
}

void showPosition() {
  if (session.positionShown) session.positionShown(session.replay->tick(), session.paused);
}

// The first tick after the first frame takes what came before it, as the recorded game did.
void beginReplay() {
  if (session.replayBegun) return;
  session.replayBegun = true;
  if (session.watcher)
    session.watcher->begin();
  else
    session.replay->begin();
}

void advanceReplay() {
  beginReplay();
  if (session.replay->done()) return;
  if (session.watcher)
    session.watcher->step();
  else
    session.replay->step();
}

// Takes the watched recording to `tick`; from now on its end pauses it instead of ending it.
void seekWatched(long long tick) {
  session.navigated = true;
  beginReplay();
  session.watcher->seek(tick);
  showPosition();
}

// The watcher's keys, while a recording is shown at its pace: Space pauses and goes on, ',' and
// '.' take it a tick back or forward (paused), '[' and ']' five seconds back or forward.
bool watcherKey(unsigned char key) {
  constexpr long long kJump = 5 * kTicksPerSecond;
  long long to = session.replay->tick();
  switch (key) {
    case ' ': session.paused = !session.paused; break;
    case ',': session.paused = true, --to; break;
    case '.': session.paused = true, ++to; break;
    case '[': to -= kJump; break;
    case ']': to += kJump; break;
    default: return false;
  }
  seekWatched(to);
  return true;
}

// While a recording is shown, the keys that only change the picture still work; Esc ends it.
void watchingKey(unsigned char key, int x, int y) {
  if (key == 27) refuse(session.fileName + ": stopped at tick " + std::to_string(session.replay->tick()), 0);
  if (watchKey(key)) return;
  const char lower = static_cast<char>(std::tolower(key));
  if (!programIsReduced && (lower == 'm' || lower == 'f' || lower == 't')) keyboard(key, x, y);
}

void playTick(int) {
  if (!flags[kBuildPass] && !session.paused) {
    advanceReplay();
    if (session.replay->done()) {
      // Watched to the end: the film stops there, for the watcher to go back or leave with Esc.
      if (!session.navigated) finishReplay();
      session.paused = true;
      showPosition();
    }
  }
  armTick(playTick);
}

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
    glBegin(GL_POLYGON);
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
  const double seconds = std::chrono::duration<double>(Clock::now() - session.timingStart).count();
  const double median = percentile(session.frameMs, 0.5), slow = percentile(session.frameMs, 0.9);
  const double fill = fillPassMs();
  display();  // the game's last picture again, not the fill pass's square (the page keeps it)
  char report[512];
  std::snprintf(report, sizeof report,
                "frames %zu in %.2f s: %.0f frames a second\n"
                "median frame %.3f ms = %.2f x the fill limit; 90th percentile %.3f ms = %.2f x\n"
                "fill limit %.3f ms: one window-filling lit, textured, fogged pass in this window\n",
                session.frameMs.size(), seconds,
                seconds > 0 ? static_cast<double>(session.frameMs.size()) / seconds : 0.0, median,
                fill > 0 ? median / fill : 0.0, slow, fill > 0 ? slow / fill : 0.0, fill);
  finishReplay(report);
}

}  // namespace

void timedFrame() {
  if (flags[kBuildPass]) {
    display();
    return;
  }
  if (!session.replayBegun) session.timingStart = Clock::now();
  advanceReplay();
  const auto start = Clock::now();
  display();
  glFinish();
  session.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  if (session.replay->done()) finishTiming();
}

namespace {
void noTick(int) {}
}  // namespace

void showReplayKeys(void (*show)(unsigned char)) { session.keyShown = show; }

void showWatchPosition(void (*show)(long long tick, bool paused)) { session.positionShown = show; }

WatchPosition watchPosition() {
  if (!session.watcher) return {};
  return {true, session.replay->tick(), session.lastTick, session.paused};
}

bool watchKey(unsigned char key) { return session.watcher && !flags[kBuildPass] && watcherKey(key); }

void watchSeek(long long tick) {
  if (session.watcher && !flags[kBuildPass]) seekWatched(tick);
}

void replayGame(int argc, char** argv, const std::string& name, bool timed) {
  session.fileName = name;
  session.timed = timed;
  const RecordingHeader& header = openRecording();
  GameStart how;
  how.seed = header.seed;
  how.maze = &header.maze;
  how.keyboard = watchingKey;
  if (timed) {
    how.tick = noTick;
    how.idle = timedFrame;
  } else {
    how.tick = playTick;
  }
  startGame(argc, argv, how);
}
