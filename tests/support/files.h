#pragma once
// Whole files in and out, for tests that set up and inspect scratch folders.
#include <filesystem>
#include <string>

// The bytes of `path`, or nothing when it cannot be read.
std::string slurp(const std::filesystem::path& path);

// Writes `bytes` to `path`, replacing what was there.
void spit(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder in the system's temporary directory, its name starting with `prefix`; removed,
// with all it holds, with the object.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
