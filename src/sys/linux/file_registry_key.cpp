// Registry keys as sections of the settings file.
#include "sys/linux/file_registry_key.h"

#include <cstring>
#include <string>

namespace sys {
namespace {

// Carries out registry calls on a SettingsFile: open makes sure a section exists and remembers its
// path and class string, and query and the set calls then go to the file each time, since no value
// is kept here. The three set calls meet in store, which passes the bytes on with one of these
// type numbers. settings_format.cpp picks the text form by the same numbers, so the two lists must
// agree.
constexpr uint32_t kText = 1;
constexpr uint32_t kBinary = 3;
constexpr uint32_t kNumber = 4;

class FileRegistryKey : public RegistryKey {
 public:
  explicit FileRegistryKey(SettingsFile& file) : file_(file) {}

  bool open(const char* subKey, const char* className) override {
    // Closing first leaves the key closed when this open fails, instead of still on its earlier
    // section.
    close();
    if (!subKey) return false;
    if (!file_.openSection(subKey, className ? className : "")) return false;
    section_ = subKey;
    className_ = className ? className : "";
    open_ = true;
    return true;
  }

  bool query(const char* name, void* buffer, uint32_t& size, uint32_t* type) override {
    SettingsValue value;
    if (!open_ || !file_.read(section_, name ? name : "", value)) return false;
    // size comes in as the buffer's capacity and leaves as the value's length. On failure it stays
    // as it was: a 5-byte value asked for with size 4 returns false and leaves 4.
    if (value.bytes.size() > size || (!buffer && !value.bytes.empty())) return false;
    if (!value.bytes.empty()) std::memcpy(buffer, value.bytes.data(), value.bytes.size());
    size = static_cast<uint32_t>(value.bytes.size());
    if (type) *type = value.type;
    return true;
  }

  bool setDword(const char* name, uint32_t value) override {
    return store(name, kNumber, &value, sizeof value);
  }

  bool setString(const char* name, const char* text, uint32_t length) override {
    return store(name, kText, text, length);
  }

  bool setBinary(const char* name, const void* data, uint32_t length) override {
    return store(name, kBinary, data, length);
  }

  void close() override { open_ = false; }

 private:
  bool store(const char* name, uint32_t type, const void* data, uint32_t length) {
    if (!open_ || (!data && length)) return false;
    SettingsValue value;
    value.type = type;
    if (length) value.bytes.assign(static_cast<const char*>(data), length);
    return file_.write(section_, className_, name ? name : "", value);
  }

  SettingsFile& file_;
  std::string section_;
  std::string className_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<RegistryKey> makeFileRegistryKey(SettingsFile& file) {
  return std::make_unique<FileRegistryKey>(file);
}

}  // namespace sys
