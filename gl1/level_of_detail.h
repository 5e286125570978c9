#pragma once
// Drawing far runs with fewer primitives. A list's run far enough away is drawn from a coarser
// copy of itself, whose vertices lie within a pixel and a half of the run's own on the screen:
// SwiftShader spends as much on the primitives of a far element, a few pixels in all, as on
// those of a near one.
#include "context.h"

// The run itself or the coarsest of its copies (made at need) whose vertices move less than
// the pixels allowed where the modelview and projection matrices put it now.
ListRun& detailFor(ListRun& run);

// `mesh` with its vertices merged in cells of a grid of side `cell` from `origin`: each cell's
// vertices whose normals point into one octant become the one nearest their mean (their normals summed, then made
// unit), and primitives whose corners fall into fewer cells than they have corners, or repeat another's, are dropped.
struct Clustered {
  Mesh mesh;
  std::vector<std::size_t> from;  // by vertex: the first of the mesh's vertices merged into it
  float error = 0;                // the farthest any vertex moved
};
Clustered clusteredMesh(const Mesh& mesh, const float origin[3], float cell);
