// The settings store over the in-memory registry: the shared cases, the key path, and a store
// that could not be opened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/settings_store_cases.h"
#include "app/app_state.h"
#include "app/last_login.h"
#include "app/settings_store.h"
#include "sys/null/memory_registry.h"

namespace {

// This is the path that settingsKeyPath builds from the title "Plimo Adventures", so probe and
// store look at the same key.
const char kKey[] = "SOFTWARE\\nimbari\\Plimo_Adventures";

class MemoryProbe : public settings_cases::RegistryProbe {
 public:
  const char* key() const override { return kKey; }
  void removeKey() override { sys::clearMemoryRegistry(); }
  // The bytes are stored exactly as given, with no terminating zero added, so a case can plant
  // damaged or unterminated values.
  void plant(const char* name, uint32_t type, const std::string& bytes) override {
    sys::setMemoryRegistryValue(kKey, name,
                                {type, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  // A missing value returns false and leaves type and bytes as the caller had them.
  bool raw(const char* name, uint32_t& type, std::string& bytes) override {
    sys::MemoryRegistryValue value;
    if (!sys::memoryRegistryValue(kKey, name, value)) return false;
    type = value.type;
    bytes.assign(value.bytes.begin(), value.bytes.end());
    return true;
  }
  bool keyClass(std::string& className) override {
    return sys::memoryRegistryKeyExists(kKey, &className);
  }
};

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The registry is shared by all tests in the process, so its contents and the denied state are
  // reset before each one.
  void SetUp() override {
    sys::clearMemoryRegistry();
    sys::denyMemoryRegistry(false);
  }
  // Access is allowed again even when a test stops early on a failed assertion.
  void TearDown() override { sys::denyMemoryRegistry(false); }
};

TEST_F(SettingsStoreTest, SharedCasesOnTheMemoryRegistry) {
  MemoryProbe probe;
  settings_cases::runAll(probe);
}

TEST_F(SettingsStoreTest, KeyPathComesFromTheTitleWithBlanksAsUnderscores) {
  char path[100];
  settingsKeyPath("Plimo Adventures", path, sizeof path);
  EXPECT_STREQ(path, kKey);
  // The nine characters of "SOFTWARE\\" and the closing zero fill the ten bytes exactly, so the
  // path is cut there and still terminated.
  char tiny[10];
  settingsKeyPath("Plimo Adventures", tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "SOFTWARE\\");
}

TEST_F(SettingsStoreTest, AStoreThatCouldNotOpenReadsNothingAndWritesNothing) {
  // Access must be denied before open, which then fails; reads fall back to 0 and null, and no key
  // may appear.
  sys::denyMemoryRegistry(true);
  SettingsStore store;
  EXPECT_FALSE(store.open(kKey));
  EXPECT_EQ(store.readDword("time"), 0u);
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
  EXPECT_FALSE(store.writeDword("time", 5));
  EXPECT_FALSE(store.writeString("lastLogin", "x"));
  EXPECT_FALSE(sys::memoryRegistryKeyExists(kKey));
}

TEST_F(SettingsStoreTest, LastLoginIsTakenUpTo64CharactersAndOnlyFromAText) {
  struct Case {
    const char* name;
    uint32_t type;  // 0: no value
    std::string stored;
    std::string expected;
  } cases[] = {
      {"none", 0, "", ""},
      {"a name", 1, "anna@example.org", "anna@example.org"},
      {"64 characters", 1, std::string(64, 'n'), std::string(64, 'n')},
      {"longer than a name", 1, std::string(300, 'n'), std::string(64, 'n')},
      {"too long for the store", 1, std::string(1024, 'n'), ""},
      {"a number", 4, std::string("\x41\x00\x00\x00", 4), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sys::clearMemoryRegistry();
    if (c.type)
      sys::setMemoryRegistryValue(kKey, "lastLogin",
                                  {c.type, std::vector<uint8_t>(c.stored.begin(), c.stored.end())});
    SettingsStore store;
    ASSERT_TRUE(store.open(kKey));
    AppState app;
    // The old content proves that a login that cannot be read empties the field instead of leaving
    // it alone.
    std::strcpy(app.lastLogin, "left over");
    readLastLogin(store, app);
    EXPECT_EQ(std::string(app.lastLogin), c.expected);
  }
}

}  // namespace
