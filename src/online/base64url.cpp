// Base64url encoding.
#include "online/base64url.h"

// Packs each three bytes into a 24-bit number and cuts it into four 6-bit alphabet indexes; a tail
// is zero-filled on the right, and empty input gives an empty string.
std::string base64Url(const uint8_t* data, size_t size) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // The exact length, rounded up: 4 bytes give (16 + 2) / 3 = 6 characters.
  out.reserve((size * 4 + 2) / 3);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63u];
  }
  // One or two bytes left make two or three characters.
  if (i < size) {
    const size_t left = size - i;
    const uint32_t v = uint32_t(data[i]) << 16 | (left == 2 ? uint32_t(data[i + 1]) << 8 : 0u);
    out += kAlphabet[(v >> 18) & 63u];
    out += kAlphabet[(v >> 12) & 63u];
    if (left == 2) out += kAlphabet[(v >> 6) & 63u];
  }
  return out;
}
