#pragma once
// The state of the frame being drawn, in one place: whether a frame is being drawn and whether
// it builds what it draws, the shortcuts it takes, the draw run open in it and its recording.
// The game's frame (game/frame_state.h) fills it as it begins and empties it as it ends; the
// models and the rest of render/ read it. Between frames it holds the shortcuts the next frame
// will take and what recording has learnt from the frames before.
#include <chrono>
#include <vector>

#include "render/frame_shortcuts.h"

class DrawRun;
class FrameRecording;

struct FrameContext {
  using Clock = std::chrono::steady_clock;

  bool drawing = false;   // between the start and the end of a frame
  bool building = false;  // the frame makes what it draws as it goes (the first one): drawn directly
  // The frame's shortcuts; between frames, those the next one takes (setFrameShortcuts).
  FrameShortcuts shortcuts;
  DrawRun* run = nullptr;               // the draw run open now (render/draw_run.h)
  FrameRecording* recording = nullptr;  // the frame's recording, while it is recorded

  // Kept from frame to frame.
  Clock::duration lastFrameTime{};  // the last frame, from its start to its end
  bool lastFrameRecorded = false;
  struct Lists {
    std::vector<unsigned> names;    // the display lists frames record into, made on first use
    int elementsPerList = 12;       // learnt from what the last frame's lists took an element
    Clock::duration sendingTime{};  // spent sending frames since FrameRecording::takeSendingTime
  } lists;
};

// The one frame context of the program.
FrameContext& frameContext();

// The shortcuts the frames from the next one on take (tests, benchmarks); between frames only.
void setFrameShortcuts(FrameShortcuts shortcuts);
