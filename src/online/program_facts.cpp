// Measuring and describing the computer and the program file.
#include "online/program_facts.h"

#include <cstdint>
#include <cstdio>

#include "online/crc32.h"
#include "sys/system_info.h"

// Gathers what a registration reports: gatherProgramFacts first times the clock, then describes
// the system, then runs the program's own file through crc32Update in chunks. Nothing is kept
// between calls, so each one repeats the wait and the file read. A file that cannot be opened
// shows only as zeros.
int32_t measureClockRate() {
  sys::SystemInfo& system = sys::use<sys::SystemInfo>();
  const int64_t t0 = system.calendarSeconds();
  // Waits for a second to begin, so that whole seconds are counted: from t0 = 10 it ends when the
  // clock turns 12, and the reads showing 12 or 13 count.
  while (system.calendarSeconds() < t0 + 2) {
  }
  const int64_t t1 = system.calendarSeconds();
  int32_t count = 0;
  while (system.calendarSeconds() <= t1 + 1 && count < INT32_MAX) ++count;
  return count;
}

// The low byte is the major version, the next the minor, the high half the build: 0x0A280105 gives
// "Ver 5.1 Build 2600".
std::string describeSystem(uint32_t versionWord, uint32_t processorType) {
  const unsigned major = versionWord & 0xFF;
  const unsigned minor = (versionWord >> 8) & 0xFF;
  unsigned build = versionWord >> 16;
  // The top bit is a flag, not part of the build: it is masked off below major 4, and from 4 on
  // the build reads 0.
  if (versionWord & 0x80000000u) build = major < 4 ? (build & 0x7FFF) : 0;
  const char* kind = "UNKNOWN";
  switch (processorType) {
    case 386:
      kind = "INTEL 386";
      break;
    case 486:
      kind = "INTEL 486";
      break;
    case 586:
      kind = "INTEL PENTIUM";
      break;
    case 4000:
      kind = "MIPS R4000";
      break;
    case 21064:
      kind = "ALPHA 21064";
      break;
    default:
      break;
  }
  char text[96];
  std::snprintf(text, sizeof text, "CPU %s Ver %u.%u Build %u", kind, major, minor, build);
  return text;
}

std::string describeSystem() {
  sys::SystemInfo& system = sys::use<sys::SystemInfo>();
  return describeSystem(system.versionWord(), system.processorType());
}

FileIntegrity fileIntegrity(const char* path) {
  FileIntegrity result;
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return result;
  unsigned char chunk[16384];
  uint32_t crc = 0;
  uint32_t count = 0;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n == 0) break;
    crc = crc32Update(crc, chunk, n);
    count += static_cast<uint32_t>(n);
  }
  std::fclose(file);
  result.integrity = crc;
  result.byteCount = count;
  return result;
}

FileIntegrity programFileIntegrity() {
  char path[1024];
  if (!sys::use<sys::SystemInfo>().programFilePath(path, sizeof path)) return FileIntegrity();
  return fileIntegrity(path);
}

ProgramFacts gatherProgramFacts() {
  ProgramFacts facts;
  facts.clockRate = measureClockRate();
  facts.system = describeSystem();
  const FileIntegrity file = programFileIntegrity();
  facts.integrity = file.integrity;
  facts.byteCount = file.byteCount;
  return facts;
}
