// Field scrambling with the build's key.
#include "online/scramble_field.h"

#include "build_settings.h"

namespace {
// XORs each byte with the key byte at its position modulo 8, starting afresh for every field, and
// writes the high half first: 0x4A with key byte 0x0F gives 45.
const uint8_t kKey[kScrambleKeyLength] = PLIMO_SCRAMBLE_KEY;
}  // namespace

const uint8_t* scrambleKey() {
  return kKey;
}

std::string scrambleField(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]) ^ kKey[i % kScrambleKeyLength];
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}
