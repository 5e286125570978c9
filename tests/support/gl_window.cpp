/*
 * Serves the drawing tests: ensureGlWindow opens one window through the game's own code and sets
 * it current, and readFrame reads its 500 by 500 back buffer. pixelAt and saveFrame turn the
 * buffer's bottom-up rows into top-down ones. The other helpers put the game's shared maze and
 * globals into known states.
 */
#include "support/gl_window.h"

#include <GL/freeglut.h>

#include <cstring>

#include "game/window.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/main.h"
#include "media/sound.h"

void ensureGlWindow() {
  static int window = 0;
  if (window == 0) {
    window = openGameWindow("vellomar-test");
    setUpRenderState();
  }
  glutSetWindow(window);
}

std::vector<unsigned char> readFrame() {
  std::vector<unsigned char> pixels(500 * 500 * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  // With alignment 1 each row is exactly 1500 bytes, which matches the indexing in pixelAt.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 500, 500, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

Rgb pixelAt(const std::vector<unsigned char>& frame, int x, int y) {
  // The buffer holds the bottom row first, so y = 0 is row 499: (0, 0) starts at byte 499 × 1500.
  const size_t i = (static_cast<size_t>(499 - y) * 500 + x) * 3;
  return {frame[i], frame[i + 1], frame[i + 2]};
}

std::string saveFrame(const std::vector<unsigned char>& frame, const std::string& name) {
  const std::string path = name + ".png";
  stbi_flip_vertically_on_write(1);
  stbi_write_png(path.c_str(), 500, 500, 3, frame.data(), 500 * 3);
  return path;
}

void resetGame() {
  resetWorld();
  setCueListener({});
}

void loadMaze(const std::vector<std::string>& rows) {
  std::memset(theMaze, ' ', sizeof theMaze);
  for (size_t r = 0; r < rows.size() && r < kMazeSize; ++r)
    for (size_t c = 0; c < rows[r].size() && c < kMazeSize; ++c) theMaze[r][c] = rows[r][c];
  indexMazeDigits();
}

void buildMazeWithoutOttos(const std::vector<std::string>& rows) {
  loadMaze(rows);
  display();
  for (int i = 0; i < 3; ++i) ottos[i].placeAt(300 + 20 * i, 300);
}
