// The commands a player types (`vellomar`, `vellomar-reduced`, and `vellomar-demo`,
// `vellomar-reduced-demo` for recorded games): starts the program in a private folder of links
// to the data files, so that the game, which reads every file by bare name from
// its working directory, plays the files of the folder it is started from and the shipped ones
// for whatever that folder lacks. Nothing is written to the starting folder; the private one is
// removed when the game ends, however it ends. The exit status is the game's (128 + N when a
// signal N ended it), and the arguments (GLUT's options) pass to it unchanged, after the
// launcher's own options:
//   --shipped  play the shipped files only, whatever the folder holds (the menu entry's way)
//   --dialog   when the game cannot start, also show why in a dialog window (for a start
//              without a terminal, such as the menu entry's)
//   --help, --version  answered here; the game is not started
//
// Signals. HUP, INT, QUIT and TERM are blocked from the launcher's first instruction and taken
// with sigwaitinfo, never by a handler, so that none is lost at any moment: one that comes
// before the game is started ends the launcher; from then on each is passed on to the game. The
// game is forked with them still blocked and unblocks them only just before it is executed, so
// one sent to it in that moment waits in the kernel and acts as soon as it can. (A shell cannot
// do this: its forked child keeps the shell's handler until it resets its traps, and a signal
// caught in that moment is forgotten.) A signal ignored when the launcher starts (`nohup`, a
// background job of a script) stays ignored, for the launcher and the game alike.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "launcher_config.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = VELLOMAR_LAUNCHER_PROGRAM;

// The signals a terminal, a session manager or `kill` sends to end a program.
constexpr int kPassedOn[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

sigset_t entryMask;  // what the launcher was started with; the game gets it back
sigset_t waitedFor;  // the passed-on signals not ignored at entry, and SIGCHLD
fs::path privateFolder;
bool dialog = false;
int lastPassedOn = 0;  // the last signal passed on to a program the launcher started

void takeSignals() {
  sigemptyset(&waitedFor);
  for (const int signal : kPassedOn) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler != SIG_IGN) sigaddset(&waitedFor, signal);
  }
  // The game's end is learnt from SIGCHLD, which must not be ignored for that (an ignored
  // SIGCHLD would have the kernel reap the game before its status is read).
  struct sigaction childDefault {};
  childDefault.sa_handler = SIG_DFL;
  sigemptyset(&childDefault.sa_mask);
  sigaction(SIGCHLD, &childDefault, nullptr);
  sigaddset(&waitedFor, SIGCHLD);
  sigprocmask(SIG_BLOCK, &waitedFor, &entryMask);
}

// A passed-on signal that came and has not been taken yet, or 0.
int pendingSignal() {
  sigset_t pending;
  sigpending(&pending);
  for (const int signal : kPassedOn)
    if (sigismember(&waitedFor, signal) && sigismember(&pending, signal)) return signal;
  return 0;
}

void removePrivateFolder() {
  if (privateFolder.empty()) return;
  std::error_code ignored;
  fs::remove_all(privateFolder, ignored);
  privateFolder.clear();
}

// Ends the launcher with `status`, or with 128 + N when signal N ended a dialog meanwhile.
[[noreturn]] void finish(int status) {
  removePrivateFolder();
  if (lastPassedOn && status < 128) status = 128 + lastPassedOn;
  std::fflush(stdout);
  std::exit(status);
}

// The first executable file called `name` on PATH, as `command -v` finds it.
std::optional<fs::path> onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const fs::path candidate = fs::path(end > start ? folders.substr(start, end - start) : ".") / name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

struct Redirects {
  int input = -1;   // a descriptor for standard input, or -1 to keep the launcher's
  int output = -1;  // likewise for standard output
  int errors = -1;  // and standard error
};

// Starts `argv` (argv[0] the program's path) and waits for its end, passing on every signal
// that comes meanwhile. The status as a shell gives it: the exit status, or 128 + N after
// signal N; 127 when it cannot be started.
int runToTheEnd(const std::vector<std::string>& arguments, const Redirects& redirects) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    if (redirects.input >= 0) dup2(redirects.input, STDIN_FILENO);
    if (redirects.output >= 0) dup2(redirects.output, STDOUT_FILENO);
    if (redirects.errors >= 0) dup2(redirects.errors, STDERR_FILENO);
    sigprocmask(SIG_SETMASK, &entryMask, nullptr);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "%s: cannot start %s: %s\n", kProgram, argv[0], std::strerror(errno));
    _exit(127);
  }
  for (;;) {
    siginfo_t info;
    const int signal = sigwaitinfo(&waitedFor, &info);
    if (signal < 0) continue;  // interrupted, as by a stop and continue
    if (signal != SIGCHLD) {
      kill(child, signal);
      lastPassedOn = signal;
      continue;
    }
    int raw = 0;
    const pid_t ended = waitpid(child, &raw, WNOHANG);
    if (ended == child) return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    if (ended < 0 && errno == ECHILD) return 127;
  }
}

// With --dialog, shows `message` through whichever dialog tool the desktop has.
void show(const std::string& message) {
  if (!dialog) return;
  const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (const auto zenity = onPath("zenity")) {
    runToTheEnd({*zenity, "--error", "--no-markup", std::string("--title=") + kProgram, "--text=" + message},
                {-1, quiet, quiet});
  } else if (const auto kdialog = onPath("kdialog")) {
    runToTheEnd({*kdialog, "--title", kProgram, "--error", message}, {-1, quiet, quiet});
  } else if (const auto xmessage = onPath("xmessage")) {
    // The text comes on standard input; one line is far below a pipe's capacity.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) == 0) {
      const std::string text = message + "\n";
      [[maybe_unused]] const ssize_t written = write(pipeEnds[1], text.data(), text.size());
      close(pipeEnds[1]);
      runToTheEnd({*xmessage, "-center", "-title", kProgram, "-file", "-"}, {pipeEnds[0], quiet, quiet});
      close(pipeEnds[0]);
    }
  }
  if (quiet >= 0) close(quiet);
}

// A start that fails says why on standard error, and with --dialog in a window too.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  show(message);
  finish(1);
}

fs::path ownFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) fail(std::string(kProgram) + ": cannot tell where it is installed (" + error.message() + ")");
  return self.parent_path();
}

// The private folder, by an absolute path: the game runs inside it, so a relative TMPDIR would
// name another folder there.
fs::path makePrivateFolder(const fs::path& starting) {
  const char* tmpdir = std::getenv("TMPDIR");
  fs::path tmp = tmpdir && *tmpdir ? tmpdir : "/tmp";
  if (tmp.is_relative()) tmp = starting / tmp;
  std::string pattern = (tmp / (std::string(kProgram) + ".XXXXXXXXXX")).string();
  if (!mkdtemp(pattern.data())) fail(std::string(kProgram) + ": cannot make a private folder in " + tmp.string());
  return pattern;
}

// A link in the private folder for each data file of the shipped folder: to the starting
// folder's own file of that name where it has one (a broken link or a folder under a data
// file's name is the player's too: the game says what is wrong with it), else to the shipped one.
void linkDataFiles(const fs::path& shipped, const fs::path& here, bool shippedOnly) {
  std::error_code error;
  for (fs::directory_iterator entry(shipped, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code notAFile;
    if (!entry->is_regular_file(notAFile)) continue;
    const fs::path name = entry->path().filename();
    std::error_code absent;
    const bool players = !shippedOnly && fs::symlink_status(here / name, absent).type() != fs::file_type::not_found;
    std::error_code linkError;
    fs::create_symlink(players ? here / name : entry->path(), privateFolder / name, linkError);
    if (linkError) fail(std::string(kProgram) + ": cannot link " + name.string() + " in " + privateFolder.string());
  }
  if (error) fail(std::string(kProgram) + ": cannot read the shipped folder " + shipped.string());
}

std::string readMessages(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  takeSignals();

  const std::string usage =
      std::string("Usage: ") + kProgram + " [--shipped] [--dialog] " + VELLOMAR_LAUNCHER_ARGUMENTS;
  bool shippedOnly = false;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string option = argv[first];
    if (option == "--shipped") {
      shippedOnly = true;
    } else if (option == "--dialog") {
      dialog = true;
    } else if (option == "--help") {
      std::printf("%s\n%s\nThe manual: man 6 %s\n", usage.c_str(), VELLOMAR_LAUNCHER_ABOUT, kProgram);
      return 0;
    } else if (option == "--version") {
      std::printf("%s %s\n", kProgram, VELLOMAR_LAUNCHER_VERSION);
      return 0;
    } else {
      break;
    }
  }

  const fs::path here = ownFolder();
  const fs::path program = (here / VELLOMAR_LAUNCHER_PROGRAM_FROM_HERE).lexically_normal();
  const fs::path shipped = (here / VELLOMAR_LAUNCHER_DATA_FROM_HERE).lexically_normal();
  std::error_code error;
  if (access(program.c_str(), X_OK) != 0 || !fs::is_directory(shipped, error))
    fail(std::string(kProgram) + ": the game is not installed completely (looked for " + program.string() + " and " +
         shipped.string() + ")");

  const fs::path starting = fs::current_path(error);
  if (error) fail(std::string(kProgram) + ": cannot tell the folder it is started from (" + error.message() + ")");
  // The program runs in the private folder; a file named on its command line (a recording) is
  // the starting folder's.
  setenv("VELLOMAR_STARTED_IN", starting.c_str(), 1);
  privateFolder = makePrivateFolder(starting);
  linkDataFiles(shipped, starting, shippedOnly);
  if (chdir(privateFolder.c_str()) != 0)
    fail(std::string(kProgram) + ": cannot enter the private folder " + privateFolder.string());

  // A signal that came while the folder was made ends the launcher before the game starts.
  if (const int signal = pendingSignal()) finish(128 + signal);

  std::vector<std::string> arguments = {program.string()};
  arguments.insert(arguments.end(), argv + first, argv + argc);
  // With --dialog, the game's one line is kept for the dialog (the name is no data file's).
  const fs::path messages = privateFolder / ".messages";
  Redirects redirects;
  if (dialog) redirects.output = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int status = runToTheEnd(arguments, redirects);
  // The game's own status stands, whatever was passed on to it.
  lastPassedOn = 0;

  if (dialog) {
    const std::string message = readMessages(messages);
    if (!message.empty()) std::printf("%s\n", message.c_str());
    if (status == 1) show(message.empty() ? std::string(kProgram) + " could not start (status 1)" : message);
  }
  finish(status);
}
