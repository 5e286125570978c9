#pragma once
// Shell commands run as a user types them, for the tests of whole programs.
#include <filesystem>
#include <string>

// What a shell command printed on standard output and standard error, and its exit status
// (128 + N when signal N ended it; -1 when it could not be run).
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult runCommand(const std::string& command);

// A path quoted for the shell (the tests' paths hold no single quote).
std::string shellQuoted(const std::filesystem::path& path);
