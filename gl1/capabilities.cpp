// What the game's frame machinery asks of the layer (render/gl_capabilities.h).
#include "render/gl_capabilities.h"

// The layer's lists keep geometry and the current attributes only (display_lists.h), and the
// page runs its due ticks before each frame anyway, so frames are drawn directly.
bool displayListsHoldFrames() { return false; }
