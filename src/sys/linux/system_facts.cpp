// Packing the Linux facts into the Windows forms, see system_facts.h.
#include "sys/linux/system_facts.h"

#include <cstring>

namespace sys {
namespace {

// The decimal number at text, at most limit; moves text past its digits. 0 without digits.
uint32_t number(const char*& text, uint32_t limit) {
  uint32_t n = 0;
  bool over = false;
  for (; *text >= '0' && *text <= '9'; ++text) {
    n = n * 10 + static_cast<uint32_t>(*text - '0');
    if (n > limit) {
      over = true;
      n = limit + 1;  // stays bounded however many digits follow
    }
  }
  return over ? 0 : n;
}

}  // namespace

uint32_t packedVersionWord(const char* release) {
  if (!release) return 0;
  const char* at = release;
  const uint32_t major = number(at, 255);
  uint32_t minor = 0;
  uint32_t build = 0;
  if (*at == '.') {
    ++at;
    minor = number(at, 255);
    if (*at == '.') {
      ++at;
      build = number(at, 0x7FFF);
    }
  }
  return major | minor << 8 | build << 16;
}

uint32_t processorTypeOf(const char* machine) {
  struct Entry {
    const char* name;
    uint32_t type;
  };
  static const Entry kTable[] = {
      {"i386", 386},    {"i486", 486},  {"i586", 586},    {"i686", 586},
      {"x86_64", 8664}, {"mips", 4000}, {"alpha", 21064},
  };
  if (!machine) return 0;
  for (const Entry& e : kTable)
    if (std::strcmp(machine, e.name) == 0) return e.type;
  return 0;
}

void markRandomGuid(uint8_t bytes[16]) {
  // The third part is a little-endian 16-bit word: its top nibble, the version, is in byte 7.
  bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
}

}  // namespace sys
