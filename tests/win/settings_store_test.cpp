// The settings store on the real registry under Wine: the same cases as natively.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/settings_store_cases.h"

namespace {

// Runs the shared settings cases against the system registry. Win32Probe gives those cases a way
// round the store: it plants raw values, reads back the stored type and bytes, and removes the
// key. Its methods work on one test key under HKEY_LOCAL_MACHINE, and those that open a handle
// close it before returning.
const char kKey[] = "SOFTWARE\\nimbari\\Plimo_Adventures_test";

class Win32Probe : public settings_cases::RegistryProbe {
 public:
  const char* key() const override { return kKey; }
  // The result is ignored, so removing a key that does not exist is no error.
  void removeKey() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
  void plant(const char* name, uint32_t type, const std::string& bytes) override {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // Stores exactly the bytes given; a string gets a terminator only if the case put one in.
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   DWORD(bytes.size()));
    RegCloseKey(key);
  }
  bool raw(const char* name, uint32_t& type, std::string& bytes) override {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    BYTE data[2048];
    // Size holds the buffer's capacity going in and the number of bytes stored coming out.
    DWORD size = sizeof data, storedType = 0;
    const bool found =
        RegQueryValueExA(key, name, nullptr, &storedType, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (!found) return false;
    type = storedType;
    // Copying by size keeps embedded zeros and a stored terminator visible to the case.
    bytes.assign(reinterpret_cast<const char*>(data), size);
    return true;
  }
  bool keyClass(std::string& className) override {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    char name[64] = {};
    DWORD length = sizeof name;
    const bool read =
        RegQueryInfoKeyA(key, name, &length, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    className = name;
    return read;
  }
};

TEST(SettingsStoreWin, SharedCasesOnTheRealRegistry) {
  Win32Probe probe;
  settings_cases::runAll(probe);
}

}  // namespace
