// File and line helpers shared by the effect and song tools.
#include "source_text.h"

#include <cstdio>
#include <fstream>
#include <sstream>

bool readTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path);
  std::stringstream contents;
  contents << in.rdbuf();
  if (!in) return false;
  text = contents.str();
  return true;
}

bool writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

std::vector<std::string> wordsOf(std::string line) {
  const size_t hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
  std::istringstream split(line);
  std::vector<std::string> words;
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}
