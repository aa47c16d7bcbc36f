// Fuzz target for the Linux program's settings file text: a user may edit the file or a disk may
// damage it. Any text either is refused whole or reads as a document that, written again, reads
// back the same, name for name and byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sys/linux/settings_format.h"

namespace {

bool same(const sys::SettingsDocument& a, const sys::SettingsDocument& b) {
  if (a.sections.size() != b.sections.size()) return false;
  for (size_t s = 0; s < a.sections.size(); ++s) {
    const auto& x = a.sections[s];
    const auto& y = b.sections[s];
    if (x.path != y.path || x.className != y.className || x.values.size() != y.values.size())
      return false;
    for (size_t v = 0; v < x.values.size(); ++v)
      if (x.values[v].first != y.values[v].first ||
          x.values[v].second.type != y.values[v].second.type ||
          x.values[v].second.bytes != y.values[v].second.bytes)
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sys::SettingsDocument read;
  if (!sys::parseSettings(text, read)) return 0;
  sys::SettingsDocument again;
  if (!sys::parseSettings(sys::formatSettings(read), again) || !same(read, again)) std::abort();
  return 0;
}
