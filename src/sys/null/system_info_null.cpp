// Native system facts: the calendar clock of the C library, no program file, counted GUIDs.
#include <cstring>
#include <ctime>

#include "sys/system_info.h"

namespace sys {
namespace {

class NullSystemInfo : public SystemInfo {
 public:
  uint32_t versionWord() override { return 0; }
  uint32_t processorType() override { return 0; }
  int64_t calendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  bool programFilePath(char*, uint32_t) override { return false; }
  bool newGuid(uint8_t out[16]) override {
    // Distinct within a run, which is all a native program can ask of it.
    ++made;
    std::memset(out, 0, 16);
    std::memcpy(out, &made, sizeof made);
    out[15] = 0x4e;
    return true;
  }

 private:
  uint32_t made = 0;
};

}  // namespace

template <>
SystemInfo& platform<SystemInfo>() {
  static NullSystemInfo instance;
  return instance;
}

}  // namespace sys
