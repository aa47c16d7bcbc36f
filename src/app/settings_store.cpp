// The settings store over the registry seam.
#include "app/settings_store.h"

#include <cstring>

namespace {
constexpr uint32_t kRegistryText = 1;  // REG_SZ, the type the store writes its texts with
}  // namespace

SettingsStore::SettingsStore() {
  textBuffer[0] = 0;
}

SettingsStore::~SettingsStore() {
  if (key) key->close();
}

bool SettingsStore::open(const char* subKey) {
  if (!key) key = sys::make<sys::RegistryKey>();
  open_ = key->open(subKey, "REG_DWORD");
  return open_;
}

uint32_t SettingsStore::readDword(const char* name) {
  if (!open_) return 0;
  uint32_t value = 0;
  uint32_t size = sizeof value;
  if (!key->query(name, &value, size)) return 0;
  return value;
}

const char* SettingsStore::readString(const char* name) {
  if (!open_) return nullptr;
  uint32_t size = sizeof textBuffer;
  uint32_t type = 0;
  if (!key->query(name, textBuffer, size, &type)) return nullptr;
  // A number or binary data under a text's name is not a text: its bytes would come back as a
  // garbled name, cut at the first zero byte.
  if (type != kRegistryText) return nullptr;
  // The registry may add a terminator of its own when there is room; a value that fills the
  // whole buffer without one leaves no room for ours and reads as none.
  if (size >= sizeof textBuffer) {
    if (textBuffer[sizeof textBuffer - 1] != 0) return nullptr;
    size = sizeof textBuffer - 1;
  }
  textBuffer[size] = 0;
  return textBuffer;
}

bool SettingsStore::writeDword(const char* name, uint32_t value) {
  return open_ && key->setDword(name, value);
}

bool SettingsStore::writeString(const char* name, const char* text) {
  return open_ && key->setString(name, text, static_cast<uint32_t>(std::strlen(text)));
}

void settingsKeyPath(const char* title, char* out, unsigned size) {
  static const char prefix[] = "SOFTWARE\\nimbari\\";
  unsigned n = 0;
  for (const char* p = prefix; *p && n + 1 < size; ++p) out[n++] = *p;
  for (const char* p = title; *p && n + 1 < size; ++p) out[n++] = (*p == ' ') ? '_' : *p;
  if (size) out[n] = 0;
}
