#include "game/pacing.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <utility>

#include "game/main.h"

namespace {
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// freeglut's timers count whole milliseconds since glutInit on a clock of its own, and a tick
// fires at the first loop pass on or after the millisecond it was armed for. Where those
// milliseconds begin on our clock is learnt from readings of both: each reading of our clock
// taken after one of freeglut's count lies no earlier than the start of that millisecond, so
// the least (ours - freeglut's) is the start of freeglut's count.
Clock::time_point glutStart = Clock::time_point::max();

int readGlutClock(Clock::time_point& now) {
  const int glutNow = glutGet(GLUT_ELAPSED_TIME);
  now = Clock::now();
  glutStart = std::min(glutStart, now - Milliseconds(glutNow));
  return glutNow;
}

int tickDueMs = 0;  // freeglut's millisecond in which the armed tick fires
Clock::duration tickInterval{};
bool tickArmed = false;
bool justTicked = false;  // no idle pass yet since the tick
// How much sooner than the tick a wait ends, for the sleep's own lateness.
constexpr auto kWakeEarly = std::chrono::microseconds(100);

// The tick armed last, and the number its freeglut timer carries: a timer whose number is not
// the latest was run early by runTickIfDue and passes.
void (*armedTick)(int) = nullptr;
int armedNumber = 0;
bool inIdleFrame = false;

void timerFired(int number) {
  if (number != armedNumber) return;
  tickArmed = false;
  armedTick(1);
}

Clock::time_point lastFrameStart;
std::array<Clock::duration, 5> recentFrames{};  // the last frames' durations, oldest overwritten
size_t nextSlot = 0;

Clock::duration usualFrame() {
  auto sorted = recentFrames;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  return sorted[sorted.size() / 2];
}
}  // namespace

void armTickTimer(void (*tick)(int), int ms) {
  armedTick = tick;
  glutTimerFunc(static_cast<unsigned>(ms), timerFired, ++armedNumber);
  Clock::time_point now;
  tickDueMs = readGlutClock(now) + ms;
  tickInterval = Milliseconds(ms);
  tickArmed = true;
  justTicked = true;
}

void idleFrame() {
  Clock::time_point start;
  readGlutClock(start);
  const bool afterTick = std::exchange(justTicked, false);
  if (tickArmed) {
    const auto tickDue = glutStart + Milliseconds(tickDueMs);
    const bool starved = start - lastFrameStart >= 3 * tickInterval;
    if (!(afterTick && starved) && start + usualFrame() > tickDue) {
      // Nothing to do until the tick: keys only raise requests for it, so they can wait too.
      std::this_thread::sleep_until(tickDue - kWakeEarly);
      return;
    }
  }
  inIdleFrame = true;
  display();
  inIdleFrame = false;
  lastFrameStart = start;
  recentFrames[nextSlot] = Clock::now() - start;
  nextSlot = (nextSlot + 1) % recentFrames.size();
}

void runTickIfDue() {
  if (!inIdleFrame || !tickArmed) return;
  Clock::time_point now;
  if (readGlutClock(now) < tickDueMs) return;
  tickArmed = false;
  ++armedNumber;  // freeglut's timer for this tick passes
  armedTick(1);
}
