#pragma once
// A scratch folder for running a game program: its dir() holds a copy of the shipped data that
// the tests' run directory holds (the reduced build's from its reduced/ folder), and root(),
// the folder around it, has room for what a test keeps beside the game. Removed with the object.
#include <filesystem>

class DataScratch {
 public:
  explicit DataScratch(bool reduced);
  ~DataScratch();
  DataScratch(const DataScratch&) = delete;
  DataScratch& operator=(const DataScratch&) = delete;

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path root_, dir_;
};
