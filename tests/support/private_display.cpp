#include "support/private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Test programs run side by side. A server that is shutting down removes its socket file last,
// and Xvfb -displayfd may already have handed that display number to a new server, whose socket
// then goes with it. Starting and stopping under one lock, shared by every test program,
// keeps the two from overlapping.
class ServerLock {
 public:
  ServerLock() : fd_(open("/tmp/vellomar-test-xvfb.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~ServerLock() {
    if (fd_ >= 0) close(fd_);
  }
  ServerLock(const ServerLock&) = delete;
  ServerLock& operator=(const ServerLock&) = delete;

 private:
  int fd_;
};

}  // namespace

PrivateDisplay::PrivateDisplay() {
  ServerLock lock;
  int ends[2];
  if (pipe(ends) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ends[0]);
    // Its own notes (a display number it tried and found taken) are not the test's.
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    char fd[16];
    std::snprintf(fd, sizeof fd, "%d", ends[1]);
    // -noreset: it keeps its state between the games a test program runs on it.
    execlp("Xvfb", "Xvfb", "-displayfd", fd, "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  if (pid_ < 0) {
    close(ends[0]);
    return;
  }
  // The server writes its display number once it takes connections; the number and its line
  // break may come in two writes.
  std::string digits;
  pollfd reading{ends[0], POLLIN, 0};
  char c;
  while (poll(&reading, 1, 10000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n') digits += c;
  close(ends[0]);
  if (digits.empty()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  name_ = ":" + digits;
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  ServerLock lock;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

const std::string& privateDisplay() {
  static PrivateDisplay display;
  return display.name();
}
