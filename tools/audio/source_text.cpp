// Line helpers shared by the effect and song tools.
#include "source_text.h"

#include <sstream>

std::vector<std::string> wordsOf(std::string line) {
  const size_t hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
  std::istringstream split(line);
  std::vector<std::string> words;
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}
