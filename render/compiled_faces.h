#pragma once
// Each model's faces compiled once into a GL display list per face style, so that a frame sends
// an element's static geometry with one call instead of one call per normal and vertex. The list
// holds exactly the calls and values that drawing face by face makes, so the picture is the same.
#include <functional>

// Draws the faces that `submit` sends for `model` in its `style` (any number that tells the
// model's ways of sending apart) from their list, compiling it with `submit` on first use.
void callCompiledFaces(const void* model, int style, const std::function<void()>& submit);

// Deletes every list (the models they were made from are about to go away).
void forgetCompiledFaces();
