// System facts in the browser: no Windows version or processor to tell (the registration says
// "UNKNOWN"), the calendar clock, the module's own bytes as the program file, and random
// identities from the page's cryptographic generator.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
  // The module the page loaded, put where the program can read it before it started
  // (module_setup.js); a page that let emscripten fetch it has none.
  bool programFilePath(char* out, uint32_t size) override {
    static const char kModule[] = "/plimo.wasm";
    struct stat file;
    if (size < sizeof kModule || ::stat(kModule, &file) != 0 || !S_ISREG(file.st_mode))
      return false;
    std::snprintf(out, size, "%s", kModule);
    return true;
  }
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
