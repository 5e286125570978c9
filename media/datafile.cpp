#include "media/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openDataFile(const char* fileName) {
  // Non-blocking, so that a named pipe without a writer or a terminal device does not hold the
  // open; what is not a regular file is then put back at once.
  const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  // Reads of a regular file never wait anyway; the stdio and libsndfile readers expect a
  // blocking descriptor.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::FILE* openDataStream(const char* fileName) {
  const int fd = openDataFile(fileName);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

DataFileStatus readDataFile(const char* fileName, std::size_t maxBytes, std::string& out) {
  out.clear();
  std::FILE* file = openDataStream(fileName);
  if (!file) return DataFileStatus::CannotOpen;
  char chunk[65536];
  DataFileStatus status = DataFileStatus::Ok;
  for (;;) {
    std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (out.size() + got > maxBytes) {
      out.append(chunk, maxBytes - out.size());
      status = DataFileStatus::TooLarge;
      break;
    }
    out.append(chunk, got);
    if (got < sizeof chunk) {
      if (std::ferror(file)) status = DataFileStatus::CannotOpen;
      break;
    }
  }
  std::fclose(file);
  if (status == DataFileStatus::CannotOpen) out.clear();
  return status;
}
