#include "media/cue_decoder.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {
// How long the end of the process waits for the thread to come back from a cancelled file.
constexpr std::chrono::seconds kStopWait{2};
}  // namespace

// Shared by the owner and the thread, so that a thread still running when its owner goes
// touches nothing that has gone. The mutex is never held while a file is read.
struct CueDecoder::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> waiting;
  std::vector<DecodedCue> decoded;
  bool started = false;
  bool working = false;
  bool held = false;
  bool stopping = false;
  bool ended = false;
  std::atomic<bool> cancel{false};

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stopping || (!held && !waiting.empty()); });
      if (stopping) break;
      DecodedCue cue;
      cue.fileName = std::move(waiting.front());
      waiting.pop_front();
      working = true;
      lock.unlock();
      cue.ok = decodeSoundFile(cue.fileName.c_str(), cue.sound, &cancel);
      lock.lock();
      working = false;
      if (!stopping) decoded.push_back(std::move(cue));
      changed.notify_all();
    }
    ended = true;
    changed.notify_all();
  }
};

CueDecoder::CueDecoder() : shared_(std::make_shared<Shared>()) {}

CueDecoder::~CueDecoder() {
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->cancel = true;
  shared_->waiting.clear();
  shared_->changed.notify_all();
  if (shared_->started) shared_->changed.wait_for(lock, kStopWait, [this] { return shared_->ended; });
}

void CueDecoder::request(const std::string& fileName) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->stopping) return;
  if (!shared_->started) {
    try {
      // Detached: the thread keeps the shared state alive for as long as it runs.
      std::thread([shared = shared_] {
        // Named, so that a tool (or a test) watching the process can tell it from the game's.
        pthread_setname_np(pthread_self(), "vellomar-cues");
        shared->run();
      }).detach();
    } catch (const std::system_error&) {
      return;  // no thread: the file is never decoded and its cues stay silent
    }
    shared_->started = true;
  }
  shared_->waiting.push_back(fileName);
  shared_->changed.notify_all();
}

std::vector<DecodedCue> CueDecoder::takeDecoded() {
  std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->decoded, {});
}

bool CueDecoder::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(shared_->mutex);
  return shared_->changed.wait_for(lock, limit, [this] { return shared_->waiting.empty() && !shared_->working; });
}

void CueDecoder::hold(bool held) {
  std::lock_guard lock(shared_->mutex);
  shared_->held = held;
  shared_->changed.notify_all();
}
