// Recorded games: the file format read back as written and every kind of damage refused with
// its line; then a game recorded here, tick by tick, replayed by vellomar-demo-check, which
// must find every digest matching, and must name the tick where a changed recording goes
// another way.
#include "demo/recording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "demo/recorder.h"
#include "demo/replay.h"
#include "game/main.h"
#include "support/commands.h"
#include "support/files.h"
#include "support/gl_window.h"

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "vellomar-recording 1\nbuild full\nseed 7\ndata 00000000000000ff\nmaze 4\n#X.\n\n";

TEST(RecordingFormat, ReadsBackWhatItWrites) {
  const ScratchDir scratch("vellomar-recording");
  const fs::path file = scratch.path() / "game.rec";
  RecordingHeader header;
  header.reduced = true;
  header.seed = 4294967295u;
  header.dataDigest = 0x0123456789abcdefULL;
  header.maze = std::string("##\n#X\0\xff\n", 8);
  {
    RecordingWriter writer;
    ASSERT_TRUE(writer.open(file.string(), header));
    writer.digest(0, 42);
    writer.key(0, 'i');
    writer.key(3, 27);
    writer.digest(200, 0xffffffffffffffffULL);
    writer.end(201);
  }
  std::istringstream in(slurp(file));
  RecordingReader reader(in);
  ASSERT_TRUE(reader.readHeader()) << reader.error();
  EXPECT_TRUE(reader.header().reduced);
  EXPECT_EQ(reader.header().seed, 4294967295u);
  EXPECT_EQ(reader.header().dataDigest, 0x0123456789abcdefULL);
  EXPECT_EQ(reader.header().maze, header.maze);
  using Kind = RecordingEvent::Kind;
  const struct {
    Kind kind;
    long long tick;
    unsigned key;
    std::uint64_t digest;
  } expected[] = {{Kind::Digest, 0, 0, 42},
                  {Kind::Key, 0, 'i', 0},
                  {Kind::Key, 3, 27, 0},
                  {Kind::Digest, 200, 0, 0xffffffffffffffffULL},
                  {Kind::End, 201, 0, 0}};
  for (const auto& e : expected) {
    RecordingEvent event;
    ASSERT_TRUE(reader.next(event)) << reader.error();
    EXPECT_EQ(event.kind, e.kind);
    EXPECT_EQ(event.tick, e.tick);
    if (e.kind == Kind::Key) {
      EXPECT_EQ(event.key, e.key);
    }
    if (e.kind == Kind::Digest) {
      EXPECT_EQ(event.digest, e.digest);
    }
  }
  RecordingEvent event;
  EXPECT_FALSE(reader.next(event));
  EXPECT_TRUE(reader.ended());
  EXPECT_EQ(reader.error(), "");
}

// Whatever a file holds, reading stops at the first fault with the line and what is wrong.
TEST(RecordingFormat, RefusesDamagedFilesWithTheLineAndTheFault) {
  const struct {
    const char* what;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"empty", "", "line 1: the file is empty"},
      {"another file", "#####\n#.X.#\n", "line 1: this is not a vellomar recording"},
      {"binary",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       "line 1: the file ends in the middle of a line"},
      {"another version", "vellomar-recording 2\n", "line 1: a recording of version 2; this program reads version 1"},
      {"no build", "vellomar-recording 1\n", "line 2: the file ends before the build line"},
      {"another build", "vellomar-recording 1\nbuild tiny\n", "line 2: expected \"build full\" or \"build reduced\""},
      {"seed too large", "vellomar-recording 1\nbuild full\nseed 4294967296\n",
       "line 3: expected \"seed\" and a number from 0 to 4294967295"},
      {"data not hex", "vellomar-recording 1\nbuild full\nseed 1\ndata 00000000000000fg\n",
       "line 4: expected \"data\" and 16 hexadecimal digits"},
      {"maze too large", "vellomar-recording 1\nbuild full\nseed 1\ndata 0000000000000000\nmaze 1048577\n",
       "line 5: expected \"maze\" and a size of at most 1048576 bytes"},
      {"maze cut short", "vellomar-recording 1\nbuild full\nseed 1\ndata 0000000000000000\nmaze 40\n#X.\n",
       "line 5: the file ends inside the maze"},
      {"maze size wrong", "vellomar-recording 1\nbuild full\nseed 1\ndata 0000000000000000\nmaze 2\n#X.\n",
       "line 5: the maze is not followed by a line break where its size says"},
      {"a key at tick 2^63", kHeader + "key 9223372036854775808 105\n",
       "line 8: expected a tick from 0 to 1099511627776"},
      {"a key code past 255", kHeader + "key 0 256\n", "line 8: expected \"key\", a tick and a key code from 0 to 255"},
      {"ticks backwards", kHeader + "key 5 105\nkey 4 105\n", "line 9: the ticks go backwards"},
      {"a long silence", kHeader + "digest 0 0000000000000000\nend 201\n",
       "line 9: more than 200 ticks pass without a line"},
      {"a long line", kHeader + "key 0 " + std::string(100, '1') + "\n", "line 8: the line is too long"},
      {"an unknown line", kHeader + "jump 3\n", "line 8: expected a key, digest or end line"},
      {"a trailing blank", kHeader + "end 0 \n", "line 8: expected \"end\" and a tick"},
      {"more after the end", kHeader + "end 0\nkey 0 105\n", "line 9: there is more after the end line"},
      {"a line cut short", kHeader + "digest 0 0123", "line 8: the file ends in the middle of a line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.bytes);
    RecordingReader reader(in);
    RecordingEvent event;
    if (reader.readHeader())
      while (reader.next(event)) {
      }
    EXPECT_EQ(reader.error(), c.error);
  }
}

// ---- A game recorded here, replayed by the checker ----

// One key press, `key`, that reaches the game after tick `tick`.
struct Press {
  long long tick;
  unsigned char key;
};

// Plays the shipped maze for `ticks` ticks with `presses`, recording it to `file`.
void recordGame(const fs::path& file, const std::vector<Press>& presses, long long ticks) {
  resetGame();
  RecordingHeader header;
  header.seed = 20261213;
  header.dataDigest = modelFilesDigest();
  header.maze = slurp("maze.txt");
  seedGameRandom(header.seed);
  startWorld(&header.maze);
  Recorder recorder;
  ASSERT_TRUE(recorder.open(file.string(), header));
  display();
  size_t next = 0;
  for (long long tick = 0; tick <= ticks; ++tick) {
    for (; next < presses.size() && presses[next].tick == tick; ++next) {
      recorder.key(presses[next].key);
      keyboard(presses[next].key, 0, 0);
    }
    if (tick < ticks) recorder.runTick();
  }
  recorder.end();
  resetGame();
}

CommandResult check(const fs::path& file) { return runCommand(shellQuoted(CHECK_PATH) + " " + shellQuoted(file)); }

// Walks out of the start corridor and back with turns between, a map view and textures on the
// way: keys at chosen ticks, one of them the tick before a digest.
const std::vector<Press> kWalk = {{0, 'i'},   {3, 'i'},   {9, 'i'},   {20, 'j'},  {21, 'j'},  {40, 't'},
                                  {60, 'i'},  {61, 'i'},  {150, 'm'}, {198, 'l'}, {199, 'i'}, {250, 'i'},
                                  {260, 'l'}, {300, 'i'}, {301, 'i'}, {302, 'i'}, {420, 'i'}};

class RecordedGame : public testing::Test {
 protected:
  void SetUp() override { ensureGlWindow(); }
  const ScratchDir scratch_{"vellomar-recorded"};
};

TEST_F(RecordedGame, ReplaysWithEveryDigestMatching) {
  const fs::path file = scratch_.path() / "walk.rec";
  recordGame(file, kWalk, 500);
  const CommandResult checked = check(file);
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_NE(checked.output.find(": 500 ticks, orbs "), std::string::npos) << checked.output;
  EXPECT_NE(checked.output.find("every digest matched (4)"), std::string::npos) << checked.output;
}

// Moving the step of tick 199 to tick 200 changes the state after tick 200: the first digest
// after it must say so. A recording cut short says so, and where.
TEST_F(RecordedGame, AChangedRecordingFailsAtTheTickItGoesAnotherWay) {
  const fs::path file = scratch_.path() / "walk.rec";
  recordGame(file, kWalk, 500);
  const std::string recorded = slurp(file);
  ASSERT_NE(recorded.find("\nkey 199 105\n"), std::string::npos);

  std::string moved = recorded;
  moved.replace(moved.find("\nkey 199 105\n"), 13, "\nkey 200 105\n");
  spit(file, moved);
  CommandResult checked = check(file);
  EXPECT_EQ(checked.status, 1) << checked.output;
  EXPECT_EQ(checked.output,
            file.string() + ": the game went another way at tick 200: its state differs from the recording's digest\n");

  spit(file, recorded.substr(0, recorded.find("\nkey 420 ") + 1));
  checked = check(file);
  EXPECT_EQ(checked.status, 1) << checked.output;
  EXPECT_EQ(checked.output, file.string() +
                                ": the recording stops at tick 400 without its end line (the game was cut short); "
                                "every digest up to there matched\n");
}

}  // namespace
