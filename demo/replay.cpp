/*
 * Replays a recorded game: ReplaySource opens a recording, reads its header and checks the build
 * kind and the recorded maze before any event is read, and Replay then feeds the recording's
 * events to the game. Each step runs one game tick, advances the tick count, then takes every
 * event stamped at or before the new tick. Keys go to the game's keyboard handler, digests are
 * compared with a hash of the game's state line, and the end event, a read failure or a differing
 * digest stops the replay. Marks and rewind put the reading position and counters back so watching
 * can resume from an earlier tick.
 */
#include "demo/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/main.h"
#include "game/state_line.h"

// Two states give the same digest whenever their dump lines are the same, since only that line is
// hashed.
std::uint64_t gameStateDigest() { return fnv1a(gameStateLine()); }

bool ReplaySource::open(const std::string& name, bool reduced) {
  path_ = pathFromStartingFolder(name);
  stream_.open(path_, std::ios::binary);
  if (!stream_) {
    error_ = name + ": cannot open it: " + std::strerror(errno);
    return false;
  }
  reader_ = std::make_unique<RecordingReader>(stream_);
  if (!reader_->readHeader()) {
    error_ = name + ": " + reader_->error();
    return false;
  }
  if (header().reduced != reduced) {
    error_ = name + ": a recording of the " + (header().reduced ? "reduced" : "full") + " build: replay it with " +
             (header().reduced ? "vellomar-reduced-demo" : "vellomar-demo");
    return false;
  }
  // The parsed grid is thrown away; parsing only tells whether this build accepts the recorded
  // maze.
  static MazeGrid scratch;
  const MazeParseResult maze = parseMazeText(header().maze, scratch, reduced, !reduced);
  if (!maze.ok) {
    error_ = name + ": the game refuses the recorded maze: " + maze.error;
    return false;
  }
  return true;
}

// Whole seconds, then the rest of the tick as hundredths rounded down and padded to two digits.
std::string gameTimeOf(long long tick) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld s", tick / kTicksPerSecond,
                tick % kTicksPerSecond * 100 / kTicksPerSecond);
  return text;
}

bool everyOrbTaken() {
  return !reducedRules && !orbVector.empty() && orbCounter.getOrbs() >= static_cast<int>(orbVector.size());
}

// A second stream and reader leave the replay's own reading position untouched; the result is the
// tick of the last event read before the events run out.
long long ReplaySource::lastTick() const {
  std::ifstream in(path_, std::ios::binary);
  RecordingReader ahead(in);
  long long last = 0;
  if (!ahead.readHeader()) return last;
  RecordingEvent event;
  while (ahead.next(event)) last = event.tick;
  return last;
}

void Replay::begin() { catchUp(); }

bool Replay::step() {
  if (done_) return false;
  runTick();
  ++tick_;
  catchUp();
  return !done_;
}

void Replay::rewind(const Mark& mark) {
  reader_.rewind(mark.reading);
  pending_ = mark.pending;
  hasPending_ = mark.hasPending;
  tick_ = mark.tick;
  digestsMatched_ = mark.digestsMatched;
  differsAt_ = -1;  // a replay that parted later parts again when it gets there
  done_ = false;
}

void Replay::catchUp() {
  takeEvents();
  // The keys of this tick are in: a step among them may have taken the last orb.
  if (goalTick_ < 0 && differsAt_ < 0 && everyOrbTaken()) goalTick_ = tick_;
}

void Replay::takeEvents() {
  while (!done_) {
    // An event read ahead of its tick is held in pending_ across calls until that tick arrives.
    if (!hasPending_) {
      if (!reader_.next(pending_)) {
        done_ = true;  // a fault, or the file ends without its end line
        return;
      }
      hasPending_ = true;
    }
    // For example, an event at tick 5 while tick_ is 3 stays pending and the loop ends.
    if (pending_.tick > tick_) return;
    hasPending_ = false;
    switch (pending_.kind) {
      case RecordingEvent::Kind::Key:
        // Esc ended the recorded game; the end line says when.
        if (pending_.key != 27) keyboard(pending_.key, 0, 0);
        if (keyShown_) keyShown_(pending_.key);
        break;
      case RecordingEvent::Kind::Digest:
        if (pending_.digest != gameStateDigest()) {
          differsAt_ = tick_;
          done_ = true;
        } else {
          ++digestsMatched_;
        }
        break;
      case RecordingEvent::Kind::End: done_ = true; break;
    }
  }
}

// The checks go in order: a differing digest outranks a read error, which outranks a missing end
// line.
std::string Replay::verdict(const std::string& file) const {
  const std::string at = " at tick " + std::to_string(tick_);
  if (differsAt_ >= 0)
    return file + ": the game went another way at tick " + std::to_string(differsAt_) +
           ": its state differs from the recording's digest";
  if (!reader_.error().empty()) return file + ": " + reader_.error();
  if (!reader_.ended())
    return file + ": the recording stops" + at + " without its end line (the game was cut short); " +
           (digestsMatched_ ? "every digest up to there matched" : "there was no digest to check");
  if (digestsMatched_ == 0) return file + ": the recording holds no state digest to check the replay against";
  std::string line = file + ": " + std::to_string(tick_) + " ticks";
  if (!reducedRules)
    line += ", orbs " + std::to_string(orbCounter.getOrbs()) + ", ottos " + std::to_string(ottoCounter.getOttos());
  return line + "; every digest matched (" + std::to_string(digestsMatched_) + ")";
}

// Empty unless status() is 0, so a replay that parted or broke gives no result.
std::string Replay::resultLine() const { return status() == 0 ? resultLineOf(goalTick_) : ""; }

std::string resultLineOf(long long goalTick) {
  if (reducedRules) return "";
  if (goalTick >= 0)
    return "every orb taken (" + std::to_string(orbVector.size()) + ") at tick " + std::to_string(goalTick) + ": " +
           gameTimeOf(goalTick);
  if (orbVector.empty()) return "no result: the maze has no orbs to take";
  return "no result: " + std::to_string(orbCounter.getOrbs()) + " of the maze's " + std::to_string(orbVector.size()) +
         " orbs taken";
}

int Replay::status() const {
  // Status 0 needs all four at once: no divergence, no read error, the end line reached and at
  // least one matched digest.
  return differsAt_ < 0 && reader_.error().empty() && reader_.ended() && digestsMatched_ > 0 ? 0 : 1;
}
