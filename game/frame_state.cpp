// The game's side of one frame (see frame_state.h).
#include "game/frame_state.h"

#include <algorithm>
#include <cassert>

#include "game/tick.h"
#include "game/world.h"

namespace {
FrameState* current = nullptr;

// The farthest any element reaches from its cell centre, at least a cell's own square in the
// build frame; later frames know all their models, and take at least the freezer's (0.9).
float buildReach() { return std::max(largestLoadedRadius(), 3.6f); }
float elementReach() { return std::max(largestLoadedRadius(), 0.9f); }

// A frame quicker than a tick interval fits between two ticks as it is; a slower one is worth
// recording, so that ticks can run while it is sent. Once recording, frames stay recorded until
// one is clearly quicker (four fifths of an interval), so that a frame near the interval does
// not switch back and forth, which unsettles the pacing's estimates.
bool worthRecording(const FrameContext& context) {
  const auto interval = std::chrono::milliseconds(kTickIntervalMs);
  return context.shortcuts.recordEveryFrame ||
         context.lastFrameTime >= (context.lastFrameRecorded ? interval * 4 / 5 : interval);
}
}  // namespace

FrameState::FrameState(bool building)
    : building_(building),
      eye_(camera),
      view_(building || !frameContext().shortcuts.cullCells ? FrameView::everything()
                                                            : FrameView::current(elementReach())),
      buildView_(FrameView::everything()) {
  FrameContext& context = frameContext();
  assert(!current && !context.drawing && "frames do not nest");
  current = this;
  context.drawing = true;
  context.building = building;
  // The build frame compiles the models' lists as it meets them, so it is drawn directly.
  if (context.shortcuts.recordedFrame && worthRecording(context) && !building && FrameRecording::available())
    recording_.emplace();
  if (!building) context.lastFrameRecorded = recording_.has_value();
}

FrameState::~FrameState() {
  run_.reset();
  recording_.reset();
  current = nullptr;
  FrameContext& context = frameContext();
  context.drawing = false;
  context.building = false;
  context.lastFrameTime = std::chrono::steady_clock::now() - began_;
}

void FrameState::send(void (*between)()) {
  run_.reset();
  if (recording_) recording_->play(between);
  recording_.reset();
}

bool FrameState::buildViewShows(int row, int col) {
  if (!building_ || !shortcuts().cullCells) return true;
  if (loadedModelCount() != buildViewModels_) {
    buildViewModels_ = loadedModelCount();
    buildView_ = FrameView::current(buildReach(), eye_);
  }
  return buildView_.shows(row, col);
}

FrameState* drawingFrame() { return current; }
