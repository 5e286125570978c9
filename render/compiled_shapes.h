#pragma once
// GLUT's solids, the same for every element that draws them, compiled once per shape into a GL
// display list: a list replays exactly the calls GLUT makes, so the picture is the same.
#include <functional>
#include <string_view>

// Draws `draw` from the list kept for `shape`, compiling it on first use.
void callCompiledShape(std::string_view shape, const std::function<void()>& draw);

// Deletes every shape's list (as the models' lists are forgotten, with the GL they were made in).
void forgetCompiledShapes();
