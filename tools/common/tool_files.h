// Whole-file reading and writing for the asset tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole text file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& text);
// Writes bytes to a new file; false when it cannot be written completely.
bool writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
