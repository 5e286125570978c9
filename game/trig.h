#pragma once
// Single-precision sine and cosine that give the same bits on every compiler, CPU and in
// WebAssembly (trig.cpp): the rules turn the player with them, and a recording made on one
// build must replay on every other. They equal glibc's sinf and cosf on every heading a player
// can reach: tests/trig_test.cpp sweeps all of them, out to 2^26 degrees either way in the full
// game and 2^25 in the reduced build, where one more turn no longer changes the angle.
struct SineCosine {
  float sine, cosine;
};
SineCosine sineCosine(float radians);
