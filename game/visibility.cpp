#include "game/visibility.h"

#include <algorithm>
#include <cmath>

#include "game/main.h"

namespace {
bool culling = true;

constexpr double kRadiansPerDegree = 3.14 / 180;
// The projection is 60 degrees wide with aspect 1, whatever the window's shape.
const double kTanHalfFov = std::tan(30.0 * 3.141592653589793 / 180.0);
// What a frame can reach: the far plane, or the end of the fog, beyond which all is black.
constexpr double kFarPlane = 150.0, kReducedFarPlane = 110.0, kFogEnd = 110.0;
// The map camera hangs 40 above the eye (45 above the floor) and sees 60 degrees across.
constexpr double kMapCameraHeight = 45.0;

CellRange rangeAround(double minX, double maxX, double minY, double maxY) {
  auto first = [](double v) { return std::clamp(static_cast<int>(std::floor(v / 5.0)), 0, kMazeSize); };
  auto last = [](double v) { return std::clamp(static_cast<int>(std::floor(v / 5.0)), -1, kMazeSize - 1); };
  return {first(minX), last(maxX), first(minY), last(maxY)};
}
}  // namespace

void setCulling(bool on) { culling = on; }
bool cullingOn() { return culling; }

FrameView FrameView::everything() {
  FrameView view;
  view.all_ = true;
  view.range_ = {0, kMazeSize - 1, 0, kMazeSize - 1};
  return view;
}

FrameView FrameView::current(float reach) {
  if (!culling) return everything();
  FrameView view;
  view.eyeX_ = camera.getEyesX();
  view.eyeY_ = camera.getEyesY();
  // A cell centre lies at most half a diagonal from anything in its square.
  view.reach_ = std::max<double>(reach, 2.5 * std::sqrt(2.0)) + 0.01;
  if (!reducedRules && mapView) {
    view.fromAbove_ = true;
    view.halfWidth_ = kMapCameraHeight * kTanHalfFov + view.reach_;
    view.range_ = rangeAround(view.eyeX_ - view.halfWidth_, view.eyeX_ + view.halfWidth_ + 5,
                              view.eyeY_ - view.halfWidth_, view.eyeY_ + view.halfWidth_ + 5);
    return view;
  }
  const float radians = static_cast<float>(camera.getAngle() * kRadiansPerDegree);
  view.headX_ = -std::cos(radians);
  view.headY_ = -std::sin(radians);
  const double length = std::hypot(view.headX_, view.headY_);
  view.headX_ /= length;
  view.headY_ /= length;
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
  return view;
}

bool FrameView::shows(int row, int col) const {
  if (all_) return true;
  const double dx = 5.0 * row + 2.5 - eyeX_, dy = 5.0 * col + 2.5 - eyeY_;
  if (fromAbove_) return std::fabs(dx) <= halfWidth_ && std::fabs(dy) <= halfWidth_;
  const double depth = dx * headX_ + dy * headY_;
  if (depth < -reach_ || depth > far_ + reach_) return false;
  const double lateral = std::fabs(-dx * headY_ + dy * headX_);
  // Distance from the centre to the nearer side plane of the frustum.
  return lateral * std::cos(std::atan(kTanHalfFov)) - depth * std::sin(std::atan(kTanHalfFov)) <= reach_;
}
