// The rules' sine and cosine (game/trig.h) against the C library's sinf and cosf, which the
// game used before and which the recordings were made with: on every heading a player can
// reach, and on a sample of all floats.
#include "game/trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "game/viewer.h"

namespace {

// The heading starts at 0 and each turn adds or takes one step in double, rounded to float;
// it is never wrapped. Rounding to nearest is symmetric, so the reachable headings are too;
// on the positive side they are these runs lo, lo + stride, ..., hi:
//  - full game, steps of 2.5: the multiples of 2.5 up to 8388607.5 (exact below 2^23); above,
//    every sum rounds to an even integer, 8388610 to 2^25 in steps of 2 either way, then every
//    float (steps of 4) to 2^26, where adding 2.5 no longer changes the angle. 48,653,927 in all.
//  - reduced build, steps of 1.5: the multiples of 1.5 to 8388607.5, then 8388609, then even
//    integers to 2^25, where adding 1.5 no longer changes the angle. But turning back from
//    8388610 gives 8388608 and then 8388606.5, off the multiples of 1.5, and the mirror image
//    from the negative side: every multiple of 0.5 up to 2^23 is reached. 58,720,259 in all.
// TurningStaysAmongTheHeadings shows the runs closed under either turn; since they hold 0 they
// hold every reachable heading, so the sweep below covers them all.
struct Run {
  double lo, hi, stride;
};
struct Turning {
  const char* build;
  double step;
  std::vector<Run> runs;
};
const Turning kTurnings[] = {
    {"full game", 2.5, {{0, 8388607.5, 2.5}, {8388610, 33554430, 2}, {33554432, 67108864, 4}}},
    {"reduced build", 1.5, {{0, 8388608, 0.5}, {8388609, 8388609, 1}, {8388610, 33554432, 2}}},
};

bool reachable(const Turning& t, float heading) {
  const double a = std::fabs(heading);
  for (const Run& r : t.runs) {
    if (a < r.lo || a > r.hi) continue;
    const double k = (a - r.lo) / r.stride;
    return k == std::floor(k);
  }
  return false;
}

// An optimised build sweeps every heading: a few seconds. Debug builds (the sanitizer tree) and
// runs under valgrind, tens of times slower, take every 1009th and the 64 at either end of each
// run, where the rounding changes.
bool lightSweep() {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  return true;
#else
  const char* preload = std::getenv("LD_PRELOAD");  // valgrind preloads its vgpreload_*.so
  return preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
#endif
}

// Calls visit for each heading >= 0 of the runs (all, or those of a light sweep).
template <class Visit>
void forEachHeading(const Turning& t, Visit visit) {
  const bool light = lightSweep();
  for (const Run& r : t.runs) {
    const auto count = static_cast<std::int64_t>((r.hi - r.lo) / r.stride) + 1;
    for (std::int64_t k = 0; k < count; ++k) {
      if (light && k % 1009 != 0 && k >= 64 && k < count - 64) continue;
      visit(static_cast<float>(r.lo + static_cast<double>(k) * r.stride));
    }
  }
}

std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Bit for bit, so -0 is not 0; any NaN matches any other.
bool sameFloat(float a, float b) { return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b)); }

// Collects the radians where sineCosine differs from the C library; reports the first few.
struct Disagreements {
  std::int64_t checked = 0, count = 0;
  std::vector<float> first;
  void check(float value) {
    ++checked;
    // Through a volatile: GCC folds sinf of a constant to its own, correctly rounded, result,
    // which is not always the library's.
    volatile float opaque = value;
    const float radians = opaque;
    const SineCosine sc = sineCosine(radians);
    if (sameFloat(sc.sine, std::sin(radians)) && sameFloat(sc.cosine, std::cos(radians))) return;
    if (++count <= 5) first.push_back(radians);
  }
};
std::ostream& operator<<(std::ostream& out, const Disagreements& d) {
  out << d.count << " of " << d.checked << " differ";
  for (float x : d.first) {
    out << "\n  at " << std::hexfloat << x << ": sin " << sineCosine(x).sine << " against " << std::sin(x) << ", cos "
        << sineCosine(x).cosine << " against " << std::cos(x) << std::defaultfloat;
  }
  return out;
}

TEST(ReachableHeadings, TurningStaysAmongTheHeadings) {
  for (const Turning& t : kTurnings) {
    SCOPED_TRACE(t.build);
    std::int64_t escapes = 0;
    float firstFrom = 0, firstTo = 0;
    forEachHeading(t, [&](float heading) {
      for (double turn : {t.step, -t.step}) {
        const float next = static_cast<float>(heading + turn);
        if (reachable(t, next)) continue;
        if (escapes++ == 0) firstFrom = heading, firstTo = next;
      }
    });
    EXPECT_EQ(escapes, 0) << "first: " << firstFrom << " turns to " << firstTo;
  }
}

// The headings named in the report of the browser build's disagreement: 72.5 (29 turns) is the
// first where its C library rounds otherwise; 390 (156 turns) sent a recording another way.
TEST(ReachableHeadings, TheNamedHeadingsAreReachedAsCounted) {
  struct Case {
    int leftTurns;
    float angle;
  } const cases[] = {{29, 72.5f}, {156, 390.0f}, {-156, -390.0f}};
  for (const Case& c : cases) {
    viewer v;
    v.initialize(1, 1);
    for (int i = 0; i < std::abs(c.leftTurns); ++i) c.leftTurns > 0 ? v.turnLeft() : v.turnRight();
    EXPECT_EQ(v.getAngle(), c.angle);
    EXPECT_TRUE(reachable(kTurnings[0], v.getAngle()));
    Disagreements d;
    d.check(radiansOf(v.getAngle()));
    EXPECT_EQ(d.count, 0) << d;
  }
}

TEST(HeadingTrig, EqualsTheCLibraryOnEveryReachableHeading) {
  for (const Turning& t : kTurnings) {
    SCOPED_TRACE(t.build);
    Disagreements d;
    forEachHeading(t, [&](float heading) {
      d.check(radiansOf(heading));
      d.check(radiansOf(-heading));
    });
    EXPECT_EQ(d.count, 0) << d;
  }
}

// Off the headings too: the bounds between the ways it reduces the angle, zeros, tiny, huge
// and non-finite arguments, and every 65521st float.
TEST(HeadingTrig, EqualsTheCLibraryOnOtherFloats) {
  const float inf = std::numeric_limits<float>::infinity();
  Disagreements d;
  for (float x : {0.0f, 0x1p-149f, 0x1p-126f, 0x1p-12f, 0.75f, 120.0f, 1.5707964f, 3.1415927f, 1e10f, 0x1p100f,
                  std::numeric_limits<float>::max(), inf, std::numeric_limits<float>::quiet_NaN()}) {
    for (float y : {x, std::nextafter(x, 0.0f), std::nextafter(x, inf)}) {
      d.check(y);
      d.check(-y);
    }
  }
  for (std::uint64_t bits = 0; bits <= 0xffffffff; bits += 65521) {
    float x;
    const auto b = static_cast<std::uint32_t>(bits);
    std::memcpy(&x, &b, sizeof x);
    d.check(x);
  }
  EXPECT_EQ(d.count, 0) << d;
}

}  // namespace
