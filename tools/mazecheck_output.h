#pragma once
// How mazecheck prints its findings: compiler-style lines with a summary, or JSON.
#include <string>

#include "mazecheck_core.h"

// One line per finding, "FILE:LINE:COLUMN: error: ..." ("FILE: error: ..." for the file as a
// whole), then the summary line.
std::string reportAsText(const std::string& fileName, const MazeReport& report);

// {"file": ..., "findings": [{"line", "column", "severity", "message"}...], "errors", "warnings",
//  "verdict"}, on one line.
std::string reportAsJson(const std::string& fileName, const MazeReport& report);

// "refused", "plays with warnings" or "clean".
std::string verdictOf(const MazeReport& report);
