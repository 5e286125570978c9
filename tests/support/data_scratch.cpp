/*
 * Makes a unique folder in the temporary directory with mkdtemp and copies each regular file of
 * the data folder into its game/ subfolder. The destructor removes the whole tree and ignores any
 * errors.
 */
#include "support/data_scratch.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

DataScratch::DataScratch(bool reduced) {
  std::string pattern = (fs::temp_directory_path() / "vellomar-scratch-XXXXXX").string();
  root_ = mkdtemp(pattern.data());
  dir_ = root_ / "game";
  fs::create_directory(dir_);
  const fs::path data = reduced ? fs::current_path() / "reduced" : fs::current_path();
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
}

DataScratch::~DataScratch() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}
