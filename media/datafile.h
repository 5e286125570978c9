#pragma once
// Reading a whole data file from the working directory, with a size cap so that no file,
// however large, makes the game take memory in proportion to it.
#include <cstddef>
#include <string>

enum class DataFileStatus { Ok, CannotOpen, TooLarge };

// Reads `fileName` into `out`. A directory, an unreadable file or a missing one is CannotOpen;
// a file longer than maxBytes is TooLarge and leaves its first maxBytes bytes in `out`.
DataFileStatus readDataFile(const char* fileName, std::size_t maxBytes, std::string& out);
