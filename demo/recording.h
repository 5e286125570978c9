#pragma once
// Recorded games: a small versioned text file that holds what a game needs to happen again
// exactly (the build, the seed of the random draws, the maze's bytes, a digest of the model
// files) and then, tick by tick, the keys that reached the game and digests of its state.
//
//   vellomar-recording 1
//   build full                  (or reduced)
//   seed 1765601234
//   data 5f0e3c1a9d2b7e44       (digest of the model files, 16 hex digits)
//   maze 2096                   (the maze file's size in bytes, then exactly those bytes and a
//   <the bytes of maze.txt>      line break)
//   digest 0 0123456789abcdef   (the state after the first frame)
//   key 0 105                   (key code 105, 'i', reached the game before tick 1)
//   digest 200 89abcdef01234567 (the state after tick 200)
//   ...
//   end 1234                    (the game ended after tick 1234)
//
// Ticks are counted from the first that runs the rules (the one after the first frame); a key
// at tick T reached the game after tick T and before tick T + 1. Lines after the maze are read
// one at a time, so a recording of any length is replayed in a fixed amount of memory. No GL,
// no game state in here.
#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>
#include <string_view>

inline constexpr int kRecordingVersion = 1;
// Far more than a lifetime of play at 200 ticks a second; a tick past it is a damaged file.
inline constexpr long long kMaxRecordingTick = 1LL << 40;
// State digests are written every so many ticks, and the file is flushed with them; no line
// follows the one before it by more ticks than this.
inline constexpr long long kDigestInterval = 200;

struct RecordingHeader {
  bool reduced = false;
  std::uint32_t seed = 0;
  std::uint64_t dataDigest = 0;
  std::string maze;  // the maze file's bytes
};

struct RecordingEvent {
  enum class Kind { Key, Digest, End };
  Kind kind = Kind::End;
  long long tick = 0;
  unsigned char key = 0;     // Key
  std::uint64_t digest = 0;  // Digest
};

// 64-bit FNV-1a: the digest of the state line and of the data files.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ULL);

// The digest of the model files in the working directory, by their names (a missing one counts
// as missing): what, besides the maze and the keys, changes what happens in a game.
std::uint64_t modelFilesDigest();

// The first model file of the build (`reduced` or not) that the working directory lacks, or
// nullptr: a program that starts the game there says so before the game stops at it.
const char* missingModelFile(bool reduced);
// The line that says so, for `program`.
std::string missingDataLine(const char* program, const char* file);

// Where a recording named on the command line is: a relative name is taken from the folder
// the launcher was started in (VELLOMAR_STARTED_IN), since the program runs in a private one.
std::string pathFromStartingFolder(const std::string& name);

// Reads a recording from a stream: the header first, then one event at a time. Every fault
// ends the reading with error() saying what is wrong and on which line.
class RecordingReader {
 public:
  explicit RecordingReader(std::istream& in) : in_(in) {}
  bool readHeader();
  const RecordingHeader& header() const { return header_; }
  // The next event; false at the end line's successor (a clean end: error() empty) or at a fault.
  bool next(RecordingEvent& event);
  // Whether the end line was read.
  bool ended() const { return ended_; }
  const std::string& error() const { return error_; }

  // Where the reading stands between two events, to come back to (watching backwards); only
  // while no fault has been met.
  struct Mark {
    std::streampos at;
    int line = 0;
    long long lastTick = 0;
    bool ended = false;
  };
  Mark mark() const { return {in_.tellg(), line_, lastTick_, ended_}; }
  void rewind(const Mark& mark);

 private:
  bool readLine(std::string& line);
  bool fail(const std::string& what);

  std::istream& in_;
  RecordingHeader header_;
  int line_ = 0;
  long long lastTick_ = 0;
  bool ended_ = false;
  std::string error_;
};

// Writes a recording as the game goes: the header at once, then each event as it comes.
class RecordingWriter {
 public:
  RecordingWriter() = default;
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Creates `path` and writes the header; false (errno set) when it cannot.
  bool open(const std::string& path, const RecordingHeader& header);
  void key(long long tick, unsigned char key);
  void digest(long long tick, std::uint64_t digest);
  void end(long long tick);
  void flush();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};
