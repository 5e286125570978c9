#pragma once
// What the page (and the browser tests) may ask of the browser main loop besides GLUT's calls.

// Which keys go to the game's keyboard callback; every other key stays the page's. Until this is
// called, none does.
void setGameKeys(bool (*gameAnswers)(unsigned char key));

// From now on, each animation frame calls GLUT's idle callback again and again for most of the
// frame's time, and nothing else: no ticks, no display (the callback does both, as a timed
// replay's does).
void runIdleFreely();

// Stops the loop for good: no more ticks, frames or keys (the game has ended).
void stopBrowserLoop();

// With the page's manual pacing (Module.manualPacing set before the game starts, for tests):
// runs the next n timer callbacks in the order they fall due, calling afterEach after each.
void runTicksNow(int n, void (*afterEach)());

// Draws one frame now.
void drawFrameNow();

// How many frames the loop has drawn, and how many timer callbacks (game ticks) it has run.
long browserFramesDrawn();
long browserTimersRun();
