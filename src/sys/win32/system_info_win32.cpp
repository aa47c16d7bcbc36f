// System facts from Windows: GetVersion, GetSystemInfo, the module file name, CoCreateGuid.
#include <windows.h>

#include <objbase.h>

#include <cstring>
#include <ctime>

#include "sys/system_info.h"

namespace sys {
namespace {

class Win32SystemInfo : public SystemInfo {
 public:
  uint32_t versionWord() override {
    // GetVersion is deprecated in newer SDK headers but is exactly the word we describe.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return static_cast<uint32_t>(GetVersion());
#pragma GCC diagnostic pop
  }
  uint32_t processorType() override {
    SYSTEM_INFO info;
    std::memset(&info, 0, sizeof info);
    GetSystemInfo(&info);
    return info.dwProcessorType;
  }
  int64_t calendarSeconds() override {
    return static_cast<int64_t>(std::time(nullptr));
  }
  bool programFilePath(char* out, uint32_t size) override {
    if (size == 0) return false;
    DWORD n = GetModuleFileNameA(nullptr, out, size);
    // A name that filled the buffer was cut short.
    if (n == 0 || n >= size) {
      out[0] = 0;
      return false;
    }
    return true;
  }
  bool newGuid(uint8_t out[16]) override {
    GUID guid;
    if (CoCreateGuid(&guid) != S_OK) return false;
    static_assert(sizeof guid == 16, "a GUID is 16 bytes");
    std::memcpy(out, &guid, 16);
    return true;
  }
};

}  // namespace

template <>
SystemInfo& platform<SystemInfo>() {
  static Win32SystemInfo instance;
  return instance;
}

}  // namespace sys
