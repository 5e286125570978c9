#pragma once
// 4 by 4 matrices stored column by column, as GL stores them, in single precision like the
// fixed-function pipelines they stand in for.
#include <array>

using Matrix = std::array<float, 16>;

Matrix identityMatrix();
Matrix multiply(const Matrix& a, const Matrix& b);  // a · b
Matrix translation(float x, float y, float z);
Matrix scaling(float x, float y, float z);
Matrix rotation(float degrees, float x, float y, float z);
// The inverse, or the identity when there is none.
Matrix inverse(const Matrix& m);
// The transposed inverse of the upper left 3 by 3, column by column (for normals).
std::array<float, 9> normalMatrix(const Matrix& m);
// m · (x, y, z, w).
std::array<float, 4> transform(const Matrix& m, const float v[4]);
