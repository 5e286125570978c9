#include "calculate_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace calculate {
namespace {

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isHexDigit(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// One number as read: the first characters as they were typed (for messages), and a short
// text that converts exactly as the whole of it would. A number may run to millions of digits;
// neither part grows with it.
struct Token {
  std::string typed;    // at most kExcerpt characters
  std::string compact;  // empty exactly when nothing was taken
};

constexpr std::size_t kExcerpt = 20;
// Significant digits kept of a mantissa. Every float, and every point halfway between two
// floats, is written exactly in fewer (at most about 112 decimal or 8 hexadecimal digits), so
// the digits beyond matter only in whether one of them is not zero. Then a last 1 stands for
// them: it keeps the value on the same side of any such point, and the rounding the same.
constexpr std::size_t kDecimalDigits = 200;
constexpr std::size_t kHexDigits = 32;
// A written exponent is kept up to this, far beyond any count of digits a number can have
// (each digit moves the point by one), so that their sum is still exact.
constexpr long long kWrittenExponentLimit = 1000000000000000000;
// The exponent handed on is kept within this: beyond it every kept mantissa is 0 or infinite.
constexpr long long kExponentLimit = 1000000;

// Collects one number into tok, stopping at the first character that cannot continue it:
// sign, digits, point, exponent, hexadecimal form, "inf", "infinity", "nan", "nan(...)".
// Whether tok is a whole number is left to the conversion.
void scanNumber(std::istream& in, Token& tok) {
  auto peek = [&] { return in.peek(); };
  auto get = [&] {
    const char ch = static_cast<char>(in.get());
    if (tok.typed.size() < kExcerpt) tok.typed.push_back(ch);
    return ch;
  };
  std::string& out = tok.compact;
  auto takeWord = [&](const char* word) {
    for (const char* w = word; *w != '\0' && lower(peek()) == *w; ++w) out.push_back(get());
  };

  if (peek() == '+' || peek() == '-') out.push_back(get());
  const std::size_t signLength = out.size();
  int c = lower(peek());
  if (c == 'i') {
    takeWord("inf");
    if (out.size() >= signLength + 3 && lower(out.back()) == 'f') takeWord("inity");
    return;
  }
  if (c == 'n') {
    takeWord("nan");
    if (out.size() >= signLength + 3 && lower(out.back()) == 'n' && peek() == '(') {
      out.push_back(get());
      // The payload makes no difference to a value that is refused anyway; a few of its
      // characters stand for it.
      std::size_t payload = 0;
      while (peek() == '_' || isDigit(peek()) || (lower(peek()) >= 'a' && lower(peek()) <= 'z')) {
        const char ch = get();
        if (payload++ < 8) out.push_back(ch);
      }
      if (peek() == ')') out.push_back(get());
    }
    return;
  }

  bool hex = false, anyDigit = false;
  if (c == '0') {
    get();
    anyDigit = true;
    if (lower(peek()) == 'x') {
      get();
      hex = true;
      anyDigit = false;
    }
  }
  auto mantissaDigit = [&](int ch) { return hex ? isHexDigit(ch) : isDigit(ch); };
  const std::size_t keep = hex ? kHexDigits : kDecimalDigits;
  std::string digits;    // significant digits kept
  long long shift = 0;   // value = digits * base^shift (before the exponent)
  bool dropped = false;  // a digit that is not zero was left out
  auto addDigit = [&](char d, bool fraction) {
    anyDigit = true;
    if (digits.empty() && d == '0') {
      if (fraction) --shift;
    } else if (digits.size() < keep) {
      digits.push_back(d);
      if (fraction) --shift;
    } else {
      if (!fraction) ++shift;
      if (d != '0') dropped = true;
    }
  };
  while (mantissaDigit(peek())) addDigit(get(), false);
  const bool point = peek() == '.';
  if (point) {
    get();
    while (mantissaDigit(peek())) addDigit(get(), true);
  }
  bool marker = false, exponentDigits = false, negativeExponent = false;
  long long exponent = 0;
  if (lower(peek()) == (hex ? 'p' : 'e')) {
    get();
    marker = true;
    if (peek() == '+' || peek() == '-') negativeExponent = get() == '-';
    while (isDigit(peek())) {
      exponentDigits = true;
      const int digit = get() - '0';
      exponent = exponent > (kWrittenExponentLimit - digit) / 10 ? kWrittenExponentLimit : exponent * 10 + digit;
    }
  }

  const std::string prefix = hex ? "0x" : "";
  const char exponentLetter = hex ? 'p' : 'e';
  if (!anyDigit || (marker && !exponentDigits)) {
    // Not a number as a whole: a text of the same shape, which fails the same way.
    out += prefix + (anyDigit ? "1" : "") + (point ? "." : "");
    if (marker) out.push_back(exponentLetter);
    return;
  }
  if (digits.empty()) {
    out += prefix + "0";
    return;
  }
  if (dropped) {
    digits.push_back('1');
    --shift;
  }
  // 0.digits times base^(shift + number of digits), then the written exponent.
  const long long bitsPerDigit = hex ? 4 : 1;
  long long total =
      (shift + static_cast<long long>(digits.size())) * bitsPerDigit + (negativeExponent ? -exponent : exponent);
  total = std::clamp(total, -kExponentLimit, kExponentLimit);
  out += prefix + "0." + digits + exponentLetter + std::to_string(total);
}

// A short, printable excerpt of the text that failed to read.
std::string excerpt(std::istream& in, std::string tok) {
  while (tok.size() < kExcerpt && in.peek() != std::char_traits<char>::eof() && !isSpace(in.peek()))
    tok.push_back(static_cast<char>(in.get()));
  for (char& ch : tok)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
  return tok;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string format(const char* label, Vec3 v) {
  const double x = v.x, y = v.y, z = v.z;
  const int n = std::snprintf(nullptr, 0, "%s %f %f %f\n", label, x, y, z);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%s %f %f %f\n", label, x, y, z);
  s.pop_back();
  return s;
}

}  // namespace

std::optional<float> readFloat(std::istream& in, std::string* bad) {
  while (isSpace(in.peek())) in.get();
  Token tok;
  scanNumber(in, tok);
  if (!tok.compact.empty()) {
    char* end = nullptr;
    const float value = std::strtof(tok.compact.c_str(), &end);
    if (end == tok.compact.c_str() + tok.compact.size()) return value;
  }
  if (bad)
    *bad = (tok.compact.empty() && in.peek() == std::char_traits<char>::eof()) ? std::string() : excerpt(in, tok.typed);
  return std::nullopt;
}

Edges edgeVectors(Vec3 v1, Vec3 v2, Vec3 v3) {
  return {{v1.x - v2.x, v1.y - v2.y, v1.z - v2.z}, {v2.x - v3.x, v2.y - v3.y, v2.z - v3.z}};
}

Vec3 crossProduct(Vec3 b1, Vec3 b2) {
  Vec3 n;
  n.x = b1.y * b2.z - b1.z * b2.y;
  n.y = -(b1.x * b2.z - b1.z * b2.x);
  n.z = b1.x * b2.y - b1.y * b2.x;
  return n;
}

float length(Vec3 n) {
  const float sum = n.z * n.z + (n.x * n.x + n.y * n.y);
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

Vec3 divide(Vec3 n, float d) { return {n.x / d, n.y / d, n.z / d}; }

int runCalculate(std::istream& in, std::ostream& out, std::ostream& err) {
  static const char* const prompts[3] = {
      "Enter the coordinates for Vertex 1\n",
      "\nEnter the coordinates for Vertex 2\n",
      "\nEnter the coordinates for Vertex 3\n",
  };

  Vec3 v[3];
  for (int i = 0; i < 3; ++i) {
    out << prompts[i] << std::flush;
    float* coords[3] = {&v[i].x, &v[i].y, &v[i].z};
    for (float* coord : coords) {
      std::string bad;
      const std::optional<float> value = readFloat(in, &bad);
      if (!value) {
        err << "calculate: vertex " << i + 1 << ": expected three numbers, ";
        if (bad.empty())
          err << "but the input ended\n";
        else
          err << "found \"" << bad << "\"\n";
        return 1;
      }
      if (!std::isfinite(*value)) {
        err << "calculate: vertex " << i + 1
            << ": a coordinate is infinite or not a number, or too large for single precision\n";
        return 1;
      }
      *coord = *value;
    }
  }

  const Edges e = edgeVectors(v[0], v[1], v[2]);
  out << format("b1 is ", e.b1) << format("b2 is ", e.b2) << std::flush;
  if (!finite(e.b1) || !finite(e.b2)) {
    err << "calculate: the vertices are too far apart for single precision; the triangle has no normal\n";
    return 1;
  }

  const Vec3 n = crossProduct(e.b1, e.b2);
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) {
    err << "calculate: the three vertices lie on one line; the triangle has no normal\n";
    return 1;
  }
  // Products past the float range, or so small that their squares vanish,
  // leave no usable length even though the triangle has an area.
  const float len = length(n);
  if (!finite(n) || !std::isfinite(len) || len == 0.0f) {
    err << "calculate: the triangle is too large or too small for its normal to be computed in single precision\n";
    return 1;
  }
  // Squares of components near the bottom of the float range lose digits or vanish from the
  // sum, so a tiny normal can come out visibly longer or shorter than one: no usable normal.
  const Vec3 unit = divide(n, len);
  const double unitLength = std::sqrt(static_cast<double>(unit.x) * unit.x + static_cast<double>(unit.y) * unit.y +
                                      static_cast<double>(unit.z) * unit.z);
  if (std::fabs(unitLength - 1.0) > 1e-3) {
    err << "calculate: the triangle is too large or too small for its normal to be computed in single precision\n";
    return 1;
  }
  out << format("Normals are", unit) << std::flush;
  return 0;
}

}  // namespace calculate
