// The two values the game keeps between runs ("lastLogin" and "time"), in one registry key under
// HKEY_LOCAL_MACHINE.
#pragma once

#include <cstdint>
#include <memory>

#include "sys/registry_key.h"

class SettingsStore {
 public:
  SettingsStore();
  virtual ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens or creates the sub-key of HKEY_LOCAL_MACHINE (class string "REG_DWORD").
  bool open(const char* subKey);
  // The 32-bit value, whatever its stored type; 0 when closed, missing or longer than 4 bytes.
  uint32_t readDword(const char* name);
  // The text value in the store's 1024-byte buffer, terminated after the bytes read; none when
  // closed, missing, stored as another type than text, or 1024 bytes or longer. Each call
  // replaces the previous result.
  const char* readString(const char* name);
  bool writeDword(const char* name, uint32_t value);
  // Stores the text without its terminator.
  bool writeString(const char* name, const char* text);
  bool isOpen() const { return open_; }

 private:
  std::unique_ptr<sys::RegistryKey> key;
  bool open_ = false;
  char textBuffer[1024];
};

// The program's one store (a static object, see services.cpp).
SettingsStore& settingsStore();

// Key of the game's settings: "SOFTWARE\nimbari\" and the window title with blanks as "_".
// Writes at most size bytes including the terminator.
void settingsKeyPath(const char* title, char* out, unsigned size);
