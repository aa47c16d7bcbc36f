// What the drawn shell shows and does, one JSON line each, for the end-to-end tests and anyone
// automating the program: the file named by PLIMO_SHELL_TRACE, nothing when it is not set. A
// password field is written as it is drawn, masked.
#pragma once

#include <string>

// Appends the line (a JSON object, without the line feed).
void shellTrace(const std::string& json);
bool shellTracing();
// A JSON string of Latin-1 text, quoted and escaped.
std::string jsonText(const std::string& latin1);
