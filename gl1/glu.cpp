// gluPerspective and gluLookAt, in double precision as GLU computes them, then multiplied onto
// the current matrix.
#include <cmath>

#include "vgl.h"

void vgluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  const double radians = fovy / 2 * M_PI / 180;
  const double deltaZ = zFar - zNear, sine = std::sin(radians);
  // A zero depth range, a field of view of 0 or a zero aspect would divide by zero below, so the
  // call leaves the current matrix unchanged.
  if (deltaZ == 0 || sine == 0 || aspect == 0) return;
  const double cotangent = std::cos(radians) / sine;
  // In GL's column-major order m[11] = -1 puts the eye's -z into w. With fovy 90, aspect 1, near 1
  // and far 3, the cotangent is 1, m[10] = -2 and m[14] = -3.
  double m[16] = {0};
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  m[10] = -(zFar + zNear) / deltaZ;
  m[11] = -1;
  m[14] = -2 * zNear * zFar / deltaZ;
  vglMultMatrixd(m);
}

namespace {
// A zero vector is left as it is, so an eye equal to the centre gives zeros instead of NaNs.
void normalize(double v[3]) {
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (r == 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] /= r;
}
void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

void vgluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
                GLdouble upX, GLdouble upY, GLdouble upZ) {
  double forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
  double up[3] = {upX, upY, upZ};
  normalize(forward);
  double side[3];
  cross(forward, up, side);
  normalize(side);
  // Up is recomputed from side and forward so the three axes are orthogonal even when the given up
  // is not perpendicular to forward.
  cross(side, forward, up);
  // The rotation's rows are side, up and -forward, so the eye looks down -z.
  double m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                  side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
  vglMultMatrixd(m);
  // GLU translates in double as well; the product is the same to float rounding.
  vglTranslatef(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}
