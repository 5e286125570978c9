// The normal calculator: prompts for the three vertices of a triangle, reads
// them, and prints its two edge vectors and its unit face normal.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace calculate {

struct Vec3 {
  float x, y, z;
};

// Reads one decimal number the way the C "%f" conversion does: leading white
// space is skipped, then the longest prefix that can still grow into a number
// (sign, digits, point, exponent, hexadecimal form, "inf", "infinity", "nan",
// "nan(...)") is taken and must convert whole.  On failure the characters taken
// so far are consumed and *bad (when given) receives a short excerpt of the
// offending text, empty when the input had ended.
std::optional<float> readFloat(std::istream& in, std::string* bad = nullptr);

struct Edges {
  Vec3 b1, b2;
};

// b1 = v1 - v2, b2 = v2 - v3.
Edges edgeVectors(Vec3 v1, Vec3 v2, Vec3 v3);

// The unnormalised cross product b1 x b2, computed in float.
Vec3 crossProduct(Vec3 b1, Vec3 b2);

// The length of n: summed in float as z^2 + (x^2 + y^2), its square root taken
// in double and rounded back to float.
float length(Vec3 n);

// Each component divided by d, in float.
Vec3 divide(Vec3 n, float d);

// Runs one session: prompts on out, vertices from in, problems on err (one
// line each).  Returns the process exit status: 0 when the normal was printed,
// 1 when a vertex could not be read or the triangle has no usable normal.
int runCalculate(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace calculate
