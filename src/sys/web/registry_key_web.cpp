// The registry seam in the browser: the page's localStorage, one item per value, named by the
// key's path and the value's name ("SOFTWARE\nimbari\Plimo_Adventures\time"), holding the type and
// the exact bytes ("dword:123", "sz:anna@example.org", "hex:00ff..."). Texts are the game's
// Latin-1, one character a byte. Storage the page may not use (turned off, full) gives the
// defaults and the game runs on.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "sys/registry_key.h"

namespace {

// The JavaScript below is laid out by hand.
// clang-format off
// Whether the page may read and write its localStorage (it throws where the user forbids it).
EM_JS(int, web_storage_usable, (), {
  try {
    const probe = "plimo-probe";
    window.localStorage.setItem(probe, "1");
    window.localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

// The item's text as bytes into out (at most size); its whole length, or -1 when there is none.
EM_JS(int, web_storage_get, (const char* name, int nameLength, char* out, int size), {
  let text = null;
  try {
    let key = "";
    for (let i = 0; i < nameLength; ++i) key += String.fromCharCode(HEAPU8[name + i]);
    text = window.localStorage.getItem(key);
  } catch (e) {
    return -1;
  }
  if (text === null) return -1;
  for (let i = 0; i < text.length && i < size; ++i) HEAPU8[out + i] = text.charCodeAt(i) & 0xFF;
  return text.length;
});

EM_JS(int, web_storage_set, (const char* name, int nameLength, const char* bytes, int length), {
  try {
    let key = "";
    for (let i = 0; i < nameLength; ++i) key += String.fromCharCode(HEAPU8[name + i]);
    let text = "";
    for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
    window.localStorage.setItem(key, text);
    return 1;
  } catch (e) {
    return 0;  // full, or forbidden since
  }
});
// clang-format on

constexpr uint32_t kTypeString = 1, kTypeBinary = 3, kTypeDword = 4;
// The longest item read back; the game's values are a few dozen bytes.
constexpr int kLongestItem = 4096;

bool readItem(const std::string& name, std::string& text) {
  text.resize(kLongestItem);
  const int length = web_storage_get(name.data(), int(name.size()), &text[0], kLongestItem);
  if (length < 0 || length > kLongestItem) return false;
  text.resize(size_t(length));
  return true;
}

bool writeItem(const std::string& name, const std::string& text) {
  return web_storage_set(name.data(), int(name.size()), text.data(), int(text.size())) == 1;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The type and bytes of an item's text; false for a text this back end did not write.
bool decode(const std::string& text, uint32_t& type, std::string& bytes) {
  bytes.clear();
  if (text.compare(0, 3, "sz:") == 0) {
    type = kTypeString;
    bytes = text.substr(3);
    return true;
  }
  if (text.compare(0, 6, "dword:") == 0) {
    const std::string digits = text.substr(6);
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    unsigned long long value = 0;
    for (char c : digits) value = value * 10 + unsigned(c - '0');
    if (value > 0xFFFFFFFFull) return false;
    const uint32_t dword = uint32_t(value);
    type = kTypeDword;
    bytes.assign(reinterpret_cast<const char*>(&dword), 4);
    return true;
  }
  if (text.compare(0, 4, "hex:") == 0) {
    const std::string digits = text.substr(4);
    if (digits.size() % 2 != 0) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
      const int high = hexDigit(digits[i]), low = hexDigit(digits[i + 1]);
      if (high < 0 || low < 0) return false;
      bytes += char(high << 4 | low);
    }
    type = kTypeBinary;
    return true;
  }
  return false;
}

}  // namespace

namespace sys {
namespace {

class StorageRegistryKey : public RegistryKey {
 public:
  bool open(const char* subKey, const char* className) override {
    close();
    if (!subKey || !web_storage_usable()) return false;
    path_ = subKey;
    // The key itself, with its class, so that it exists once created, as a registry key does.
    std::string marker;
    if (!readItem(path_, marker) &&
        !writeItem(path_, std::string("class:") + (className ? className : "")))
      return false;
    open_ = true;
    return true;
  }

  bool query(const char* name, void* buffer, uint32_t& size, uint32_t* type) override {
    std::string text, bytes;
    uint32_t stored = 0;
    if (!open_ || !readItem(itemName(name), text) || !decode(text, stored, bytes) ||
        bytes.size() > size)
      return false;
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    size = uint32_t(bytes.size());
    if (type) *type = stored;
    return true;
  }

  bool setDword(const char* name, uint32_t value) override {
    return open_ && writeItem(itemName(name), "dword:" + std::to_string(value));
  }

  bool setString(const char* name, const char* text, uint32_t length) override {
    return open_ && writeItem(itemName(name), "sz:" + std::string(text, length));
  }

  bool setBinary(const char* name, const void* data, uint32_t length) override {
    if (!open_) return false;
    std::string text = "hex:";
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < length; ++i) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02x", unsigned(bytes[i]));
      text += pair;
    }
    return writeItem(itemName(name), text);
  }

  void close() override { open_ = false; }

 private:
  std::string itemName(const char* name) const { return path_ + "\\" + (name ? name : ""); }

  std::string path_;
  bool open_ = false;
};

}  // namespace

template <>
std::unique_ptr<RegistryKey> makePlatform<RegistryKey>() {
  return std::make_unique<StorageRegistryKey>();
}

}  // namespace sys
