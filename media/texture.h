#pragma once
#include <cstddef>
#include <string_view>

// Defines the image of texture object `texture` from a headerless raw RGB file of
// width × height pixels, rows first to last as t = 0 upward. Returns 1 when the image was
// defined, 0 when the file is missing, unreadable or short (the GL state is then untouched).
int loadRawTexture(const char* fileName, int width, int height, unsigned int texture);

// The same from bytes in memory.
int loadRawTextureBytes(std::string_view bytes, int width, int height, unsigned int texture);
