// Far runs drawn from coarser copies of themselves (level_of_detail.h): copies made by merging
// vertices on grids of growing cells, each kept with how far it moves a vertex at most.
#include "level_of_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

namespace {
// How far a coarser copy may move a vertex, in pixels where the run comes nearest the eye: the
// most that keeps the fields of freezers and teleporters, the runs it coarsens most, as alike
// to fixed-function GL's frames as the layer's own rounding leaves them (gl_layer_test).
constexpr float kMostPixelsMoved = 1.5f;
// The copies merge vertices in cells of the run's radius over 2^k, k from this down to 0; a copy
// is kept only when it has at most three quarters of the primitives of the finer one before it.
constexpr int kFinestCells = 5;

std::size_t cornersOf(GLenum mode) { return mode == GL_LINES ? 2 : 3; }

void makeBounds(ListRun& run) {
  RunDetail& d = run.detail;
  d.made = true;
  const std::vector<Vertex>& vertices = run.mesh.vertices;
  if (vertices.empty()) return;
  float low[3], high[3];
  for (int i = 0; i < 3; ++i) low[i] = high[i] = vertices[0].position[i];
  for (const Vertex& v : vertices)
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], v.position[i]);
      high[i] = std::max(high[i], v.position[i]);
    }
  for (int i = 0; i < 3; ++i) d.centre[i] = (low[i] + high[i]) / 2;
  for (const Vertex& v : vertices)
    d.radius = std::max(
        d.radius, std::hypot(v.position[0] - d.centre[0], v.position[1] - d.centre[1], v.position[2] - d.centre[2]));
}

// Copies only of runs in one texture coordinate, their own or all the caller's: merging would
// otherwise smear a texture.
bool oneTexCoord(const ListRun& run) {
  const std::vector<Vertex>& vertices = run.mesh.vertices;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    if (v.texCoord[0] != vertices[0].texCoord[0] || v.texCoord[1] != vertices[0].texCoord[1]) return false;
    const bool inherits = !run.inherits.empty() && (run.inherits[i] & kInheritsTexCoord);
    if (inherits != run.inheritsTexCoord) return false;
  }
  return true;
}

void makeCoarser(ListRun& run) {
  RunDetail& d = run.detail;
  d.coarserMade = true;
  if (d.radius <= 0 || !oneTexCoord(run)) return;
  float low[3];
  for (int i = 0; i < 3; ++i) low[i] = d.centre[i] - d.radius;
  std::size_t fewest = run.mesh.vertices.size();
  for (int k = kFinestCells; k >= 0; --k) {
    Clustered coarse = clusteredMesh(run.mesh, low, d.radius / static_cast<float>(1 << k));
    const std::size_t count = coarse.mesh.vertices.size();
    if (count == 0) break;
    if (count * 4 > fewest * 3) continue;
    fewest = count;
    ListRun copy;
    copy.mesh = std::move(coarse.mesh);
    copy.setsColor = run.setsColor;
    copy.color = run.color;
    // A merged vertex inherits what the first of its vertices inherited.
    if (!run.inherits.empty())
      for (const std::size_t i : coarse.from) copy.inherits.push_back(run.inherits[i]);
    copy.inheritsNormal = run.inheritsNormal;
    copy.inheritsTexCoord = run.inheritsTexCoord;
    d.coarser.push_back(std::move(copy));
    d.error.push_back(coarse.error);
  }
}
}  // namespace

Clustered clusteredMesh(const Mesh& mesh, const float origin[3], float cell) {
  struct Cluster {
    double position[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    int count = 0;
    std::size_t first = 0;
  };
  std::map<std::array<long, 4>, std::uint32_t> clusterAt;
  std::vector<Cluster> clusters;
  std::vector<std::uint32_t> clusterOf;
  clusterOf.reserve(mesh.vertices.size());
  for (std::size_t n = 0; n < mesh.vertices.size(); ++n) {
    const Vertex& v = mesh.vertices[n];
    // Vertices merge only with those facing the same octant: the near and far sides of a small
    // sphere share cells, but their merged normals would light neither.
    std::array<long, 4> key;
    for (int i = 0; i < 3; ++i) key[i] = std::lround(std::floor((v.position[i] - origin[i]) / cell));
    key[3] = (v.normal[0] < 0 ? 1 : 0) | (v.normal[1] < 0 ? 2 : 0) | (v.normal[2] < 0 ? 4 : 0);
    auto [at, isNew] = clusterAt.try_emplace(key, static_cast<std::uint32_t>(clusters.size()));
    if (isNew) clusters.push_back({{}, {}, 0, n});
    Cluster& c = clusters[at->second];
    for (int i = 0; i < 3; ++i) {
      c.position[i] += v.position[i];
      c.normal[i] += v.normal[i];
    }
    ++c.count;
    clusterOf.push_back(at->second);
  }
  std::vector<Vertex> merged;
  merged.reserve(clusters.size());
  // Each cluster's vertex nearest their mean stands for them all: on a curved surface the mean
  // itself would lie inside it.
  std::vector<double> nearest(clusters.size(), HUGE_VAL);
  std::vector<std::size_t> standIn(clusters.size());
  for (std::size_t n = 0; n < mesh.vertices.size(); ++n) {
    const Cluster& c = clusters[clusterOf[n]];
    const float* p = mesh.vertices[n].position;
    const double distance =
        std::hypot(p[0] - c.position[0] / c.count, p[1] - c.position[1] / c.count, p[2] - c.position[2] / c.count);
    if (distance < nearest[clusterOf[n]]) {
      nearest[clusterOf[n]] = distance;
      standIn[clusterOf[n]] = n;
    }
  }
  for (std::size_t k = 0; k < clusters.size(); ++k) {
    const Cluster& c = clusters[k];
    Vertex v = mesh.vertices[c.first];
    std::copy(mesh.vertices[standIn[k]].position, mesh.vertices[standIn[k]].position + 3, v.position);
    const double length = std::hypot(c.normal[0], c.normal[1], c.normal[2]);
    if (length > 1e-6)
      for (int i = 0; i < 3; ++i) v.normal[i] = static_cast<float>(c.normal[i] / length);
    merged.push_back(v);
  }
  Clustered out{{mesh.mode, {}}, {}, 0};
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const float* p = mesh.vertices[i].position;
    const float* q = merged[clusterOf[i]].position;
    out.error = std::max(out.error, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
  }
  const std::size_t corners = cornersOf(mesh.mode);
  std::set<std::array<std::uint32_t, 3>> kept;
  for (std::size_t first = 0; first + corners <= mesh.vertices.size(); first += corners) {
    std::array<std::uint32_t, 3> ids{};
    for (std::size_t k = 0; k < corners; ++k) ids[k] = clusterOf[first + k];
    if (ids[0] == ids[1] || (corners == 3 && (ids[1] == ids[2] || ids[0] == ids[2]))) continue;
    // One primitive for each set of corners: a segment either way round, a triangle in each
    // winding (both windings of a flat band show).
    std::array<std::uint32_t, 3> key = ids;
    if (corners == 2)
      std::sort(key.begin(), key.begin() + 2);
    else
      std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    if (!kept.insert(key).second) continue;
    for (std::size_t k = 0; k < corners; ++k) {
      out.mesh.vertices.push_back(merged[ids[k]]);
      out.from.push_back(clusters[ids[k]].first);
    }
  }
  return out;
}

namespace {
// The pixels a unit of `run`'s coordinates spans where it comes nearest the eye, under a
// perspective projection as gluPerspective makes it or a parallel one; 0 when not known.
float pixelsPerUnit(const ListRun& run) {
  const RunDetail& d = run.detail;
  const FixedState& s = context().fixed;
  const Matrix& m = s.modelview.back();
  const Matrix& p = s.projection.back();
  const float centre[4] = {d.centre[0], d.centre[1], d.centre[2], 1};
  const std::array<float, 4> eye = transform(m, centre);
  float scale = 0;
  for (int col = 0; col < 3; ++col) scale = std::max(scale, std::hypot(m[col * 4], m[col * 4 + 1], m[col * 4 + 2]));
  const float across = std::max(std::fabs(p[0]) * static_cast<float>(s.viewportWidth),
                                std::fabs(p[5]) * static_cast<float>(s.viewportHeight)) /
                       2 * scale;
  const bool perspective = p[3] == 0 && p[7] == 0 && p[11] == -1 && p[15] == 0;
  const bool parallel = p[3] == 0 && p[7] == 0 && p[11] == 0 && p[15] == 1;
  const float depth = -eye[2] - d.radius * scale;
  if (perspective) return depth > 0 ? across / depth : 0;
  return parallel ? across : 0;
}
}  // namespace

ListRun& detailFor(ListRun& run) {
  if (!run.detail.made) makeBounds(run);
  const RunDetail& d = run.detail;
  const float pixels = run.mesh.vertices.empty() ? 0 : pixelsPerUnit(run);
  if (pixels <= 0) return run;
  const float allowed = kMostPixelsMoved / pixels;  // in the run's units
  // Even the finest cells would most likely move a vertex too far: no copies are made yet.
  if (d.radius / (1 << kFinestCells) > allowed * 2) return run;
  if (!d.coarserMade) makeCoarser(run);
  ListRun* chosen = &run;
  for (std::size_t k = 0; k < d.coarser.size(); ++k)
    if (d.error[k] <= allowed) chosen = &run.detail.coarser[k];
  return *chosen;
}
