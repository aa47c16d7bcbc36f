// System facts in the browser: no Windows version or processor to tell (the registration says
// "UNKNOWN"), the calendar clock, no program file, and random identities from the page's
// cryptographic generator.
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "sys/system_info.h"

namespace sys {
namespace {

class WebSystemInfo : public SystemInfo {
 public:
  uint32_t versionWord() override { return 0; }
  uint32_t processorType() override { return 0; }
  int64_t calendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  // The program is a page's module, not a file anybody could measure.
  bool programFilePath(char*, uint32_t) override { return false; }
  bool newGuid(uint8_t out[16]) override {
    // crypto.getRandomValues underneath.
    if (getentropy(out, 16) != 0) return false;
    // A random GUID as it lies in memory: the third part is a little-endian 16-bit word, so its
    // top nibble, the version, is in byte 7.
    out[7] = static_cast<uint8_t>((out[7] & 0x0F) | 0x40);
    out[8] = static_cast<uint8_t>((out[8] & 0x3F) | 0x80);
    return true;
  }
};

}  // namespace

template <>
SystemInfo& platform<SystemInfo>() {
  static WebSystemInfo instance;
  return instance;
}

}  // namespace sys
