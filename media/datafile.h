#pragma once
// Opening and reading the game's data files from the working directory. Only a regular file
// counts as a data file: a named pipe, a terminal or any other device in its place could block
// the game on the open or on a read, so it is answered like a missing file. Whole files are
// read with a size cap, so that no file, however large, makes the game take memory in
// proportion to it.
#include <cstddef>
#include <cstdio>
#include <string>

// Opens `fileName` for reading, or returns -1 when it is missing, unreadable or not a regular
// file. Never blocks on the open. The caller closes the descriptor.
int openDataFile(const char* fileName);

// The same as a stdio stream in binary mode, or nullptr.
std::FILE* openDataStream(const char* fileName);

enum class DataFileStatus { Ok, CannotOpen, TooLarge };

// Reads `fileName` into `out`. A directory, a pipe, a device, an unreadable file or a missing
// one is CannotOpen; a file longer than maxBytes is TooLarge and leaves its first maxBytes
// bytes in `out`.
DataFileStatus readDataFile(const char* fileName, std::size_t maxBytes, std::string& out);
