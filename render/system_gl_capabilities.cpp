// The system's GL: its display lists hold any call that GL allows in a list.
#include "render/gl_capabilities.h"

bool displayListsHoldFrames() { return true; }
