#pragma once
// Decodes cue files on a thread of its own, one after the other in the order asked, so that
// the game's thread never opens or reads a sound file: it asks for a file and, at a later
// cue, takes what has been decoded. Used by the sound output only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "media/sound_file.h"

struct DecodedCue {
  std::string fileName;
  bool ok = false;  // false: the file cannot be played (decodeSoundFile said no)
  DecodedSound sound;
};

class CueDecoder {
 public:
  CueDecoder();
  // Cancels the decoding under way, drops the files still waiting, and lets the thread end.
  // Waits a moment for it, never for a file: a decoder that does not come back from its
  // cancelled read within that moment is left to the end of the process.
  ~CueDecoder();
  CueDecoder(const CueDecoder&) = delete;
  CueDecoder& operator=(const CueDecoder&) = delete;

  // Queues `fileName` for decoding; returns at once. The thread starts at the first request.
  void request(const std::string& fileName);

  // The files decoded since the last call, in the order they were done; returns at once.
  std::vector<DecodedCue> takeDecoded();

  // For tests: waits up to `limit` until every file asked for has been decoded.
  bool waitUntilIdle(std::chrono::milliseconds limit);
  // For tests: while held, the thread starts on no new file.
  void hold(bool held);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};
