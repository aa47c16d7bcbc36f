// The Linux program's registry keys: sections of its settings file.
#include "sys/linux/file_registry_key.h"
#include "sys/linux/settings_file.h"
#include "sys/registry_key.h"

namespace sys {

template <>
std::unique_ptr<RegistryKey> makePlatform<RegistryKey>() {
  return makeFileRegistryKey(settingsFile());
}

}  // namespace sys
