#pragma once
// One GLUT window per test program, for the tests that draw. It needs an X display (the test
// script starts a virtual one).
#include <string>
#include <vector>

// Creates the window on first use and makes its context current; sets the game's render state.
void ensureGlWindow();

// The RGB bytes of the back buffer (500 by 500, bottom row first).
std::vector<unsigned char> readFrame();

struct Rgb {
  int r, g, b;
};
// The colour at (x, y) of a frame from readFrame, with y counted from the top of the window.
Rgb pixelAt(const std::vector<unsigned char>& frame, int x, int y);

// Writes a frame as a PNG (for failed drawing tests); returns the path written.
std::string saveFrame(const std::vector<unsigned char>& frame, const std::string& name);

// Puts the game back to its state before the first frame: maze all blank, lists empty,
// toggles off, camera, ottos, birds and counters as at start.
void resetGame();

// Fills theMaze from rows of text (row 0 first); cells not given are blank.
void loadMaze(const std::vector<std::string>& rows);

// Builds `rows` with one frame, then puts the ottos far off in the void, where they wander
// without meeting the player: a maze to test the player's own moves in.
void buildMazeWithoutOttos(const std::vector<std::string>& rows);
