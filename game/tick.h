#pragma once
// The tick and the keys (tick.cpp).
void update(int value);
void keyboard(unsigned char key, int x, int y);
// The tick's work without re-arming the timer.
void runTick();
// Arms `tick` to run kTickIntervalMs after now, as every tick arms the next.
inline constexpr int kTickIntervalMs = 5;
// Game time: ticks at their pace (recordings count in ticks and show seconds).
inline constexpr long long kTicksPerSecond = 1000 / kTickIntervalMs;
void armTick(void (*tick)(int));
