#include "render/frame_recording.h"

#define GL_GLEXT_PROTOTYPES 1  // glFenceSync and glClientWaitSync, where GL has them
#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstddef>
#include <utility>

#include "render/frame_context.h"
#include "render/gl_capabilities.h"

namespace {
using Clock = std::chrono::steady_clock;

// How many elements a list holds before it may end: as many as GL takes about kListTime to
// carry out, from what the last frame's lists took an element. Shorter lists let a due tick run
// sooner after it falls due; each list costs a little to compile and to call.
constexpr auto kListTime = std::chrono::microseconds(250);
constexpr int kMostElementsPerList = 64;
// List names are kept from frame to frame. A frame that needs more lists sends those it has and
// records on into the same names, so the lists held stay few whatever the frame draws.
constexpr size_t kMostLists = 512;
// A frame that takes long to send goes to the rasterisers in parts, so that they fill one part
// while the next is sent (a software renderer starts filling only when the drawing is flushed).
// Each part costs a load and a store of the whole window, so quick frames go in one.
constexpr auto kFlushEvery = std::chrono::milliseconds(3);

FrameContext::Lists& kept() { return frameContext().lists; }

// The name of the n-th list of a frame, made on first use; 0 when GL has none to give.
unsigned nameFor(size_t n) {
  std::vector<unsigned>& names = kept().names;
  while (names.size() <= n) {
    const unsigned name = glGenLists(1);  // carried out at once, even while a list is compiled
    if (name == 0) return 0;
    names.push_back(name);
  }
  return names[n];
}
}  // namespace

FrameRecording::FrameRecording() {
  assert(!frameContext().recording && "recordings do not nest");
  frameContext().recording = this;
  open();
}

FrameRecording::~FrameRecording() {
  if (frameContext().recording == this) play(nullptr);
}

bool FrameRecording::available() { return displayListsHoldFrames(); }

bool FrameRecording::recording() {
  const FrameRecording* current = frameContext().recording;
  return current && current->open_;
}

void FrameRecording::open() {
  if (recorded_.size() == kMostLists) sendRecorded(nullptr);
  const unsigned name = nameFor(recorded_.size());
  if (name == 0) {
    // No list to be had: what is recorded goes out now, and the rest of the frame is drawn
    // directly after it, in the same order.
    sendRecorded(nullptr);
    return;
  }
  glNewList(name, GL_COMPILE);
  recorded_.push_back(name);
  open_ = true;
  sinceBreak_ = 0;
}

void FrameRecording::close() {
  if (!open_) return;
  glEndList();
  open_ = false;
}

void FrameRecording::mayBreak() {
  ++elements_;
  if (!open_ || ++sinceBreak_ < kept().elementsPerList) return;
  close();
  open();
}

void FrameRecording::sendRecorded(void (*between)()) {
  close();
  auto flushed = Clock::now();
  for (size_t i = 0; i < recorded_.size(); ++i) {
    const auto start = Clock::now();
    glCallList(recorded_[i]);
    const auto now = Clock::now();
    callTime_ += now - start;
    if (now - flushed >= kFlushEvery) {
      glFlush();
      flushed = now;
    }
    if (between && i + 1 < recorded_.size()) between();
  }
  recorded_.clear();
}

namespace {
// Waits until GL has carried out every call sent, calling `between` now and then meanwhile.
void finishWhile(void (*between)()) {
#ifdef GL_SYNC_GPU_COMMANDS_COMPLETE
  constexpr GLuint64 kWaitSliceNs = 250'000;  // how often it looks whether a tick is due
  GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (!done) return;  // no fences here: the swap waits instead
  GLbitfield flush = GL_SYNC_FLUSH_COMMANDS_BIT;
  while (glClientWaitSync(done, flush, kWaitSliceNs) == GL_TIMEOUT_EXPIRED) {
    flush = 0;
    between();
  }
  glDeleteSync(done);
#else
  (void)between;
#endif
}
}  // namespace

void FrameRecording::play(void (*between)()) {
  assert(frameContext().recording == this);
  const auto start = Clock::now();
  sendRecorded(between);
  frameContext().recording = nullptr;
  if (between) finishWhile(between);
  kept().sendingTime += Clock::now() - start;
  if (elements_ > 0 && callTime_.count() > 0) {
    const double perElement = std::chrono::duration<double>(callTime_).count() / elements_;
    const double fits = std::chrono::duration<double>(kListTime).count() / perElement;
    kept().elementsPerList = fits >= kMostElementsPerList ? kMostElementsPerList : std::max(1, static_cast<int>(fits));
  }
}

std::chrono::steady_clock::duration FrameRecording::takeSendingTime() { return std::exchange(kept().sendingTime, {}); }

ListCompileBreak::ListCompileBreak() : paused_(FrameRecording::recording() ? frameContext().recording : nullptr) {
  if (paused_) paused_->close();
}

ListCompileBreak::~ListCompileBreak() {
  if (paused_) paused_->open();
}
