#pragma once
// One frame of the maze: what it can show, whether it builds the element lists, and the draw run
// its walls or floor tiles share. drawMaze (scene.cpp) makes one at its start and it ends with
// drawMaze; the per-cell draw functions reach it through drawingFrame().
#include <optional>

#include "game/viewer.h"
#include "game/visibility.h"
#include "models/draw_run.h"

// What later frames may do to draw less without changing a pixel. All on by default; all off,
// a frame visits every cell in row order and draws each element face by face (the
// straightforward frame that the equivalence tests and benchmarks compare with).
struct FrameShortcuts {
  bool cullCells = true;       // leave out the cells the view cannot show
  bool compiledFaces = true;   // send each model from its display list
  bool sharedRunState = true;  // runs of walls and of floor tiles bind their texture and set their material once
};
inline constexpr FrameShortcuts kNoFrameShortcuts{false, false, false};
void setFrameShortcuts(FrameShortcuts shortcuts);

class FrameState {
 public:
  // `building`: the first frame, which makes the element lists while it draws.
  explicit FrameState(bool building);
  ~FrameState();
  FrameState(const FrameState&) = delete;
  FrameState& operator=(const FrameState&) = delete;

  bool building() const { return building_; }
  // The shortcuts as they were when the frame began.
  const FrameShortcuts& shortcuts() const { return shortcuts_; }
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

 private:
  bool buildViewShows(int row, int col);

  bool building_;
  FrameShortcuts shortcuts_;
  viewer eye_;  // the camera as the frame began (the start cell moves it)
  FrameView view_;
  FrameView buildView_;
  int buildViewModels_ = -1;  // how many models were loaded when buildView_ was made
  std::optional<DrawRun> run_;
};

// The frame being drawn, or nullptr outside drawMaze (tests drawing single cells): then
// everything is drawn.
FrameState* drawingFrame();
