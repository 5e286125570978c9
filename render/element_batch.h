#pragma once
// The measured alternative to drawing each element on its own: the frame collects the floor tiles
// and the model elements (orbs, pedestals, teleporters) of its cells, turned and moved into maze
// coordinates by the processor, and sends the tiles as one array of triangles and the elements
// as another. It draws far fewer
// calls, but the picture is not the same: the vertices are rounded once here and again under the
// view's matrix instead of under each element's, and the elements come after every floor tile
// instead of after their own. The game never takes it (FrameShortcuts::mergedElements); the
// benchmark and a test measure what it would give.
#include <vector>

#include "models/model.h"

class ElementBatch {
 public:
  // Collects the faces of `model` as drawModelAtCell would draw them (with corner texture
  // coordinates when `textureCorners`).
  void add(const ModelGeometry& model, int row, int col, float height, bool turned, float angle,
           const float rgb[3], bool textureCorners);
  // Draws what was collected under the current matrix, lit, with the colours as diffuse
  // materials and `texture` bound (0: none), and empties the batch.
  void draw(unsigned texture);

 private:
  std::vector<float> positions_, normals_, colors_, corners_;
};

// What a frame merges: its floor tiles and its elements.
struct MergedCells {
  ElementBatch tiles, elements;
};

// Where drawModelAtCell adds instead of drawing, or nullptr. The frame sets it while it visits
// the cells it merges.
MergedCells*& mergingCells();
