#pragma once
// Frame pacing. freeglut runs a due timer only between two passes of its main loop, and the
// idle callback draws a whole frame in one pass, so a frame would hold back a tick that falls
// due while it is drawn. A recorded frame (render/frame_recording.h) has read all it shows
// before it is sent, so the idle callback's frames run the armed tick while they are sent, once
// it falls due: a frame holds ticks back only while it is recorded and after it is sent (all of
// it, where it is drawn directly). The idle callback therefore begins a frame only when a frame
// of the usual length (the median of the last few) will end before the next tick is due, or,
// where frames are longer than a tick interval, when the part of one that holds ticks back will.
// Frames too slow for that are still drawn, right after a tick, when none has begun for
// three tick intervals (so some 60 a second). Every frame it draws is drawn in full.

// The idle callback (registered by startGame): display(), unless the frame would hold back the
// next tick.
void idleFrame();

// Arms `tick` to be called (with 1) `ms` milliseconds from now by freeglut's timer, or sooner by
// runTickIfDue; every tick arms the next.
void armTickTimer(void (*tick)(int), int ms);

// In a frame of the idle callback: runs the armed tick if it is due, as freeglut would at the
// next pass of its loop, and lets freeglut's timer for it pass. Elsewhere, nothing.
void runTickIfDue();
