/*
 * Builds and combines 4 by 4 single-precision matrices stored column by column, so element (row,
 * col) sits at index col * 4 + row in every function here. The functions build identity,
 * translation, scaling and axis-angle rotation matrices, multiply two matrices, invert one by
 * cofactors, take the inverse transpose of the upper 3 by 3 for normals, and apply a matrix to a
 * vector. None keeps state, so they can be combined in any order.
 */
#include "matrix.h"

#include <cmath>

Matrix identityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Entry (row, col) of the product is a's row dotted with b's column: a's row runs through k * 4 +
// row and b's column through col * 4 + k. Applied to a vector, multiply(a, b) acts with b first
// and then a.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  return r;
}

Matrix translation(float x, float y, float z) {
  Matrix m = identityMatrix();
  // The translation fills the fourth column, so translation(1, 2, 3) sends (0, 0, 0, 1) to (1, 2,
  // 3, 1) through transform.
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

Matrix scaling(float x, float y, float z) {
  Matrix m = identityMatrix();
  m[0] = x;
  m[5] = y;
  m[10] = z;
  return m;
}

Matrix rotation(float degrees, float x, float y, float z) {
  Matrix m = identityMatrix();
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero axis has no direction, so the identity comes back instead of a division by zero.
  if (length == 0.0f) return m;
  x /= length;
  y /= length;
  z /= length;
  // With the axis now unit, the entries below are the standard axis-angle form. For example,
  // rotation(90, 0, 0, 1) gives s = 1 and c = 0, so m[0] = 0 and m[1] = s * z = 1, and the x axis
  // goes to the y axis.
  const float radians = degrees * static_cast<float>(M_PI / 180.0);
  const float s = std::sin(radians), c = std::cos(radians), t = 1.0f - c;
  m[0] = t * x * x + c;
  m[1] = t * x * y + s * z;
  m[2] = t * x * z - s * y;
  m[4] = t * x * y - s * z;
  m[5] = t * y * y + c;
  m[6] = t * y * z + s * x;
  m[8] = t * x * z + s * y;
  m[9] = t * y * z - s * x;
  m[10] = t * z * z + c;
  return m;
}

Matrix inverse(const Matrix& m) {
  Matrix inv;
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // This is m's first column dotted with the cofactors already in inv[0], inv[4], inv[8] and
  // inv[12], which expands the determinant without computing it again.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact zero counts as singular. A determinant that is merely tiny still divides.
  if (det == 0.0f) return identityMatrix();
  for (float& v : inv) v /= det;
  return inv;
}

// a, b, c are the first row of the 3 by 3 (m[0], m[4], m[8]), and so on by rows. Scale is not
// taken out: for scaling(2, 2, 2) the result is 0.5 times the identity, so normals come out at
// half length.
std::array<float, 9> normalMatrix(const Matrix& m) {
  // The inverse transpose of the upper 3 by 3: its cofactors over its determinant.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
  const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
  const float det = a * A + b * B + c * C;
  if (det == 0.0f) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Row r, column k of the inverse transpose is cofactor(r, k) / det; stored column by column.
  return {A / det, D / det, G / det, B / det, E / det, H / det, C / det, F / det, I / det};
}

std::array<float, 4> transform(const Matrix& m, const float v[4]) {
  std::array<float, 4> r{};
  // Each result entry is row `row` of m, at indices row, 4 + row, 8 + row and 12 + row, dotted
  // with v.
  for (int row = 0; row < 4; ++row) r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  return r;
}
