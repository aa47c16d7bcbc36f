// The Linux program's settings file, where the Windows program has its registry keys:
// $XDG_CONFIG_HOME/plimo/settings.ini, or ~/.config/plimo/settings.ini. Every change reads the
// file, changes it and writes it whole to a temporary file that is flushed and renamed over it,
// under a lock of the folder, so neither a crash nor a second copy of the game leaves half a file.
// Where the settings cannot be kept the game plays with defaults, after one warning on standard
// error.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "sys/linux/settings_format.h"

namespace sys {

// The program's folder of the user's configuration, $XDG_CONFIG_HOME/plimo or ~/.config/plimo;
// empty when there is no home folder to put it in.
std::string configFolder();
// The settings file's path in it; empty when there is no home folder to put it in.
std::string defaultSettingsPath();

class SettingsFile {
 public:
  // A file larger than this is not read: no settings of ours come near it.
  static constexpr uint32_t kMaxBytes = 1 << 20;

  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Makes sure the folder exists and may be written, and that the section exists (added with the
  // class string when missing). False when the settings cannot be kept there.
  bool openSection(const std::string& section, const std::string& className);
  // The value as the file holds it now. False when it is missing, or the file is missing, damaged
  // or unreadable.
  bool read(const std::string& section, const std::string& name, SettingsValue& value);
  // Stores the value in the section (added with the class string when missing). False, with the
  // file as it was, when it cannot be written or would grow past kMaxBytes.
  bool write(const std::string& section, const std::string& className, const std::string& name,
             const SettingsValue& value);

  const std::string& path() const { return path_; }

 private:
  enum class Found { Document, Nothing, Damaged };
  Found load(SettingsDocument& document);
  bool makeFolder();
  // Applies change (true when it changed the document) to the file as it is now, and writes the
  // result unless nothing changed in a readable file.
  template <typename Change>
  bool update(Change change);
  bool replaceFile(const std::string& text, bool setAsideOld);
  void warn(const std::string& message);

  std::string path_;
  bool warned_ = false;
};

// The process's settings file, at defaultSettingsPath().
SettingsFile& settingsFile();

}  // namespace sys
