// The plain-text sources of the sound tools: lines as words (whole files come from
// tool_files.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tool_files.h"

// The blank-separated words of a line, without its '#' comment.
std::vector<std::string> wordsOf(std::string line);
