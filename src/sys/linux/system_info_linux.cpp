// System facts from Linux: uname, the calendar clock, /proc/self/exe and getrandom.
#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "sys/linux/system_facts.h"
#include "sys/system_info.h"

namespace sys {
namespace {

// Answers the program's questions about the machine with Linux system calls. The strings from
// uname go through packedVersionWord and processorTypeOf, and a failed uname counts as 0. The
// object keeps no state between calls, so they can come in any order.
class LinuxSystemInfo : public SystemInfo {
 public:
  uint32_t versionWord() override {
    struct utsname names;
    return ::uname(&names) == 0 ? packedVersionWord(names.release) : 0;
  }
  uint32_t processorType() override {
    struct utsname names;
    return ::uname(&names) == 0 ? processorTypeOf(names.machine) : 0;
  }
  int64_t calendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  bool programFilePath(char* out, uint32_t size) override {
    if (size == 0) return false;
    const ssize_t n = ::readlink("/proc/self/exe", out, size);
    // A name that filled the buffer may have been cut short.
    if (n <= 0 || static_cast<size_t>(n) >= size) {
      out[0] = 0;
      return false;
    }
    // readlink writes no terminator; n is below size here, so the zero still fits.
    out[n] = 0;
    return true;
  }
  bool newGuid(uint8_t out[16]) override {
    size_t got = 0;
    // getrandom can be interrupted or deliver fewer bytes than asked, so the loop continues behind
    // those already received.
    while (got < 16) {
      const ssize_t n = ::getrandom(out + got, 16 - got, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    markRandomGuid(out);
    return true;
  }
};

}  // namespace

template <>
SystemInfo& platform<SystemInfo>() {
  static LinuxSystemInfo instance;
  return instance;
}

}  // namespace sys
