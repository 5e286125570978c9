#pragma once
// Each model's faces compiled once into a GL display list per face style, so that a frame sends
// an element's static geometry with one call instead of one call per normal and vertex. The list
// holds exactly the calls and values that drawing face by face makes, so the picture is the same.
#include "models/model.h"

// Draws the model's faces from its list for `style`, compiling it with `submit` on first use.
void callCompiledFaces(const ModelGeometry& model, FaceStyle style,
                       void (*submit)(const ModelGeometry&, FaceStyle));

// Deletes every list (the models they were made from are about to go away).
void forgetCompiledFaces();
