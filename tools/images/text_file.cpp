// Reading text source files.
#include "images/text_file.h"

#include <fstream>
#include <sstream>

namespace images {

// Copies a file's contents into text; if opening fails, it sets error and leaves text alone. An
// empty file succeeds.
bool readTextFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream all;
  all << file.rdbuf();
  text = all.str();
  return true;
}

}  // namespace images
