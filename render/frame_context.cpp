/*
 * One frame context for the program, and the guard that shortcuts change only between frames.
 */
#include "render/frame_context.h"

#include <cassert>

FrameContext& frameContext() {
  static FrameContext context;
  return context;
}

void setFrameShortcuts(FrameShortcuts shortcuts) {
  assert(!frameContext().drawing && "a frame keeps the shortcuts it began with");
  frameContext().shortcuts = shortcuts;
}
