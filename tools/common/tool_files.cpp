// Whole-file reading and writing for the asset tools.
#include "tool_files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

bool readTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream contents;
  // For an empty file this sets the fail state of contents only, so the result is still true, with
  // empty text.
  contents << in.rdbuf();
  text = contents.str();
  return true;
}

bool writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // Closing comes first so that it happens even after a short write.
  return std::fclose(out) == 0 && written;
}
