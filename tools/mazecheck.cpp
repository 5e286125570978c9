// mazecheck: every problem of a maze file, with its line and column.
//   mazecheck [--reduced] [--format=text|json] [FILE]     (FILE: maze.txt by default)
// Exit status: 0 clean, 1 the game refuses the file, 2 the game plays it with warnings, 3 wrong
// usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "mazecheck_core.h"
#include "mazecheck_output.h"

namespace {
int usage(std::FILE* to, int status) {
  std::fprintf(to,
               "usage: mazecheck [--reduced] [--format=text|json] [FILE]\n"
               "  checks a maze file (maze.txt by default) against the rules of the game\n"
               "  (--reduced: of the reduced workstation build)\n"
               "  exit status: 0 clean, 1 refused by the game, 2 plays with warnings\n");
  return status;
}
}  // namespace

int main(int argc, char** argv) {
  bool reduced = false, json = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--reduced") {
      reduced = true;
    } else if (arg == "--format=json") {
      json = true;
    } else if (arg == "--format=text") {
      json = false;
    } else if (arg == "--help" || arg == "-h") {
      return usage(stdout, 0);
    } else if (arg == "--" && i + 1 == argc - 1 && !file) {
      file = argv[++i];
    } else if (arg.empty() || arg[0] == '-' || file) {
      return usage(stderr, 3);
    } else {
      file = argv[i];
    }
  }
  if (!file) file = "maze.txt";
  const MazeReport report = checkMazeFile(file, reduced);
  const std::string out = json ? reportAsJson(file, report) : reportAsText(file, report);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return report.exitStatus();
}
