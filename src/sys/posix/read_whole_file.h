// Reading a whole file from disk within a size limit, for the back ends that run on POSIX
// systems (the native test layer, the Linux program).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sys {

// Reads the file into out. False, leaving out alone, when it cannot be opened, is not a plain file
// (a device or a named pipe would block or never end), is empty or larger than limit, or cannot be
// read completely.
bool readWholeFile(const std::string& path, uint32_t limit, std::vector<uint8_t>& out);

}  // namespace sys
