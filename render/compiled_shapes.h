#pragma once
// GLUT's solids, the same for every element that draws them, compiled once per shape into a GL
// display list: a list replays exactly the calls GLUT makes, so the picture is the same.
#include <functional>

// Draws `draw` from the list held in `list` (0 until compiled), compiling it on first use.
void callCompiledShape(unsigned& list, const std::function<void()>& draw);
