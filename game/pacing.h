#pragma once
// Frame pacing. freeglut runs a due timer only between two passes of its main loop, and the
// idle callback draws a whole frame in one pass; a frame begun shortly before the next tick is
// due holds that tick back by the rest of the frame, so slow frames would slow the game. The
// idle callback therefore begins a frame only when a frame of the usual length (the median of
// the last few) will end before the next tick is due. Frames too slow for that are still drawn,
// right after a tick, when none has begun for three tick intervals (so some 60 a second). Every
// frame it draws is drawn in full.

// The idle callback (registered by startGame): display(), unless the frame would hold back the
// next tick.
void idleFrame();

// Called by update right after it has armed the next tick `ms` milliseconds ahead.
void noteTickArmed(int ms);
