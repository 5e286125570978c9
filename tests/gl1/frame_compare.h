#pragma once
// Comparing whole frames: reading the players' PPM shots and the structural similarity (SSIM)
// of two frames' brightness, over 8 by 8 windows (a step of 4 apart) that lie clear of a left-out
// rectangle.
#include <string>
#include <vector>

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // top row first
};

// An empty image when the file is not a binary PPM with 255 levels.
Image readPpm(const std::string& path);

struct Rect {
  int left, top, right, bottom;  // right and bottom excluded
};

// Mean SSIM of the windows outside `skip`; images of different sizes give 0.
double ssim(const Image& a, const Image& b, Rect skip);

// The share (0 to 1) of pixels outside `skip` where some channel differs by more than `tolerance`.
double differingShare(const Image& a, const Image& b, Rect skip, int tolerance);

// Where the two lines of counters lie in a 500 by 500 frame, with a margin.
constexpr Rect kCountersRect{262, 15, 500, 118};

// Pixels inside `area` whose green clearly outweighs red and blue (the counters' text).
int greenPixels(const Image& image, Rect area);
