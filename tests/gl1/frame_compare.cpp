/*
 * Compares rendered frames read from binary PPM files. readPpm gives an empty Image on any bad
 * header or short read, and the comparisons treat a size mismatch or an empty image as wholly
 * different. ssim averages a structural similarity score over 8×8 luma windows stepped by 4
 * pixels. differingShare gives the share of pixels with any channel off by more than a tolerance.
 * greenPixels counts strongly green pixels in a rectangle.
 */
#include "gl1/frame_compare.h"

#include <cstdlib>
#include <fstream>

Image readPpm(const std::string& path) {
  Image image;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int levels = 0;
  in >> magic >> image.width >> image.height >> levels;
  // Consumes the one whitespace byte after the maxval, so the binary pixel data is read from its
  // first byte.
  in.get();
  if (!in || magic != "P6" || levels != 255 || image.width <= 0 || image.height <= 0) return {};
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  if (!in) return {};
  return image;
}

namespace {
double luma(const Image& image, int x, int y) {
  const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
  return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Right and bottom edges are exclusive: a window spanning x 0..7 does not overlap a rectangle
// whose left is 8.
bool overlaps(int x, int y, int size, Rect r) {
  return x < r.right && x + size > r.left && y < r.bottom && y + size > r.top;
}
}  // namespace

double ssim(const Image& a, const Image& b, Rect skip) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 0.0;
  constexpr int kWindow = 8, kStep = 4;
  // With a 255 range these are c1 = 6.5025 and c2 = 58.5225; they keep flat, dark windows from
  // dividing by near zero.
  constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  double total = 0;
  int windows = 0;
  // A window must fit whole, so a 10-pixel-wide image has windows only at x = 0, since 4 + 8 > 10.
  for (int y = 0; y + kWindow <= a.height; y += kStep)
    for (int x = 0; x + kWindow <= a.width; x += kStep) {
      if (overlaps(x, y, kWindow, skip)) continue;
      double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
      for (int j = 0; j < kWindow; ++j)
        for (int i = 0; i < kWindow; ++i) {
          const double pa = luma(a, x + i, y + j), pb = luma(b, x + i, y + j);
          sumA += pa;
          sumB += pb;
          sumAA += pa * pa;
          sumBB += pb * pb;
          sumAB += pa * pb;
        }
      const double n = kWindow * kWindow;
      const double meanA = sumA / n, meanB = sumB / n;
      const double varA = sumAA / n - meanA * meanA, varB = sumBB / n - meanB * meanB;
      const double cov = sumAB / n - meanA * meanB;
      total +=
          ((2 * meanA * meanB + c1) * (2 * cov + c2)) / ((meanA * meanA + meanB * meanB + c1) * (varA + varB + c2));
      ++windows;
    }
  // Scores 0 when the skip rectangle covers every window.
  return windows ? total / windows : 0.0;
}

double differingShare(const Image& a, const Image& b, Rect skip, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 1.0;
  long differing = 0, counted = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (overlaps(x, y, 1, skip)) continue;
      ++counted;
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      for (int c = 0; c < 3; ++c)
        if (std::abs(a.rgb[i + c] - b.rgb[i + c]) > tolerance) {
          ++differing;
          break;
        }
    }
  return counted ? static_cast<double>(differing) / counted : 1.0;
}

int greenPixels(const Image& image, Rect area) {
  int count = 0;
  for (int y = area.top; y < area.bottom && y < image.height; ++y)
    for (int x = area.left; x < area.right && x < image.width; ++x) {
      const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
      // Green must exceed 100 and beat red and blue by more than 60: (30,120,40) counts, but
      // (70,120,40) does not.
      if (p[1] > 100 && p[1] > p[0] + 60 && p[1] > p[2] + 60) ++count;
    }
  return count;
}
