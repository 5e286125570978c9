#pragma once
// mazecheck's findings: every problem of a maze file, at its line and column. Errors are the
// game's own refusals (from the maze reader the game uses); warnings are flaws of a maze that
// the game plays all the same.
#include <string>
#include <string_view>
#include <vector>

enum class Severity { Error, Warning };

struct Finding {
  int line = 1, column = 1;  // counted from 1; 0 and 0 for the file as a whole
  Severity severity = Severity::Warning;
  std::string message;
};

struct MazeReport {
  std::vector<Finding> findings;  // sorted by position
  int errors() const;
  int warnings() const;
  // 0 clean, 1 refused by the game, 2 played with warnings.
  int exitStatus() const;
};

// Checks the text of a maze file with the rules of a build (`reduced`: the workstation build).
MazeReport checkMazeText(std::string_view text, bool reduced);

// Reads the file at `path` as the game does and checks it. A file the game cannot open is one
// error for the file as a whole, in the words the game prints.
MazeReport checkMazeFile(const char* path, bool reduced);
