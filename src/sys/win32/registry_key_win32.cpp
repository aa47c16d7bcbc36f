// Registry keys under HKEY_LOCAL_MACHINE.
#include <windows.h>

#include "sys/registry_key.h"

namespace sys {
namespace {

// Holds at most one open registry key and reads or writes its values. open must succeed first:
// without a key, query and the setters return false. Opening another key, calling close or
// destroying the object releases the current one.
class Win32RegistryKey : public RegistryKey {
 public:
  ~Win32RegistryKey() override { close(); }

  bool open(const char* subKey, const char* className) override {
    close();
    DWORD disposition = 0;
    HKEY opened = nullptr;
    // Creates the key when it does not exist, so success does not mean it was there before. Full
    // access is requested, which makes this fail for an account without write rights, even if it
    // only wants to read.
    LONG result =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, const_cast<char*>(className),
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened, &disposition);
    if (result != ERROR_SUCCESS) return false;
    key_ = opened;
    return true;
  }

  bool query(const char* name, void* buffer, uint32_t& size, uint32_t* type) override {
    if (!key_) return false;
    // size goes in as the buffer's capacity and comes out as the bytes stored. If the value does
    // not fit, the call fails and size and type keep the caller's values.
    DWORD bytes = size;
    DWORD storedType = REG_NONE;
    LONG result =
        RegQueryValueExA(key_, name, nullptr, &storedType, static_cast<BYTE*>(buffer), &bytes);
    if (result != ERROR_SUCCESS) return false;
    size = bytes;
    if (type) *type = storedType;
    return true;
  }

  bool setDword(const char* name, uint32_t value) override {
    if (!key_) return false;
    DWORD data = value;
    return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                          sizeof data) == ERROR_SUCCESS;
  }

  bool setString(const char* name, const char* text, uint32_t length) override {
    if (!key_) return false;
    // length is passed on unchanged, and for REG_SZ Windows expects it to count the terminator:
    // "abc" takes 4.
    return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), length) ==
           ERROR_SUCCESS;
  }

  bool setBinary(const char* name, const void* data, uint32_t length) override {
    if (!key_) return false;
    return RegSetValueExA(key_, name, 0, REG_BINARY, static_cast<const BYTE*>(data), length) ==
           ERROR_SUCCESS;
  }

  void close() override {
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

template <>
std::unique_ptr<RegistryKey> makePlatform<RegistryKey>() {
  return std::make_unique<Win32RegistryKey>();
}

}  // namespace sys
