// The state of one frame (see frame_state.h), and the switches of the frame shortcuts.
#include "game/frame_state.h"

#include <algorithm>
#include <cassert>

#include "game/main.h"

namespace {
FrameShortcuts switchedOn;  // as setFrameShortcuts left them
FrameState* current = nullptr;

// The farthest any element reaches from its cell centre, at least a cell's own square in the
// build frame; later frames know all their models, and take at least the freezer's (0.9).
float buildReach() { return std::max(largestLoadedRadius(), 3.6f); }
float elementReach() { return std::max(largestLoadedRadius(), 0.9f); }

// How long the last frame took, from its start to the end of display, and whether it was recorded.
std::chrono::steady_clock::duration lastFrameTime{};
bool lastFrameRecorded = false;

// A frame quicker than a tick interval fits between two ticks as it is; a slower one is worth
// recording, so that ticks can run while it is sent. Once recording, frames stay recorded until
// one is clearly quicker (four fifths of an interval), so that a frame near the interval does
// not switch back and forth, which unsettles the pacing's estimates.
bool worthRecording(const FrameShortcuts& shortcuts) {
  const auto interval = std::chrono::milliseconds(kTickIntervalMs);
  return shortcuts.recordEveryFrame || lastFrameTime >= (lastFrameRecorded ? interval * 4 / 5 : interval);
}
}  // namespace

void setFrameShortcuts(FrameShortcuts on) { switchedOn = on; }

const FrameShortcuts& frameShortcuts() { return current ? current->shortcuts() : switchedOn; }

FrameState::FrameState(bool building)
    : building_(building),
      shortcuts_(switchedOn),
      eye_(camera),
      view_(building || !switchedOn.cullCells ? FrameView::everything() : FrameView::current(elementReach())),
      buildView_(FrameView::everything()) {
  assert(!current && "frames do not nest");
  current = this;
  // The build frame compiles the models' lists as it meets them, and the merged alternative
  // sends arrays of its own; both are drawn directly.
  if (shortcuts_.recordedFrame && worthRecording(shortcuts_) && !building && !shortcuts_.mergedElements &&
      FrameRecording::available())
    recording_.emplace();
  if (!building) lastFrameRecorded = recording_.has_value();
}

FrameState::~FrameState() {
  run_.reset();
  recording_.reset();
  current = nullptr;
  lastFrameTime = std::chrono::steady_clock::now() - began_;
}

void FrameState::send(void (*between)()) {
  run_.reset();
  if (recording_) recording_->play(between);
  recording_.reset();
}

bool FrameState::buildViewShows(int row, int col) {
  if (!building_ || !shortcuts_.cullCells) return true;
  if (loadedModelCount() != buildViewModels_) {
    buildViewModels_ = loadedModelCount();
    buildView_ = FrameView::current(buildReach(), eye_);
  }
  return buildView_.shows(row, col);
}

FrameState* drawingFrame() { return current; }
