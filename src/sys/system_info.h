// Seam: the facts about the computer and the program that travel with a score registration, and a
// source of new GUIDs for the computer identity.
#pragma once

#include <cstdint>

#include "sys/seam.h"

namespace sys {

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  // The packed version word of the system (GetVersion).
  virtual uint32_t versionWord() = 0;
  // The processor type number, such as 386, 486 or 586 (GetSystemInfo).
  virtual uint32_t processorType() = 0;
  // The calendar clock in whole seconds (time).
  virtual int64_t calendarSeconds() = 0;
  // The program's own file name, terminated, in at most size bytes (GetModuleFileNameA). False
  // when it is not known or does not fit.
  virtual bool programFilePath(char* out, uint32_t size) = 0;
  // A new GUID as it lies in memory (CoCreateGuid). False when none could be made.
  virtual bool newGuid(uint8_t out[16]) = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with use<SystemInfo>().
template <>
SystemInfo& platform<SystemInfo>();

}  // namespace sys
