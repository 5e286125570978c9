/*
 * Collects model faces as fan triangles already turned and moved into maze coordinates, in
 * parallel arrays of positions, normals, colours and, when asked, texture corners. draw sends them
 * with one glDrawArrays and then empties them; mergingCells points at the pair of batches the
 * frame merges into.
 */
#include "render/element_batch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

MergedCells*& mergingCells() {
  static MergedCells* cells = nullptr;
  return cells;
}

void ElementBatch::add(const ModelGeometry& model, int row, int col, float height, bool turned,
                       float angle, const float rgb[3], bool textureCorners) {
  static const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Angles are in degrees; an unturned element uses 0, so c = 1 and s = 0 leave the model as it
  // is.
  const double radians = turned ? angle * std::numbers::pi / 180.0 : 0.0;
  const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  // Cells are 5 units wide and the model is centred in its cell: row 2, col 3 puts its origin at
  // (12.5, 17.5).
  const float x0 = 5 * row + 2.5f, y0 = 5 * col + 2.5f;
  const bool normals = !model.normals.empty();
  const float* face = model.vertices.data();
  for (int f = 0; f < model.numFaces; ++f) {
    const int size = model.faceSizes[f];
    if (size <= 0) continue;
    const float* n = normals ? &model.normals[3 * static_cast<size_t>(f)] : nullptr;
    // Normals turn about the vertical axis as positions do; a model without normals gets (0, 0, 1)
    // for every face.
    const float turnedNormal[3] = {n ? c * n[0] - s * n[1] : 0.0f, n ? s * n[0] + c * n[1] : 0.0f,
                                   n ? n[2] : 1.0f};
    auto put = [&](int k) {
      const float* v = face + 3 * k;
      // Past the fourth vertex, a face keeps the last corner it was given.
      const float* corner = corners[std::min(k, 3)];
      if (textureCorners) corners_.insert(corners_.end(), corner, corner + 2);
      positions_.insert(positions_.end(),
                        {x0 + (c * v[0] - s * v[1]), y0 + (s * v[0] + c * v[1]), height + v[2]});
      normals_.insert(normals_.end(), turnedNormal, turnedNormal + 3);
      colors_.insert(colors_.end(), {rgb[0], rgb[1], rgb[2], 1.0f});
    };
    // A polygon is drawn as the fan of triangles from its first vertex.
    for (int k = 1; k + 1 < size; ++k) {
      put(0);
      put(k);
      put(k + 1);
    }
    face += 3 * size;
  }
}

void ElementBatch::draw(unsigned texture) {
#ifdef VELLOMAR_GL_LAYER
  // The browser's GL layer merges draws itself and has no vertex arrays: nothing to measure.
  (void)texture;
#else
  if (!positions_.empty()) {
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    glColorPointer(4, GL_FLOAT, 0, colors_.data());
    // Corners are used only if every collected vertex has one, two corner floats per three
    // position floats.
    if (texture != 0 && corners_.size() / 2 == positions_.size() / 3) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, 0, corners_.data());
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(positions_.size() / 3));
    glPopClientAttrib();
    glPopAttrib();
  }
#endif
  // Emptied in both builds, so a batch never carries vertices into the next frame.
  positions_.clear();
  normals_.clear();
  colors_.clear();
  corners_.clear();
}
