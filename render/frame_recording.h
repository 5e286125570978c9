#pragma once
// A frame recorded into GL display lists as it is drawn, and sent list by list once it is whole.
// A list replays exactly the calls made while it was compiled, so the picture is that of the
// frame drawn directly; but everything the frame shows is read before the first list is sent, so
// the program may run a due tick between two lists (a tick changes the world, never the frame).
//
// GL lists do not nest: code that compiles a list of its own while a frame is recorded opens a
// ListCompileBreak first. Nothing drawn while recording may read GL state back, as the recorded
// calls have not been carried out yet (recording() tells).
#include <chrono>
#include <vector>

class FrameRecording {
 public:
  // Opens the first list. Recordings do not nest.
  FrameRecording();
  // Sends whatever was recorded and not yet sent.
  ~FrameRecording();
  FrameRecording(const FrameRecording&) = delete;
  FrameRecording& operator=(const FrameRecording&) = delete;

  // A point between two elements: the list may end here and the next begin.
  void mayBreak();
  // Ends the recording and sends its lists in order, calling `between` after each but the last.
  void play(void (*between)());

  // The time spent in play since the last call: while frames are sent and finished, the game
  // loop can run its ticks.
  static std::chrono::steady_clock::duration takeSendingTime();

  // Whether frames can be recorded with this GL.
  static bool available();
  // Whether a frame is being recorded now (its calls are compiled, not carried out).
  static bool recording();

 private:
  friend class ListCompileBreak;
  void open();
  void close();
  void sendRecorded(void (*between)());

  std::vector<unsigned> recorded_;                  // the lists closed so far, in order
  bool open_ = false;                               // a list is being compiled
  int sinceBreak_ = 0;                              // elements recorded into the open list
  long elements_ = 0;                               // elements recorded in all
  std::chrono::steady_clock::duration callTime_{};  // spent calling the lists
};

// Closes the list being recorded, if any, for the life of this object, and opens the next one
// after it, so that a list of its own can be compiled meanwhile.
class ListCompileBreak {
 public:
  ListCompileBreak();
  ~ListCompileBreak();
  ListCompileBreak(const ListCompileBreak&) = delete;
  ListCompileBreak& operator=(const ListCompileBreak&) = delete;

 private:
  FrameRecording* paused_;
};
