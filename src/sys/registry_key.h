// Seam: one key of the registry under HKEY_LOCAL_MACHINE.
#pragma once

#include <cstdint>
#include <memory>
#include "sys/seam.h"

namespace sys {

class RegistryKey {
 public:
  virtual ~RegistryKey() = default;
  // Opens the sub-key of HKEY_LOCAL_MACHINE, creating it when missing with the given class string
  // (RegCreateKeyExA with KEY_ALL_ACCESS). Closes a key opened before. True on success.
  virtual bool open(const char* subKey, const char* className) = 0;
  // Reads the data of a value whatever its type: size is the room in buffer on entry and the
  // stored byte count on success; type, when given, receives the stored type (REG_SZ 1,
  // REG_BINARY 3, REG_DWORD 4). False when the key is closed, the value is missing or it does
  // not fit (RegQueryValueExA).
  virtual bool query(const char* name, void* buffer, uint32_t& size, uint32_t* type = nullptr) = 0;
  // Stores a REG_DWORD value.
  virtual bool setDword(const char* name, uint32_t value) = 0;
  // Stores a REG_SZ value of exactly length bytes of text (no terminator is added).
  virtual bool setString(const char* name, const char* text, uint32_t length) = 0;
  // Stores a REG_BINARY value of exactly length bytes.
  virtual bool setBinary(const char* name, const void* data, uint32_t length) = 0;
  // Closes the key if it is open.
  virtual void close() = 0;
};

// A new RegistryKey of the platform's back end; the core makes one with make<RegistryKey>().
template <>
std::unique_ptr<RegistryKey> makePlatform<RegistryKey>();

}  // namespace sys
