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

// The timed replay's step, which replayGame makes GLUT's idle callback: the next tick, then a
// frame, timed to the end of its drawing. A platform that runs frames its own way calls it.
void timedFrame();

// Has `show` called with each key a replay hands to the game, for a platform that shows them.
void showReplayKeys(void (*show)(unsigned char));

// Has `show` called with the tick a watched recording stands at, whenever the watcher moves it
// or pauses, for a platform that shows where it stands.
void showWatchPosition(void (*show)(long long tick, bool paused));
