#pragma once
// The game's side of one frame: what it can show, and the view the first frame decides with
// while it builds the element lists. display (scene.cpp) makes one at its start and it ends with
// display; it fills the frame context (render/frame_context.h) as it begins, opens the frame's
// draw runs and recording there, and empties it as it ends. The per-cell draw functions reach it
// through drawingFrame().
#include <chrono>
#include <optional>

#include "game/viewer.h"
#include "game/visibility.h"
#include "render/draw_run.h"
#include "render/frame_context.h"
#include "render/frame_recording.h"

class FrameState {
 public:
  // `building`: the first frame, which makes the element lists while it draws.
  explicit FrameState(bool building);
  ~FrameState();
  FrameState(const FrameState&) = delete;
  FrameState& operator=(const FrameState&) = delete;

  bool building() const { return building_; }
  // The shortcuts as they were when the frame began.
  const FrameShortcuts& shortcuts() const { return frameContext().shortcuts; }
  // The cells this frame visits and draws; the build frame visits every cell.
  const FrameView& view() const { return view_; }

  // In the build frame, whether the element just made for cell (row, col) is drawn or only
  // placed. The view deciding it is made again whenever a model has been loaded since, as the new
  // model may reach farther from its cell or stop walls from hiding what is behind them; taking
  // the element makes sure it was made (and its model loaded) before it is asked about.
  template <class Element>
  bool drawsNew(const Element&, int row, int col) {
    return buildViewShows(row, col);
  }

  // Opens the frame's draw run (see DrawRun) with `texture` bound, or 0; ends the one open.
  void beginRun(unsigned texture) { run_.emplace(texture); }
  void endRun() { run_.reset(); }
  bool inRun() const { return run_.has_value(); }

  // After each cell drawn: where a recorded frame may close one list and open the next.
  void cellDrawn() {
    if (recording_) recording_->mayBreak();
  }
  // Sends what the frame recorded (nothing, if it drew directly), calling `between` between two
  // of its lists; the last call of the frame before the buffers are swapped.
  void send(void (*between)());

 private:
  bool buildViewShows(int row, int col);

  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();  // first: frames are timed
  bool building_;
  viewer eye_;  // the camera as the frame began (the start cell moves it)
  FrameView view_;
  FrameView buildView_;
  int buildViewModels_ = -1;  // how many models were loaded when buildView_ was made
  std::optional<DrawRun> run_;
  std::optional<FrameRecording> recording_;  // while the frame is recorded
};

// The frame being drawn, or nullptr outside display (tests drawing single cells or elements).
FrameState* drawingFrame();
