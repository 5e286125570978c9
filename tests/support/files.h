#pragma once
// Whole files in and out, for tests that set up and inspect scratch folders.
#include <filesystem>
#include <string>

// The bytes of `path`, or nothing when it cannot be read.
std::string slurp(const std::filesystem::path& path);

// Writes `bytes` to `path`, replacing what was there.
void spit(const std::filesystem::path& path, const std::string& bytes);
