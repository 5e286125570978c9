/*
 * Runs the game's ticks while writing the recording: digest 0 just before the first tick, then one
 * every kDigestInterval ticks, with a flush at each digest or after a second without one.
 */
#include "demo/recorder.h"

#include "demo/replay.h"
#include "game/main.h"

bool Recorder::open(const std::string& path, const RecordingHeader& header) {
  lastFlush_ = std::chrono::steady_clock::now();
  return writer_.open(path, header);
}

void Recorder::key(unsigned char key) {
  if (!ended_) writer_.key(ticks_, key);
}

void Recorder::runTick() {
  if (!worldBuilt_) {
    worldBuilt_ = true;
    writer_.digest(0, gameStateDigest());
  }
  ::runTick();
  ++ticks_;
  const bool digestDue = ticks_ % kDigestInterval == 0;
  // After end(), ticks still run but write no digest.
  if (digestDue && !ended_) writer_.digest(ticks_, gameStateDigest());
  const auto now = std::chrono::steady_clock::now();
  if (digestDue || now - lastFlush_ >= std::chrono::seconds(1)) {
    writer_.flush();
    lastFlush_ = now;
  }
}

void Recorder::end() {
  // A second call writes nothing.
  if (ended_) return;
  ended_ = true;
  if (worldBuilt_) writer_.digest(ticks_, gameStateDigest());
  writer_.end(ticks_);
}
