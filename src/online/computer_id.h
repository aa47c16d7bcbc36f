// The computer's identity: a GUID made once per computer and kept in the registry under
// HKEY_LOCAL_MACHINE, sent with every registration and in the addresses opened in the browser.
#pragma once

#include <cstdint>
#include <string>

// The 16 bytes as a Windows GUID lies in memory: a 32-bit, two 16-bit (all little-endian) and
// eight 8-bit parts.
struct ComputerId {
  uint8_t bytes[16];
};

constexpr char kComputerIdKey[] = "SOFTWARE\\nim-bari\\ComputerID";

// The identity of this run; all zero until ensureComputerId has read or made it.
const ComputerId& computerId();

// Reads "ID" from the key (opened or created with class "classx"), or makes a new GUID and stores
// it there as 16 REG_BINARY bytes. When the key cannot be opened the identity stays as it was.
void ensureComputerId();

// The standard text form: 36 characters, upper-case hex, hyphens after the 8th, 12th, 16th and
// 20th digit, no braces.
std::string guidText(const ComputerId& id);
