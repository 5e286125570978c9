#pragma once
// An X server of a test program's own, so that the keys it sends reach its own game whatever
// else runs on the display the suite uses.
#include <sys/types.h>

#include <string>

class PrivateDisplay {
 public:
  // Starts Xvfb on a free display; name() is empty when none could start.
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N", or empty.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The test program's own display, started on first use and stopped when the program ends.
const std::string& privateDisplay();
