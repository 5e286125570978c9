#include "game/pacing.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <utility>

#include "game/scene.h"
#include "render/frame_recording.h"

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
// The last frames: how long each took, and how long it held the ticks back (all of it but the
// time it was sent in); oldest overwritten.
using Recent = std::array<Clock::duration, 5>;
Recent recentFrames{}, recentHolds{};
size_t nextSlot = 0;

Clock::duration usual(Recent recent) {
  std::nth_element(recent.begin(), recent.begin() + recent.size() / 2, recent.end());
  return recent[recent.size() / 2];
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
    // A frame that fits between two ticks waits for the next one; a longer one runs ticks while it
    // is sent, so it only needs the part of it that holds them back to end in time.
    const auto frame = usual(recentFrames);
    const bool fits = start + frame <= tickDue;
    // The longest recent hold, not the usual one: a hold that overruns the tick delays it.
    const auto hold = *std::max_element(recentHolds.begin(), recentHolds.end());
    const bool holdFits = frame >= tickInterval && start + hold <= tickDue;
    if (!(afterTick && starved) && !fits && !holdFits) {
      // Nothing to do until the tick: keys only raise requests for it, so they can wait too.
      std::this_thread::sleep_until(tickDue - kWakeEarly);
      return;
    }
  }
  FrameRecording::takeSendingTime();  // (frames drawn elsewhere are not this loop's)
  inIdleFrame = true;
  display();
  inIdleFrame = false;
  lastFrameStart = start;
  const auto took = Clock::now() - start;
  recentFrames[nextSlot] = took;
  recentHolds[nextSlot] = std::max(Clock::duration{}, took - FrameRecording::takeSendingTime());
  nextSlot = (nextSlot + 1) % recentHolds.size();
}

void runTickIfDue() {
  if (!inIdleFrame || !tickArmed) return;
  Clock::time_point now;
  if (readGlutClock(now) < tickDueMs) return;
  tickArmed = false;
  ++armedNumber;  // freeglut's timer for this tick passes
  armedTick(1);
}
