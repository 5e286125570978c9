#pragma once
// Replaying a recorded game: the recording's keys reach the game before the tick they came
// before, and after each tick that has a digest the game's state is held to it. The caller
// starts the game with the recording's seed and maze, runs the first frame (which builds the
// world), then calls begin() once and step() once per tick until done().
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "demo/recording.h"
#include "game/tick.h"

// A tick as game time: "41.30 s".
std::string gameTimeOf(long long tick);

// Whether the player has taken every orb of the maze: a run's goal (never in the reduced build,
// which counts nothing, nor in a maze without orbs).
bool everyOrbTaken();

// A game's result as the world stands, its player having taken the last orb at `goalTick` (-1:
// not yet): "every orb taken (10) at tick 8260: 41.30 s", or the orbs taken of the maze's; empty
// in the reduced build.
std::string resultLineOf(long long goalTick);

// The digest of the game's state: of the line the state dump writes.
std::uint64_t gameStateDigest();

// A recording named on the command line, opened for a replay by this build: the file read up to
// its events, and its header checked against what this build can replay.
class ReplaySource {
 public:
  // False with error() the one line to print (naming the file) when it cannot be replayed.
  bool open(const std::string& name, bool reduced);
  RecordingReader& reader() { return *reader_; }
  const RecordingHeader& header() const { return reader_->header(); }
  const std::string& error() const { return error_; }
  // The last tick the recording reaches, read ahead on a stream of its own (a watcher's position
  // bar spans it); 0 for one that cannot be read.
  long long lastTick() const;
  // Whether the model files here differ from those it was recorded with (a replay goes on).
  bool dataDiffers() const { return header().dataDigest != modelFilesDigest(); }

 private:
  std::string path_;
  std::ifstream stream_;
  std::unique_ptr<RecordingReader> reader_;
  std::string error_;
};

class Replay {
 public:
  explicit Replay(RecordingReader& reader) : reader_(reader) {}
  // After the first frame: the keys and the digest that came before the first tick.
  void begin();
  // Runs the next tick and what the recording holds for it; false once done.
  bool step();
  bool done() const { return done_; }
  // Has `show` called with each key the replay hands to the game.
  void showKeysWith(void (*show)(unsigned char)) { keyShown_ = show; }
  long long tick() const { return tick_; }

  // Once done: the one line that says how the replay went (naming `file`), and the status for
  // it: 0 when the end was reached with every digest matching, 1 otherwise.
  std::string verdict(const std::string& file) const;
  int status() const;
  // The run's result, as this replay gives it: the tick at which the player took the last orb of
  // the maze, or -1 (not every orb taken, a maze without orbs, the reduced build, which counts
  // nothing). Once done, resultLine() says it for a replay whose every digest matched, and is
  // empty otherwise: a run that does not replay has no result.
  long long goalTick() const { return goalTick_; }
  std::string resultLine() const;

  // Where the replay stands between two ticks, its reading with it, to come back to (watching
  // backwards, with the world's state kept beside it). Only a replay that has met no fault is
  // marked; coming back undoes the end of one that reached it.
  struct Mark {
    RecordingReader::Mark reading;
    RecordingEvent pending;
    bool hasPending = false;
    long long tick = 0;
    long long digestsMatched = 0;
  };
  bool faulty() const { return differsAt_ >= 0 || !reader_.error().empty(); }
  Mark mark() const { return {reader_.mark(), pending_, hasPending_, tick_, digestsMatched_}; }
  void rewind(const Mark& mark);

 private:
  // Takes every event of the recording up to the current tick, then notes the goal if it is met.
  void catchUp();
  void takeEvents();

  RecordingReader& reader_;
  RecordingEvent pending_;
  bool hasPending_ = false;
  long long tick_ = 0;
  long long digestsMatched_ = 0;
  long long differsAt_ = -1;  // the first tick whose digest differs
  long long goalTick_ = -1;   // kept when the replay goes back: the same replay reaches it again
  bool done_ = false;
  void (*keyShown_)(unsigned char) = nullptr;
};
