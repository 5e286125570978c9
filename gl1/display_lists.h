#pragma once
// What a display list being compiled records (display_lists.cpp): immediate.cpp hands over each
// call of the current attributes, each vertex and each primitive as it ends.
#include <array>

#include "context.h"

void compileVertex(OpenPrimitive& primitive, float x, float y, float z);
void compileNormal(const std::array<float, 3>& normal);
void compileTexCoord(const std::array<float, 2>& texCoord);
void compileColor(const std::array<float, 4>& color);
void compilePrimitive(const OpenPrimitive& primitive);
