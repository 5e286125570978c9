#include "game/trig.h"

#include <cstdint>
#include <cstring>
#include <limits>

// The game's recordings were made with glibc's sinf and cosf (2.28 and later), and the C library
// of the browser build rounds differently on about 2 % of the player's headings. So this file
// computes glibc's results itself, by the same method and with the same constants: reduction
// by pi/2 to [-pi/4, pi/4], even and odd polynomials in double, one rounding to float at the
// end. tests/trig_test.cpp holds it to glibc on every heading a player can reach.
//
// Everything here is integer arithmetic or single IEEE double operations, which round the same
// everywhere; only a multiply fused into an add would change the doubles (by up to 2^18 ulps
// near multiples of pi/2), which is why the project builds with -ffp-contract=off.

namespace {

std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Exponent and the top three fraction bits, without the sign: the ranges below are told apart
// by this, so 0.75, 120 and 2^-12 are their exact bounds.
std::uint32_t magnitudeClass(float f) { return (bitsOf(f) >> 20) & 0x7ff; }

// On [-pi/4, pi/4]: cos x ~ c0 + c1 x^2 + c2 x^4 + c3 x^6 + c4 x^8, and
// sin x ~ x + s1 x^3 + s2 x^5 + s3 x^7. The second set gives -cos x instead.
struct Polynomials {
  double c0, c1, c2, c3, c4, s1, s2, s3;
};
constexpr Polynomials kPolynomials[2] = {
    {0x1p0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {-0x1p0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13}};

constexpr double kHalfPi = 0x1.921fb54442d18p0;

// The sine polynomial at x when the quadrant is even, the cosine one when it is odd; x2 is x^2.
// The order of the operations is part of the result.
float evaluate(double x, double x2, const Polynomials& p, int quadrant) {
  if ((quadrant & 1) == 0) {
    const double x3 = x * x2;
    const double s1 = p.s2 + x2 * p.s3;
    const double x7 = x3 * x2;
    const double s = x + x3 * p.s1;
    return static_cast<float>(s + x7 * s1);
  }
  const double x4 = x2 * x2;
  const double c2 = p.c3 + x2 * p.c4;
  const double c1 = p.c0 + x2 * p.c1;
  const double x6 = x4 * x2;
  const double c = c1 + x4 * p.c2;
  return static_cast<float>(c + x6 * c2);
}

// 2/pi in binary: its first 192 bits after the point.
constexpr std::uint32_t kTwoOverPi[6] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041};

// The 32 bits of 2/pi that end at bit `end` after the point: floor(2/pi * 2^end) mod 2^32.
std::uint32_t twoOverPiBitsTo(int end) {
  const int word = end / 32, shift = end % 32;
  const std::uint64_t high = word >= 1 ? kTwoOverPi[word - 1] : 0;
  const std::uint64_t low = word < 6 ? kTwoOverPi[word] : 0;
  return static_cast<std::uint32_t>(((high << 32) | low) >> (32 - shift));
}

// |x| >= 120, given by its bits, reduced by pi/2 in integers: |x| * 2/pi modulo 4 as a
// fixed-point number with 62 fraction bits, from 96 bits of 2/pi. Returns the remainder in
// [-pi/4, pi/4] and sets the quadrant.
double reduceLarge(std::uint32_t bits, int& quadrant) {
  const std::uint32_t exponent = (bits >> 23) & 0xff;
  // The significand shifted by the exponent's low three bits weighs 2^(8 * window - 22); its
  // product with 2/pi is wanted from 2^-62 up to 2^1.
  const int window = static_cast<int>((exponent >> 3) & 15);
  const std::uint32_t significand = ((bits & 0x7fffff) | 0x800000) << (exponent & 7);
  const std::uint64_t top = static_cast<std::uint32_t>(significand * twoOverPiBitsTo(8 * window + 8));
  const std::uint64_t middle = std::uint64_t{significand} * twoOverPiBitsTo(8 * window + 40);
  const std::uint64_t bottom = std::uint64_t{significand} * twoOverPiBitsTo(8 * window + 72);
  std::uint64_t fraction = ((top << 32) | (bottom >> 32)) + middle;
  const std::uint64_t n = (fraction + (std::uint64_t{1} << 61)) >> 62;
  fraction -= n << 62;
  quadrant = static_cast<int>(n);
  return static_cast<double>(static_cast<std::int64_t>(fraction)) * (kHalfPi * 0x1p-62);
}

}  // namespace

SineCosine sineCosine(float radians) {
  const std::uint32_t magnitude = magnitudeClass(radians);
  double x = radians;
  if (magnitude < magnitudeClass(0.75f)) {
    if (magnitude < magnitudeClass(0x1p-12f)) return {radians, 1.0f};
    const double x2 = x * x;
    return {evaluate(x, x2, kPolynomials[0], 0), evaluate(x, x2, kPolynomials[0], 1)};
  }
  if (magnitude >= magnitudeClass(std::numeric_limits<float>::infinity()))
    return {radians - radians, radians - radians};
  // The quadrant n; which way the sine's sign turns goes by q, which for large negative
  // angles counts the sign in.
  int n = 0, q = 0;
  if (magnitude < magnitudeClass(120.0f)) {
    // 2/pi scaled by 2^24 puts the quadrant in bits 24 up; adding half and shifting rounds it
    // to nearest for negative angles too.
    n = (static_cast<std::int32_t>(x * 0x1.45f306dc9c883p+23) + 0x800000) >> 24;
    x = x - n * kHalfPi;
    q = n;
  } else {
    const std::uint32_t bits = bitsOf(radians);
    x = reduceLarge(bits, n);
    q = n + static_cast<int>(bits >> 31);
  }
  const double sign = (q & 3) == 1 || (q & 3) == 2 ? -1.0 : 1.0;
  const Polynomials& p = kPolynomials[(q >> 1) & 1];
  const double r = x * sign, r2 = x * x;
  return {evaluate(r, r2, p, n), evaluate(r, r2, p, n ^ 1)};
}
