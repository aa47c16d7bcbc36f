// The plain-text sources of the sound tools: whole files in, files out, and lines as words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& text);
// Writes bytes to a new file; false when it cannot be written completely.
bool writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The blank-separated words of a line, without its '#' comment.
std::vector<std::string> wordsOf(std::string line);
