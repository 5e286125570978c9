#pragma once
// Which cells a frame can show. The frame draws only those, so its cost follows what is on
// screen rather than the size of the maze; the test is conservative (a superset of what shows).
#include <cstdint>
#include <vector>

class viewer;

struct CellRange {
  int firstRow, lastRow, firstCol, lastCol;  // inclusive; empty when first > last
};

class FrameView {
 public:
  // The view of the frame about to be drawn, from the camera and toggles as they are now.
  // `reach` is the farthest horizontal extent of any element from its cell centre.
  static FrameView current(float reach);
  // The same from the viewer `from` (the camera as it was when the frame began).
  static FrameView current(float reach, const viewer& from);

  // A view that keeps every cell (for comparing against the culled picture).
  static FrameView everything();

  // The cells worth visiting; every visible cell lies inside.
  CellRange range() const { return range_; }

  // Whether anything drawn for cell (row, col) can appear in the frame.
  bool shows(int row, int col) const;

 private:
  bool inView(int row, int col) const;
  void hideCellsBehindWalls();

  bool all_ = false;
  bool fromAbove_ = false;
  double eyeX_ = 0, eyeY_ = 0;
  double headX_ = 0, headY_ = 0;  // unit heading in the ground plane
  double far_ = 0, reach_ = 0, halfWidth_ = 0;
  double extent_ = 0;  // half the side of the square around a cell centre that holds its content
  CellRange range_{};
  std::vector<std::uint8_t> hidden_;  // by cell of range_ (first person only); empty: none hidden
};

// Whether walls may hide cells in first-person frames: the wall model is a closed block from
// the floor up, at least as tall as the eye and as every other element, as the shipped models
// are. Decided from the models loaded so far.
bool wallsHideWhatIsBehind();
