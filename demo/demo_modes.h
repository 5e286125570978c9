#pragma once
// The ways the game runs in a window for recorded games. Each starts the game (GLUT's main loop)
// and ends the program when it is done; `name` is the recording's name as the player gave it
// (a relative one is taken from the folder the launcher was started in).
#include <string>

// Plays exactly as the game does, recording the game to `name` as it goes.
void recordGame(int argc, char** argv, const std::string& name);

// Turns the sound guide (play by ear, game/ear_guide.h) on or off while a game is recorded: its
// tones start after each tick as the game's cues do. `news`, when given, is told in words what
// happened (an orb taken, a teleport), for a platform that shows it.
void listenByEar(bool on, void (*news)(const char*) = nullptr);

// Shows the recording `name` at its real pace, or, `timed`, with a frame after every tick as fast
// as the renderer allows, then prints how the replay went (and, timed, the frame times against
// the fill limit). The keys m, f and t still change the picture; Esc ends it. At its pace it is
// watched like a film: Space pauses and goes on, ',' and '.' step a tick back or forward, '[' and
// ']' jump five seconds; once these are used, the end pauses the film instead of ending it.
void replayGame(int argc, char** argv, const std::string& name, bool timed);

// Races the recorded run `challenge` on its maze, with its seed: the run is replayed first (one
// that does not replay is refused with its line), then the game is played and recorded to `name`
// as recordGame does, with the run's player shown as a ghost at the same tick; at the end both
// times are printed.
void raceGame(int argc, char** argv, const std::string& challenge, const std::string& name);

// Replays the recorded run `name` once in the game's window, as `check` does without one, prints
// the same lines (its verdict, then its result) and ends the program with the same status: for a
// platform that has no windowless checker (the page, before it offers a race).
void checkRunInWindow(int argc, char** argv, const std::string& name);

// In a game being recorded (record or race): the tick at which its player took the last orb of
// the maze, or -1.
long long playerGoalTick();
// In a race, its closing line as it stands (the run's time and the player's); else empty.
std::string raceSummaryNow();
// Has `shown` called with the race's closing line the moment its player takes the last orb.
void showRaceResult(void (*shown)(const char*));

// The timed replay's step, which replayGame makes GLUT's idle callback: the next tick, then a
// frame, timed to the end of its drawing. A platform that runs frames its own way calls it.
void timedFrame();

// Has `show` called with each key a replay hands to the game, for a platform that shows them.
void showReplayKeys(void (*show)(unsigned char));

// Has `show` called with the tick a watched recording stands at, whenever the watcher moves it
// or pauses, for a platform that shows where it stands.
void showWatchPosition(void (*show)(long long tick, bool paused));

// Where a recording shown at its pace stands, for a platform that offers controls besides the
// keys (the page's position bar): nothing is watched (a game, a timed replay) when `watching` is
// false. `lastTick` is where the recording ends.
struct WatchPosition {
  bool watching = false;
  long long tick = 0;
  long long lastTick = 0;
  bool paused = false;
};
WatchPosition watchPosition();

// One of the watcher's keys (Space , . [ ]), as if typed; false for any other key, or when
// nothing is watched.
bool watchKey(unsigned char key);

// Takes the watched recording to `tick` (as near as it goes), paused or running as it was.
void watchSeek(long long tick);
