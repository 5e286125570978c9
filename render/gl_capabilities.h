#pragma once
// What the frame's machinery asks of the GL beneath it. Each GL the game links answers for
// itself: the system's (render/system_gl_capabilities.cpp), the windowless checker's GL that
// draws nothing (demo/null_gl.cpp) and the browser's GL 1.x layer (gl1/capabilities.cpp).

// Whether a display list can hold every call a frame makes, state changes included, so that a
// whole frame can be recorded and sent later.
bool displayListsHoldFrames();
