/*
 * Runs a shell command through popen with standard error merged into the pipe, and keeps all it
 * printed along with its exit status.
 */
#include "support/commands.h"

#include <sys/wait.h>

#include <cstdio>

CommandResult runCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char chunk[4096];
  for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, got);
  const int raw = pclose(pipe);
  // Exit code 3 stays 3, death by signal 9 gives 137, and anything else gives -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
  return result;
}

std::string shellQuoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }
