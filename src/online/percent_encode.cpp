// Percent-encoding.
#include "online/percent_encode.h"

#include <cstdint>

// Works byte by byte, so a multi-byte character becomes several escapes, and text already encoded
// is encoded again: "%" gives "%25".
std::string percentEncode(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Unsigned, as a negative char would give a negative digit index.
    const uint8_t c = static_cast<uint8_t>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    }
  }
  return out;
}
