// Native stand-in for the registry: keys and values in process memory, for unit tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sys {

struct MemoryRegistryValue {
  uint32_t type = 0;  // REG_SZ 1, REG_BINARY 3, REG_DWORD 4
  std::vector<uint8_t> bytes;
};

// Forgets every key.
void clearMemoryRegistry();
// True when the key exists; its class string is copied to className when given.
bool memoryRegistryKeyExists(const std::string& subKey, std::string* className = nullptr);
// Reads or plants a value directly, bypassing the RegistryKey interface.
bool memoryRegistryValue(const std::string& subKey, const std::string& name,
                         MemoryRegistryValue& out);
void setMemoryRegistryValue(const std::string& subKey, const std::string& name,
                            const MemoryRegistryValue& value);
// Makes every later open() fail, as for a user who may not write under HKEY_LOCAL_MACHINE.
void denyMemoryRegistry(bool deny);

}  // namespace sys
