#pragma once
// Recording a game as it is played: the program hands over each key that reaches the game and
// lets the recorder run each tick (once the first frame has built the world), and the recording
// is written as the game goes, flushed at least once a second, so that a game that crashes or
// is killed leaves its recording up to that moment.
#include <chrono>
#include <string>

#include "demo/recording.h"

class Recorder {
 public:
  // Creates `path` and writes the header; false (errno set) when it cannot.
  bool open(const std::string& path, const RecordingHeader& header);
  // A key that reached the game, before the game takes it.
  void key(unsigned char key);
  // Runs one tick of the game's rules, after the first frame; digest 0 comes before the first.
  void runTick();
  // The final digest and the end line; once, and nothing is written after it.
  void end();

 private:
  RecordingWriter writer_;
  long long ticks_ = 0;
  bool worldBuilt_ = false;
  bool ended_ = false;
  std::chrono::steady_clock::time_point lastFlush_;
};
