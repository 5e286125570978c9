// The coarser copies that the GL layer draws far list runs from (gl1/level_of_detail.h), made of
// a wire and a solid sphere: each vertex of a copy is one of the mesh's own, moved no farther
// than a cell's diagonal; no primitive collapses; coarser cells never give more primitives, and
// cells too small to merge anything give the mesh back whole.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "level_of_detail.h"

namespace {
// A unit sphere of 20 slices and 20 stacks: its quads' edges as lines, or its quads as triangles.
Mesh sphere(GLenum mode) {
  auto at = [](int stack, int slice) {
    const double theta = M_PI * stack / 20, phi = 2 * M_PI * slice / 20;
    const float p[3] = {static_cast<float>(std::sin(theta) * std::cos(phi)),
                        static_cast<float>(std::sin(theta) * std::sin(phi)), static_cast<float>(std::cos(theta))};
    return Vertex{{p[0], p[1], p[2]}, {p[0], p[1], p[2]}, {0, 0}};
  };
  Mesh mesh{mode, {}};
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      const Vertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if (mode == GL_LINES)
        mesh.vertices.insert(mesh.vertices.end(), {a, b, a, d});
      else
        mesh.vertices.insert(mesh.vertices.end(), {a, b, c, a, c, d});
    }
  return mesh;
}

std::tuple<float, float, float> positionOf(const Vertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

TEST(CoarserCopies, MoveVerticesWithinACellAndDropOnlyCollapsedPrimitives) {
  for (const GLenum mode : {GL_LINES, GL_TRIANGLES}) {
    const Mesh mesh = sphere(mode);
    const std::size_t corners = mode == GL_LINES ? 2 : 3;
    std::set<std::tuple<float, float, float>> own;
    for (const Vertex& v : mesh.vertices) own.insert(positionOf(v));
    const float origin[3] = {-1, -1, -1};
    std::size_t before = mesh.vertices.size() + 1;
    for (const float cell : {1e-4f, 1.0f / 32, 1.0f / 8, 1.0f / 2, 1.0f}) {
      SCOPED_TRACE(testing::Message() << (mode == GL_LINES ? "wire" : "solid") << ", cells of " << cell);
      const Clustered copy = clusteredMesh(mesh, origin, cell);
      EXPECT_LE(copy.error, cell * std::sqrt(3.0f) * 1.0001f);
      EXPECT_EQ(copy.mesh.mode, mode);
      ASSERT_EQ(copy.mesh.vertices.size() % corners, 0u);
      ASSERT_EQ(copy.from.size(), copy.mesh.vertices.size());
      EXPECT_LE(copy.mesh.vertices.size(), before);
      before = copy.mesh.vertices.size();
      for (std::size_t first = 0; first < copy.mesh.vertices.size(); first += corners) {
        std::set<std::tuple<float, float, float>> distinct;
        for (std::size_t k = 0; k < corners; ++k) {
          const Vertex& v = copy.mesh.vertices[first + k];
          EXPECT_TRUE(own.count(positionOf(v))) << "a vertex not the mesh's own";
          EXPECT_NEAR(std::hypot(v.normal[0], v.normal[1], v.normal[2]), 1.0, 1e-4);
          distinct.insert(positionOf(v));
        }
        EXPECT_EQ(distinct.size(), corners) << "a collapsed primitive";
      }
    }
    // The smallest cells merge nothing (the poles' repeated vertices aside, which are one
    // vertex already): every primitive but the poles' collapsed ones stays.
    const Clustered whole = clusteredMesh(mesh, origin, 1e-4f);
    EXPECT_LT(whole.error, 1e-6f);
    EXPECT_GE(whole.mesh.vertices.size() * 10, mesh.vertices.size() * 9);
    // Cells the sphere's radius leave few.
    EXPECT_LT(clusteredMesh(mesh, origin, 1.0f).mesh.vertices.size() * 4, mesh.vertices.size());
  }
}
}  // namespace
