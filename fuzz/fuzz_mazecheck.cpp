// mazecheck on arbitrary bytes. The first byte picks the rules (bit 0: the workstation build's);
// the rest is the file's text. Besides not failing, the report must agree with the game's maze
// reader about refusing the file, be sorted by position, and print as one line per finding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/maze_file.h"
#include "mazecheck_core.h"
#include "mazecheck_output.h"

namespace {
void check(bool condition) {
  if (!condition) std::abort();
}

bool printable(const std::string& s) {
  for (const char c : s)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool reduced = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const MazeReport report = checkMazeText(text, reduced);
  static MazeGrid grid;
  const MazeParseResult parsed = parseMazeText(text, grid, reduced, !reduced);
  check(parsed.ok == (report.errors() == 0));
  check(report.exitStatus() == (report.errors() ? 1 : report.warnings() ? 2 : 0));

  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    check(f.line >= 1 && f.line <= kMazeSize + 1 && f.column >= 1 && f.column <= kMazeSize + 1);
    check(!f.message.empty() && printable(f.message));
    if (i > 0) {
      const Finding& before = report.findings[i - 1];
      check(before.line < f.line || (before.line == f.line && before.column <= f.column));
    }
  }
  const std::string json = reportAsJson("maze.txt", report);
  check(printable(json.substr(0, json.size() - 1)) && json.back() == '\n');
  return 0;
}
