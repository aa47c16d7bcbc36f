// Fuzz target for the settings the game reads back at start: any stored bytes, of any value type,
// read as the "lastLogin" text (only a text value counts as one) and the "time" number. Another program (or a damaged registry) may
// have written them, so a text must come back terminated inside the store's buffer and hold no
// more than was stored, and what the store writes must read back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings_store.h"
#include "sys/null/memory_registry.h"

namespace {
constexpr char kKey[] = "SOFTWARE\\fuzz";
constexpr size_t kBufferBytes = 1024;  // the store's text buffer
constexpr uint32_t kRegistryText = 1;  // REG_SZ: the one type read as a text
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  sys::clearMemoryRegistry();
  // The first byte picks the value type (text, binary, number or anything else); the rest is
  // the value, planted under both names.
  const uint32_t type = data[0] % 5;
  const std::vector<uint8_t> value(data + 1, data + size);
  sys::setMemoryRegistryValue(kKey, "lastLogin", {type, value});
  sys::setMemoryRegistryValue(kKey, "time", {type, value});

  SettingsStore store;
  if (!store.open(kKey)) std::abort();
  const char* text = store.readString("lastLogin");
  if (text) {
    const void* end = std::memchr(text, 0, kBufferBytes);
    if (!end) std::abort();
    const size_t length = size_t(static_cast<const char*>(end) - text);
    if (length > value.size() || (length > 0 && std::memcmp(text, value.data(), length) != 0))
      std::abort();
  } else if (type == kRegistryText && value.size() < kBufferBytes) {
    std::abort();  // a text that fits the buffer is read; other types read as none
  }
  const uint32_t number = store.readDword("time");
  if (value.size() > 4 && number != 0) std::abort();

  // Text up to the first zero byte (as the game would hold it) round-trips.
  const std::string written(value.begin(), value.end());
  if (!store.writeString("lastLogin", written.c_str())) std::abort();
  const char* back = store.readString("lastLogin");
  const size_t writtenLength = std::strlen(written.c_str());
  const bool readsBack = back && std::strcmp(back, written.c_str()) == 0;
  if (readsBack != (writtenLength < kBufferBytes)) std::abort();
  sys::clearMemoryRegistry();
  return 0;
}
