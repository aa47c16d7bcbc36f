// Reading a whole text source file (palette tables, text maps).
#pragma once

#include <string>

namespace images {

// False, with a message naming the file, when it cannot be read.
bool readTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace images
