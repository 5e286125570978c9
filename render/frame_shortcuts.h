#pragma once
// What a frame may do to draw less without changing a pixel. All on by default; all off, a frame
// visits every cell in row order and draws each element face by face (the straightforward frame
// that the equivalence tests and benchmarks compare with). The frame context holds them
// (render/frame_context.h).

struct FrameShortcuts {
  bool cullCells = true;       // leave out the cells the view cannot show
  bool compiledFaces = true;   // send each model from its display list
  bool sharedRunState = true;  // runs of walls and of floor tiles bind their texture and set their material once
  bool compiledSolids = true;  // send GLUT's solids (the freezers' dome and ring) from display lists
  // Record the frame into display lists and send it once whole, so that the game loop can run a
  // due tick while it is sent (render/frame_recording.h). Recording costs a little, so a frame is
  // recorded only after one that took longer than a tick interval, unless recordEveryFrame.
  bool recordedFrame = true;
  // Record every frame, however quick the one before (tests).
  bool recordEveryFrame = false;
};
inline constexpr FrameShortcuts kNoFrameShortcuts{.cullCells = false,
                                                  .compiledFaces = false,
                                                  .sharedRunState = false,
                                                  .compiledSolids = false,
                                                  .recordedFrame = false,
                                                  .recordEveryFrame = false};
