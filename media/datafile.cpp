#include "media/datafile.h"

#include <cstdio>

DataFileStatus readDataFile(const char* fileName, std::size_t maxBytes, std::string& out) {
  out.clear();
  std::FILE* file = std::fopen(fileName, "rb");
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
      if (std::ferror(file)) status = DataFileStatus::CannotOpen;  // e.g. a directory
      break;
    }
  }
  std::fclose(file);
  if (status == DataFileStatus::CannotOpen) out.clear();
  return status;
}
