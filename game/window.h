#pragma once
// The game's window: GLUT started with the program's arguments, then a window of `size` pixels
// square, double-buffered RGB with a depth buffer. The game opens its own with it, and so do the
// tests, the benchmarks and the GL layer's fixtures, which draw as the game does.
#include <GL/freeglut.h>

#include <string>

inline constexpr int kWindowSize = 500;

inline int openGameWindow(int& argc, char** argv, const char* title = "Vellomar", int size = kWindowSize) {
  glutInit(&argc, argv);
  glutInitWindowSize(size, size);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  return glutCreateWindow(title);
}

// The same for a program that passes GLUT no options of its own.
inline int openGameWindow(const char* programName, const char* title = "Vellomar", int size = kWindowSize) {
  static std::string name;
  name = programName;
  int argc = 1;
  char* argv[] = {name.data(), nullptr};
  return openGameWindow(argc, argv, title, size);
}
