// A registry key kept as a section of the settings file, with the registry's contract: the same
// value types, exact bytes (text without a terminator), and a query that fails when the value
// does not fit.
#pragma once

#include <memory>

#include "sys/linux/settings_file.h"
#include "sys/registry_key.h"

namespace sys {

// A key of the given file; the file must outlive it.
std::unique_ptr<RegistryKey> makeFileRegistryKey(SettingsFile& file);

}  // namespace sys
