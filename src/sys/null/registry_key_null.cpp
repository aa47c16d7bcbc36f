// Native registry: a process-wide map of keys and values.
#include <cstring>
#include <map>
#include <string>

#include "sys/null/memory_registry.h"
#include "sys/registry_key.h"

namespace sys {
namespace {

// Holds the registry as one map from key path to class string and values, shared by every
// MemoryRegistryKey and the free functions below. open finds or adds a key and remembers its path;
// query and the setters look that path up again and fail once close has run. Closing drops only
// the object's access, and the data stays until clearMemoryRegistry. Paths and names are compared
// byte by byte, so case matters.
struct Key {
  std::string className;
  std::map<std::string, MemoryRegistryValue> values;
};

std::map<std::string, Key>& keys() {
  static std::map<std::string, Key> all;
  return all;
}
// Tested only in open, so an object opened earlier can still read and write.
bool denied = false;

class MemoryRegistryKey : public RegistryKey {
 public:
  bool open(const char* subKey, const char* className) override {
    // Closing first means that a refused open leaves the object closed, not still on its former
    // key.
    close();
    if (denied) return false;
    // emplace leaves an existing key as it is, so its values survive and className counts only
    // when the key is new.
    auto inserted = keys().emplace(subKey, Key{});
    if (inserted.second) inserted.first->second.className = className ? className : "";
    path_ = subKey;
    open_ = true;
    return true;
  }

  bool query(const char* name, void* buffer, uint32_t& size, uint32_t* type) override {
    if (!open_) return false;
    // Since the path is looked up anew, an object still open after clearMemoryRegistry finds an
    // empty key here.
    auto& values = keys()[path_].values;
    auto it = values.find(name ? name : "");
    // size comes in as the buffer's capacity and goes out as the value's length: a 4-byte value
    // with size 16 sets it to 4, while size 3 fails and stays 3.
    if (it == values.end() || it->second.bytes.size() > size) return false;
    // An empty vector may have a null data(), which memcpy must not be given.
    if (!it->second.bytes.empty())
      std::memcpy(buffer, it->second.bytes.data(), it->second.bytes.size());
    size = static_cast<uint32_t>(it->second.bytes.size());
    if (type) *type = it->second.type;
    return true;
  }

  bool setDword(const char* name, uint32_t value) override {
    if (!open_) return false;
    MemoryRegistryValue v{4, std::vector<uint8_t>(4)};
    std::memcpy(v.bytes.data(), &value, 4);
    keys()[path_].values[name ? name : ""] = v;
    return true;
  }

  bool setString(const char* name, const char* text, uint32_t length) override {
    if (!open_) return false;
    // Stores exactly length bytes, so a terminator is kept only when length counts it.
    keys()[path_].values[name ? name : ""] =
        MemoryRegistryValue{1, std::vector<uint8_t>(text, text + length)};
    return true;
  }

  bool setBinary(const char* name, const void* data, uint32_t length) override {
    if (!open_) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    keys()[path_].values[name ? name : ""] =
        MemoryRegistryValue{3, std::vector<uint8_t>(bytes, bytes + length)};
    return true;
  }

  void close() override { open_ = false; }

 private:
  std::string path_;
  bool open_ = false;
};

}  // namespace

template <>
std::unique_ptr<RegistryKey> makePlatform<RegistryKey>() {
  return std::make_unique<MemoryRegistryKey>();
}

void clearMemoryRegistry() {
  keys().clear();
}

bool memoryRegistryKeyExists(const std::string& subKey, std::string* className) {
  auto it = keys().find(subKey);
  if (it == keys().end()) return false;
  if (className) *className = it->second.className;
  return true;
}

bool memoryRegistryValue(const std::string& subKey, const std::string& name,
                         MemoryRegistryValue& out) {
  auto key = keys().find(subKey);
  if (key == keys().end()) return false;
  auto it = key->second.values.find(name);
  if (it == key->second.values.end()) return false;
  out = it->second;
  return true;
}

void setMemoryRegistryValue(const std::string& subKey, const std::string& name,
                            const MemoryRegistryValue& value) {
  // Adds a missing key with an empty class string, and works even while open is denied.
  keys()[subKey].values[name] = value;
}

void denyMemoryRegistry(bool deny) {
  denied = deny;
}

}  // namespace sys
