// What a registration says about the computer and the program: the clock-read rate, the system
// description and the program file's integrity value and length.
#pragma once

#include <cstdint>
#include <string>

#include "online/registration_body.h"

// How many calendar-clock reads the computer does in two whole seconds. Takes three to four
// seconds, during which nothing else runs.
int32_t measureClockRate();

// "CPU <kind> Ver <major>.<minor> Build <build>" from the packed version word and the processor
// type number.
std::string describeSystem(uint32_t versionWord, uint32_t processorType);
std::string describeSystem();

struct FileIntegrity {
  uint32_t integrity = 0;  // CRC-32 of every byte
  uint32_t byteCount = 0;
};
// The file read to its end as raw bytes; both 0 when it cannot be opened.
FileIntegrity fileIntegrity(const char* path);
// The same for the program's own file.
FileIntegrity programFileIntegrity();

// All four, for the registration body.
ProgramFacts gatherProgramFacts();
