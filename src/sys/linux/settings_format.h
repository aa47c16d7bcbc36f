// The text of the Linux program's settings file: one section per registry key path, each value
// with its registry type and its exact bytes. Every byte that could be taken for the file's own
// syntax (line ends, "=", "[", "]", "\", control and non-ASCII bytes, a leading blank, "@", "#"
// or ";", a trailing blank) is written as an escape, so any name or text comes back as it went
// in:
//
//   [SOFTWARE\\nimbari\\Plimo_Adventures]
//   @class=REG_DWORD
//   time=dword:123456
//   lastLogin=sz:anna@example.org
//   ID=hex:00112233445566778899aabbccddeeff
//   other=hex(7):6100
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sys {

struct SettingsValue {
  uint32_t type = 0;  // REG_SZ 1, REG_BINARY 3, REG_DWORD 4, or any other registry type
  std::string bytes;
};

struct SettingsSection {
  std::string path;       // the key's path, such as "SOFTWARE\nimbari\Plimo_Adventures"
  std::string className;  // the class string the key was created with
  std::vector<std::pair<std::string, SettingsValue>> values;

  // Names are matched without regard to ASCII case, as the registry matches them.
  const SettingsValue* find(const std::string& name) const;
  void set(const std::string& name, const SettingsValue& value);
};

struct SettingsDocument {
  std::vector<SettingsSection> sections;

  // Paths are matched without regard to ASCII case, as the registry matches them.
  const SettingsSection* find(const std::string& path) const;
  SettingsSection* find(const std::string& path);
  // The section of the path, added at the end with the class when missing.
  SettingsSection& section(const std::string& path, const std::string& className);
};

// The file's text for the document.
std::string formatSettings(const SettingsDocument& document);

// Reads the text into document. False, leaving document alone, when any line is not one the
// format allows (the file is damaged): an unknown escape or type, a number out of range, a value
// outside a section, a name or section given twice.
bool parseSettings(const std::string& text, SettingsDocument& document);

}  // namespace sys
