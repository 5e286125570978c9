/*
 * Defines a GL texture image from raw RGB bytes, given in memory or read from a data file. The
 * file path reads exactly the image's bytes and hands them to the in-memory path, which alone
 * touches GL state.
 */
#include "media/texture.h"

#include <GL/gl.h>

#include <cstdio>
#include <exception>
#include <vector>

#include "media/datafile.h"

int loadRawTextureBytes(std::string_view bytes, int width, int height, unsigned int texture) {
  if (width <= 0 || height <= 0) return 0;
  // Three bytes a pixel, widened before multiplying: a 64 × 32 image needs 6144 bytes, and fewer
  // returns 0 before any GL call.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  if (bytes.size() < size) return 0;
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed byte to byte; at the default 4-byte alignment, a row of odd width would be
  // read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
  return 1;
}

int loadRawTexture(const char* fileName, int width, int height, unsigned int texture) {
  if (width <= 0 || height <= 0) return 0;
  std::FILE* file = openDataStream(fileName);
  if (!file) return 0;
  // Only the bytes of the image are read; anything beyond them is ignored.
  std::vector<char> buffer;
  try {
    buffer.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  } catch (const std::exception&) {  // too large to allocate
    std::fclose(file);
    return 0;
  }
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
  std::fclose(file);
  // A short file returns 0 with the texture untouched.
  if (got < buffer.size()) return 0;
  return loadRawTextureBytes({buffer.data(), buffer.size()}, width, height, texture);
}
