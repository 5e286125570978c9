/*
 * Reads and writes the recording format, and gives the checks a replay relies on: the model files'
 * digest and the missing-file test. The writer prints each line in exactly the shape the reader's
 * parsers accept. The reader walks the file with readLine, counting lines so that each fault names
 * its line; the first fault is kept in error_ and stops further reading. Mark and rewind save and
 * restore the position with its line count, last tick and end flag.
 */
#include "demo/recording.h"

#include <array>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/maze_file.h"
#include "media/datafile.h"
#include "models/common.h"

namespace {
// No line of a recording after the maze is longer than this; a longer one is damage.
constexpr size_t kMaxLineBytes = 80;
// The model files are read whole for the digest, with the cap the game reads them with.
constexpr size_t kMaxModelBytes = 16u << 20;

// A decimal number no greater than `limit`, all of `text`.
bool parseNumber(std::string_view text, unsigned long long limit, unsigned long long& value) {
  // At most 20 digits, the length of the largest 64-bit value; anything longer is refused before
  // the loop.
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned digit = static_cast<unsigned>(c - '0');
    // Overflow test before multiplying: with limit 255, value 25 and digit 6, (255 - 6) / 10 is
    // 24, so 25 is refused, since 256 would pass the limit; digit 5 gives 255 and is kept.
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

bool parseDigest(std::string_view text, std::uint64_t& value) {
  // Exactly 16 lowercase hex digits, the form the writer prints with %016 PRIx64; an uppercase
  // digit is refused.
  if (text.size() != 16) return false;
  value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return false;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

// The words of a line, split at single blanks; false when there are more than `words.size()`.
template <size_t N>
bool splitWords(std::string_view line, std::array<std::string_view, N>& words, size_t& count) {
  count = 0;
  for (;;) {
    // The check comes before a word is stored, so with N = 2 the line "a b c" stores a and b, then
    // fails on c; doubled blanks give empty words, which the callers refuse.
    if (count == N) return false;
    const size_t blank = line.find(' ');
    words[count++] = line.substr(0, blank);
    if (blank == std::string_view::npos) return true;
    line.remove_prefix(blank + 1);
  }
}

}  // namespace

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    // The 64-bit FNV prime; each byte is folded in by xor, then multiply.
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

namespace {
constexpr const char* kModelFiles[] = {wallfile, doorfile, spacefile, startfile,
                                       telefile, orbfile,  pedfile,   flutterfile};
}  // namespace

std::uint64_t modelFilesDigest() {
  std::uint64_t hash = fnv1a("");
  for (const char* name : kModelFiles) {
    std::string contents;
    const DataFileStatus status = readDataFile(name, kMaxModelBytes, contents);
    // Each file adds its name, a zero byte, its contents and another zero byte, so bytes cannot
    // slide from one field into the next and give the same digest; a file that cannot be opened
    // adds the word missing instead of contents.
    hash = fnv1a(name, hash);
    hash = fnv1a(std::string_view("\0", 1), hash);
    hash = fnv1a(status == DataFileStatus::CannotOpen ? std::string_view("missing") : std::string_view(contents), hash);
    hash = fnv1a(std::string_view("\0", 1), hash);
  }
  return hash;
}

const char* missingModelFile(bool reduced) {
  for (const char* name : kModelFiles) {
    if (reduced && name == flutterfile) continue;  // the workstation build has no birds
    std::FILE* file = openDataStream(name);
    if (!file) return name;
    std::fclose(file);
  }
  return nullptr;
}

std::string missingDataLine(const char* program, const char* file) {
  std::error_code error;
  // The error_code form does not throw; when the folder cannot be found, the line leaves it out.
  const std::string here = std::filesystem::current_path(error).string();
  return std::string(program) + ": " + file + " is not in the working directory" + (here.empty() ? "" : " " + here) +
         ": run it where the game's data files are";
}

std::string pathFromStartingFolder(const std::string& name) {
  const char* startedIn = std::getenv("VELLOMAR_STARTED_IN");
  // Empty or absolute names, or an unset or empty variable, leave the name as given; otherwise
  // "runs/a.rec" started in /tmp becomes "/tmp/runs/a.rec".
  if (name.empty() || name[0] == '/' || !startedIn || !*startedIn) return name;
  return std::string(startedIn) + "/" + name;
}

bool RecordingReader::fail(const std::string& what) {
  // Only the first fault is kept; line_ is the line being read, since readLine counts it before
  // reading.
  if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + what;
  return false;
}

void RecordingReader::rewind(const Mark& mark) {
  // A read that hit the end of the file leaves failbit set, which would make seekg fail, so the
  // flags are cleared first.
  in_.clear();
  in_.seekg(mark.at);
  line_ = mark.line;
  lastTick_ = mark.lastTick;
  ended_ = mark.ended;
}

bool RecordingReader::readLine(std::string& line) {
  line.clear();
  ++line_;
  for (;;) {
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) {
      // Hitting the end with nothing read is the clean end of the file; a last line without its
      // line break is damage.
      if (line.empty() && in_.eof()) return false;
      return fail("the file ends in the middle of a line");
    }
    if (c == '\n') return true;
    // Checked before each byte is kept, so 80 bytes then a line break pass and an 81st byte fails.
    if (line.size() >= kMaxLineBytes) return fail("the line is too long");
    line.push_back(static_cast<char>(c));
  }
}

bool RecordingReader::readHeader() {
  std::string line;
  std::array<std::string_view, 2> words;
  size_t count = 0;
  unsigned long long number = 0;
  // Each header line is a word and one value.
  const auto headerLine = [&](const char* word, const char* missing) {
    if (!readLine(line)) return fail(missing);
    return splitWords(line, words, count) && count == 2 && words[0] == word;
  };

  if (!readLine(line)) return fail("the file is empty");
  if (!splitWords(line, words, count) || count != 2 || words[0] != "vellomar-recording")
    return fail("this is not a vellomar recording");
  if (!parseNumber(words[1], 1000000, number)) return fail("the version is not a number");
  if (number != static_cast<unsigned long long>(kRecordingVersion))
    return fail("a recording of version " + std::to_string(number) + "; this program reads version " +
                std::to_string(kRecordingVersion));

  if (!headerLine("build", "the file ends before the build line") || (words[1] != "full" && words[1] != "reduced"))
    return fail("expected \"build full\" or \"build reduced\"");
  header_.reduced = words[1] == "reduced";

  if (!headerLine("seed", "the file ends before the seed line") || !parseNumber(words[1], UINT32_MAX, number))
    return fail("expected \"seed\" and a number from 0 to 4294967295");
  header_.seed = static_cast<std::uint32_t>(number);

  if (!headerLine("data", "the file ends before the data line") || !parseDigest(words[1], header_.dataDigest))
    return fail("expected \"data\" and 16 hexadecimal digits");

  if (!headerLine("maze", "the file ends before the maze line") || !parseNumber(words[1], kMaxMazeFileBytes, number))
    return fail("expected \"maze\" and a size of at most " + std::to_string(kMaxMazeFileBytes) + " bytes");
  // The size was bounded by kMaxMazeFileBytes above, so a damaged size cannot make this allocate
  // beyond it.
  header_.maze.resize(number);
  // The maze is read raw, not with readLine, so its lines may pass the line cap and hold any byte.
  in_.read(header_.maze.data(), static_cast<std::streamsize>(number));
  if (static_cast<unsigned long long>(in_.gcount()) != number) return fail("the file ends inside the maze");
  if (in_.get() != '\n') return fail("the maze is not followed by a line break where its size says");
  // The maze's own lines count as lines of the recording; the line break after it ends the
  // maze's last line, or is a line of its own after a maze that ends with one.
  for (const char c : header_.maze) line_ += c == '\n';
  if (header_.maze.empty() || header_.maze.back() == '\n') ++line_;
  return true;
}

bool RecordingReader::next(RecordingEvent& event) {
  if (!error_.empty()) return false;
  std::string line;
  if (!readLine(line)) return false;
  // A clean end of file after the end line returns false above with no error; only a further line
  // is a fault.
  if (ended_) return fail("there is more after the end line");
  std::array<std::string_view, 3> words;
  size_t count = 0;
  if (!splitWords(line, words, count) || (words[0] != "key" && words[0] != "digest" && words[0] != "end"))
    return fail("expected a key, digest or end line");
  unsigned long long tick = 0;
  if (count < 2 || !parseNumber(words[1], static_cast<unsigned long long>(kMaxRecordingTick), tick))
    return fail("expected a tick from 0 to " + std::to_string(kMaxRecordingTick));
  // Equal ticks are allowed: several keys may reach the game between two ticks.
  if (static_cast<long long>(tick) < lastTick_) return fail("the ticks go backwards");
  // A recording holds a digest every kDigestInterval ticks; a longer silence is damage, and
  // would have a replay run on without anything to check.
  if (static_cast<long long>(tick) > lastTick_ + kDigestInterval)
    return fail("more than " + std::to_string(kDigestInterval) + " ticks pass without a line");
  event.tick = lastTick_ = static_cast<long long>(tick);
  unsigned long long key = 0;
  if (words[0] == "key") {
    if (count != 3 || !parseNumber(words[2], 255, key))
      return fail("expected \"key\", a tick and a key code from 0 to 255");
    event.kind = RecordingEvent::Kind::Key;
    event.key = static_cast<unsigned char>(key);
  } else if (words[0] == "digest") {
    if (count != 3 || !parseDigest(words[2], event.digest))
      return fail("expected \"digest\", a tick and 16 hexadecimal digits");
    event.kind = RecordingEvent::Kind::Digest;
  } else {
    if (count != 2) return fail("expected \"end\" and a tick");
    event.kind = RecordingEvent::Kind::End;
    ended_ = true;
  }
  return true;
}

RecordingWriter::~RecordingWriter() {
  if (file_) std::fclose(file_);
}

bool RecordingWriter::open(const std::string& path, const RecordingHeader& header) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  // The same lines, in the same order, that readHeader expects.
  std::fprintf(file_, "vellomar-recording %d\nbuild %s\nseed %" PRIu32 "\ndata %016" PRIx64 "\nmaze %zu\n",
               kRecordingVersion, header.reduced ? "reduced" : "full", header.seed, header.dataDigest,
               header.maze.size());
  std::fwrite(header.maze.data(), 1, header.maze.size(), file_);
  // The line break readHeader looks for right after the maze's bytes.
  std::fputc('\n', file_);
  flush();
  return true;
}

void RecordingWriter::key(long long tick, unsigned char key) {
  // Writes nothing when open failed or was never called.
  if (file_) std::fprintf(file_, "key %lld %u\n", tick, static_cast<unsigned>(key));
}

void RecordingWriter::digest(long long tick, std::uint64_t digest) {
  if (file_) std::fprintf(file_, "digest %lld %016" PRIx64 "\n", tick, digest);
}

void RecordingWriter::end(long long tick) {
  if (!file_) return;
  std::fprintf(file_, "end %lld\n", tick);
  flush();
}

void RecordingWriter::flush() {
  if (file_) std::fflush(file_);
}
