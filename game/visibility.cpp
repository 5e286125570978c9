#include "game/visibility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "game/maze.h"
#include "game/world.h"
#include "models/common.h"
#include "models/model.h"

namespace {
// The projection is 60 degrees wide with aspect 1, whatever the window's shape.
const double kTanHalfFov = std::tan(30.0 * 3.141592653589793 / 180.0);
// What a frame can reach: the far plane, or the end of the fog, beyond which all is black.
constexpr double kFarPlane = 150.0, kReducedFarPlane = 110.0, kFogEnd = 110.0;
// The map camera hangs 40 above the eye (45 above the floor) and sees 60 degrees across.
constexpr double kMapCameraHeight = 45.0;

CellRange rangeAround(double minX, double maxX, double minY, double maxY) {
  // Clamped before the conversion: a far-reaching model puts the bounds beyond any int.
  auto cell = [](double v, int low, int high) {
    return static_cast<int>(std::clamp(std::floor(v / 5.0), double(low), double(high)));
  };
  auto first = [&](double v) { return cell(v, 0, kMazeSize); };
  auto last = [&](double v) { return cell(v, -1, kMazeSize - 1); };
  return {first(minX), last(maxX), first(minY), last(maxY)};
}
}  // namespace

FrameView FrameView::everything() {
  FrameView view;
  view.all_ = true;
  view.range_ = {0, kMazeSize - 1, 0, kMazeSize - 1};
  return view;
}

FrameView FrameView::current(float reach) { return current(reach, camera); }

FrameView FrameView::current(float reach, const viewer& camera) {
  FrameView view;
  view.eyeX_ = camera.getEyesX();
  view.eyeY_ = camera.getEyesY();
  // A cell centre lies at most half a diagonal from anything in its square.
  view.reach_ = std::max<double>(reach, 2.5 * std::sqrt(2.0)) + 0.01;
  view.extent_ = std::max<double>(reach, 2.5) + 0.01;
  if (!reducedRules && mapView) {
    view.fromAbove_ = true;
    view.halfWidth_ = kMapCameraHeight * kTanHalfFov + view.reach_;
    view.range_ = rangeAround(view.eyeX_ - view.halfWidth_, view.eyeX_ + view.halfWidth_ + 5,
                              view.eyeY_ - view.halfWidth_, view.eyeY_ + view.halfWidth_ + 5);
    return view;
  }
  // The heading the camera really looks along: the look-at point is stored in single
  // precision, so far from the origin it strays from the angle by up to a few 1e-4 radians.
  double headX = static_cast<double>(camera.getLookAtX()) - view.eyeX_;
  double headY = static_cast<double>(camera.getLookAtY()) - view.eyeY_;
  if (std::hypot(headX, headY) < 1e-3) {
    // The viewer before it is placed: the angle is all there is.
    const float radians = radiansOf(camera.getAngle());
    headX = -std::cos(radians);
    headY = -std::sin(radians);
  }
  const double length = std::hypot(headX, headY);
  view.headX_ = headX / length;
  view.headY_ = headY / length;
  view.far_ = reducedRules ? kReducedFarPlane : (fogOn ? std::min(kFarPlane, kFogEnd) : kFarPlane);
  // The ground-plane triangle of the frustum, widened by the reach, bounds the visited cells.
  const double depth = view.far_ + view.reach_;
  const double side = depth * kTanHalfFov + view.reach_ * 2;
  const double sideX = -view.headY_, sideY = view.headX_;
  double xs[3] = {view.eyeX_, view.eyeX_ + depth * view.headX_ + side * sideX,
                  view.eyeX_ + depth * view.headX_ - side * sideX};
  double ys[3] = {view.eyeY_, view.eyeY_ + depth * view.headY_ + side * sideY,
                  view.eyeY_ + depth * view.headY_ - side * sideY};
  const double r = view.reach_ + 5;
  view.range_ = rangeAround(*std::min_element(xs, xs + 3) - r, *std::max_element(xs, xs + 3) + r,
                            *std::min_element(ys, ys + 3) - r, *std::max_element(ys, ys + 3) + r);
  view.hideCellsBehindWalls();
  return view;
}

bool FrameView::inView(int row, int col) const {
  const double dx = 5.0 * row + 2.5 - eyeX_, dy = 5.0 * col + 2.5 - eyeY_;
  if (fromAbove_) return std::fabs(dx) <= halfWidth_ && std::fabs(dy) <= halfWidth_;
  const double depth = dx * headX_ + dy * headY_;
  if (depth < -reach_ || depth > far_ + reach_) return false;
  const double lateral = std::fabs(-dx * headY_ + dy * headX_);
  // Distance from the centre to the nearer side plane of the frustum.
  return lateral * std::cos(std::atan(kTanHalfFov)) - depth * std::sin(std::atan(kTanHalfFov)) <= reach_;
}

bool FrameView::shows(int row, int col) const {
  if (all_) return true;
  if (!inView(row, col)) return false;
  if (hidden_.empty()) return true;
  const CellRange& r = range_;
  if (row < r.firstRow || row > r.lastRow || col < r.firstCol || col > r.lastCol) return true;
  return !hidden_[static_cast<size_t>(row - r.firstRow) * (r.lastCol - r.firstCol + 1) + (col - r.firstCol)];
}

// ---- Cells hidden behind walls ----
//
// A wall block stands from below the floor's content to above it, and the eye is at a height in
// between, so in first person a line from the eye to any point drawn for a cell whose ground
// trace runs into a wall square meets that block's side face on the way: the face is drawn
// (its cell is itself in view along that line) and the depth test keeps the point out of the
// picture. A cell is left out only when every line to the square holding its content runs
// into walls nearer than all of that square. Directions are slopes (lateral / depth) from the
// eye, so a square's directions are an interval between its corners' slopes.

namespace {
// A blocked line must run this far inside the walls, clear of how the rasteriser rounds edges.
constexpr double kWallMargin = 0.05;
// The walls must be this much nearer than the cell, clear of depth-buffer rounding.
constexpr double kDepthMargin = 0.1;
// Within this distance of a wall square, the near plane (0.1) may cut the wall open.
constexpr double kNearestWall = 0.2;
// Squares reaching nearer than this depth are neither hidden nor hiding.
constexpr double kMinDepth = 0.5;
constexpr double kSlopeLimit = 1.5;
constexpr int kSlopeBins = 4096;

// Which directions are blocked so far, as bins of slope. Blocking only ever grows, so each bin
// knows the first open bin at or after it (with path halving); partly blocked bins keep how
// far the blocking reaches in from each edge, and close when the two meet.
class BlockedDirections {
 public:
  BlockedDirections() : next_(kSlopeBins + 1), fromLeft_(kSlopeBins, 0.0), fromRight_(kSlopeBins, 0.0) {
    std::iota(next_.begin(), next_.end(), 0);
  }

  void block(double u0, double u1) {
    u0 = std::max(u0, -kSlopeLimit);
    u1 = std::min(u1, kSlopeLimit);
    if (u1 <= u0) return;
    const double a = (u0 + kSlopeLimit) / kWidth, b = (u1 + kSlopeLimit) / kWidth;
    const int first = static_cast<int>(std::ceil(a)), last = static_cast<int>(std::floor(b)) - 1;
    for (int bin = openFrom(first); bin <= last; bin = openFrom(bin + 1)) next_[bin] = bin + 1;
    if (const int bin = first - 1; bin >= 0 && b >= first) {
      fromRight_[bin] = std::max(fromRight_[bin], first - a);
      closeIfCovered(bin);
    }
    if (const int bin = last + 1; bin < kSlopeBins && a <= bin) {
      fromLeft_[bin] = std::max(fromLeft_[bin], b - bin);
      closeIfCovered(bin);
    }
  }

  bool blocked(double u0, double u1) {
    if (u0 < -kSlopeLimit || u1 > kSlopeLimit) return false;
    const int first = static_cast<int>(std::floor((u0 + kSlopeLimit) / kWidth));
    const int last = std::min(kSlopeBins - 1, static_cast<int>(std::floor((u1 + kSlopeLimit) / kWidth)));
    return openFrom(first) > last;
  }

 private:
  static constexpr double kWidth = 2 * kSlopeLimit / kSlopeBins;

  int openFrom(int bin) {
    while (next_[bin] != bin) {
      next_[bin] = next_[next_[bin]];
      bin = next_[bin];
    }
    return bin;
  }
  void closeIfCovered(int bin) {
    if (fromLeft_[bin] + fromRight_[bin] >= 1.0) next_[bin] = bin + 1;
  }

  std::vector<int> next_;
  std::vector<double> fromLeft_, fromRight_;  // in bin widths
};

bool isWall(int row, int col) { return meaningOf(cellAt(row, col)).kind == CellKind::Wall; }

// Whether the eye is closer than kNearestWall to a wall square.
bool eyeByWall(double x, double y) {
  const int row = static_cast<int>(std::floor(x / 5.0)), col = static_cast<int>(std::floor(y / 5.0));
  for (int r = row - 1; r <= row + 1; ++r)
    for (int c = col - 1; c <= col + 1; ++c) {
      if (!isWall(r, c)) continue;
      const double dx = std::max({5.0 * r - x, 0.0, x - 5.0 * r - 5});
      const double dy = std::max({5.0 * c - y, 0.0, y - 5.0 * c - 5});
      if (std::hypot(dx, dy) < kNearestWall) return true;
    }
  return false;
}
}  // namespace

void FrameView::hideCellsBehindWalls() {
  if (!wallsHideWhatIsBehind() || eyeByWall(eyeX_, eyeY_)) return;
  const CellRange& r = range_;
  const int cols = r.lastCol - r.firstCol + 1;
  if (r.lastRow < r.firstRow || cols <= 0) return;

  // Each square as seen from the eye: its depth span and its slope interval.
  struct Seen {
    double nearest, farthest, u0, u1;
  };
  auto see = [&](double x0, double x1, double y0, double y1, Seen& seen) {
    seen = {1e300, -1e300, 1e300, -1e300};
    for (double x : {x0, x1})
      for (double y : {y0, y1}) {
        const double dx = x - eyeX_, dy = y - eyeY_;
        const double depth = dx * headX_ + dy * headY_, lateral = -dx * headY_ + dy * headX_;
        if (depth < kMinDepth) return false;
        seen.nearest = std::min(seen.nearest, depth);
        seen.farthest = std::max(seen.farthest, depth);
        seen.u0 = std::min(seen.u0, lateral / depth);
        seen.u1 = std::max(seen.u1, lateral / depth);
      }
    return true;
  };

  // Walls block from their farthest corner on; a cell is asked about from its nearest, and a
  // wall counts for a cell only when it is wholly nearer.
  struct Event {
    double depth;
    bool isWall;
    int cell;
    double u0, u1;
  };
  std::vector<Event> events;
  for (int row = r.firstRow; row <= r.lastRow; ++row)
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
      if (!inView(row, col)) continue;
      const int cell = (row - r.firstRow) * cols + (col - r.firstCol);
      const double cx = 5.0 * row + 2.5, cy = 5.0 * col + 2.5;
      Seen seen;
      if (see(cx - extent_, cx + extent_, cy - extent_, cy + extent_, seen))
        events.push_back({seen.nearest - kDepthMargin, false, cell, seen.u0, seen.u1});
      if (!isWall(row, col)) continue;
      // The wall's square, pulled in from every side that is not against another wall: where
      // walls meet, the blocked region runs on without a seam.
      const double x0 = 5.0 * row + (isWall(row - 1, col) ? 0 : kWallMargin);
      const double x1 = 5.0 * row + 5 - (isWall(row + 1, col) ? 0 : kWallMargin);
      const double y0 = 5.0 * col + (isWall(row, col - 1) ? 0 : kWallMargin);
      const double y1 = 5.0 * col + 5 - (isWall(row, col + 1) ? 0 : kWallMargin);
      if (see(x0, x1, y0, y1, seen)) events.push_back({seen.farthest, true, cell, seen.u0, seen.u1});
    }
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.isWall < b.isWall;
  });

  hidden_.assign(static_cast<size_t>(r.lastRow - r.firstRow + 1) * cols, 0);
  BlockedDirections blocked;
  for (const Event& e : events) {
    if (e.isWall)
      blocked.block(e.u0, e.u1);
    else if (blocked.blocked(e.u0, e.u1))
      hidden_[e.cell] = 1;
  }
}

namespace {
// Heights above the floor at which each kind hangs its model (as the element sources draw
// them); a bird bobs between about 2.4 and 4.1 with a sphere of radius 0.5 at its centre.
struct Hanging {
  const char* file;
  double low, high, padding;
};
constexpr Hanging kHangings[] = {{doorfile, 7, 7, 0},         {telefile, 3.5, 3.5, 0}, {orbfile, 3.5, 3.5, 0},
                                 {pedfile, 1, 1, 0},          {spacefile, 0, 0, 0},    {startfile, 0, 0, 0},
                                 {flutterfile, 2.3, 4.2, 0.5}};
constexpr Hanging kReducedHangings[] = {{doorfile, 7, 7, 0}, {telefile, 0, 0, 0},  {orbfile, 5, 5, 0},
                                        {pedfile, 0, 0, 0},  {spacefile, 0, 0, 0}, {startfile, 0, 0, 0}};
// The freezer's wire sphere and torus (radius 0.8 and 0.8 + 0.1) sit 3 above the floor.
constexpr double kFreezerLow = 2.1, kFreezerHigh = 3.9;
constexpr double kEyeHeight = 5.0;

// The heights [low, high] that side `side` of the wall model closes on its whole width, if a
// face lies in that side's plane with the side's four corners and faces outwards.
bool sideCloses(const ModelGeometry& wallModel, int axis, double at, double& low, double& high) {
  const int other = 1 - axis;
  const float* vertex = wallModel.vertices.data();
  for (int f = 0; f < wallModel.numFaces; ++f) {
    const int n = std::max(wallModel.faceSizes[f], 0);
    const float* face = vertex;
    vertex += 3 * static_cast<size_t>(n);
    bool inPlane = n >= 4;
    double zMin = 1e300, zMax = -1e300;
    for (int k = 0; k < n && inPlane; ++k) {
      inPlane = face[3 * k + axis] == at;
      zMin = std::min<double>(zMin, face[3 * k + 2]);
      zMax = std::max<double>(zMax, face[3 * k + 2]);
    }
    if (!inPlane) continue;
    int corners = 0;
    for (double across : {-2.5, 2.5})
      for (double z : {zMin, zMax})
        for (int k = 0; k < n; ++k)
          if (face[3 * k + other] == across && face[3 * k + 2] == z) {
            ++corners;
            break;
          }
    // Newell's normal along the axis: positive when the face winds anticlockwise seen from +axis.
    double normal = 0;
    for (int k = 0; k < n; ++k) {
      const float* p = face + 3 * k;
      const float* q = face + 3 * ((k + 1) % n);
      const int a = axis == 0 ? 1 : 2, b = axis == 0 ? 2 : 0;  // cyclic successors of axis
      normal += (static_cast<double>(p[a]) - q[a]) * (static_cast<double>(p[b]) + q[b]);
    }
    if (corners == 4 && normal * at > 0) {
      low = zMin;
      high = zMax;
      return true;
    }
  }
  return false;
}
}  // namespace

bool wallsHideWhatIsBehind() {
  const ModelGeometry* wallModel = loadedModel(wallfile);
  if (!wallModel) return false;
  double low = -1e300, high = 1e300;
  for (int axis = 0; axis < 2; ++axis)
    for (double at : {-2.5, 2.5}) {
      double sideLow, sideHigh;
      if (!sideCloses(*wallModel, axis, at, sideLow, sideHigh)) return false;
      low = std::max(low, sideLow);
      high = std::min(high, sideHigh);
    }
  if (!(low <= kEyeHeight && kEyeHeight <= high)) return false;
  if (!reducedRules && (kFreezerLow < low || kFreezerHigh > high)) return false;
  // Every other model must stay between the floor and the top of the wall's sides.
  auto fits = [&](const Hanging& h) {
    const ModelGeometry* m = loadedModel(h.file);
    if (!m) return true;  // nothing of this kind has been drawn
    double bottom = -h.padding, top = h.padding;
    for (size_t k = 2; k < m->vertices.size(); k += 3) {
      bottom = std::min<double>(bottom, m->vertices[k]);
      top = std::max<double>(top, m->vertices[k]);
    }
    return h.low + bottom >= low && h.high + top <= high;
  };
  if (reducedRules) return std::all_of(std::begin(kReducedHangings), std::end(kReducedHangings), fits);
  return std::all_of(std::begin(kHangings), std::end(kHangings), fits);
}
