// The scrambling of the registration fields: every byte combined with one byte of the build's
// 8-byte key and written as two upper-case hexadecimal digits. The score server holds the same
// key (a build setting) and undoes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kScrambleKeyLength = 8;

// The key this program was built with.
const uint8_t* scrambleKey();

// Twice as many characters as text has bytes, only 0-9 and A-F; empty for an empty text.
std::string scrambleField(const std::string& text);
