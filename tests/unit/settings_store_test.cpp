// The settings store over the in-memory registry: first run, sizes at the limit, types, and a
// store that could not be opened.
#include <gtest/gtest.h>

#include <string>

#include "app/settings_store.h"
#include "sys/null/memory_registry.h"

namespace {

const char kKey[] = "SOFTWARE\\nimbari\\Plimo_Adventures";

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::clearMemoryRegistry();
    sys::denyMemoryRegistry(false);
  }
  void TearDown() override { sys::denyMemoryRegistry(false); }

  void plant(const char* name, uint32_t type, const std::string& bytes) {
    sys::setMemoryRegistryValue(kKey, name,
                                {type, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
};

TEST_F(SettingsStoreTest, KeyPathComesFromTheTitleWithBlanksAsUnderscores) {
  char path[100];
  settingsKeyPath("Plimo Adventures", path, sizeof path);
  EXPECT_STREQ(path, kKey);
  char tiny[10];
  settingsKeyPath("Plimo Adventures", tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "SOFTWARE\\");
}

TEST_F(SettingsStoreTest, FirstRunCreatesTheKeyWithItsClassAndFindsNoValues) {
  SettingsStore store;
  ASSERT_TRUE(store.open(kKey));
  std::string className;
  ASSERT_TRUE(sys::memoryRegistryKeyExists(kKey, &className));
  EXPECT_EQ(className, "REG_DWORD");
  EXPECT_EQ(store.readDword("time"), 0u);
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
}

TEST_F(SettingsStoreTest, TextIsStoredWithoutTerminatorAndReadBackIntact) {
  SettingsStore store;
  ASSERT_TRUE(store.open(kKey));
  ASSERT_TRUE(store.writeString("lastLogin", "player@example.org"));
  sys::MemoryRegistryValue stored;
  ASSERT_TRUE(sys::memoryRegistryValue(kKey, "lastLogin", stored));
  EXPECT_EQ(stored.type, 1u);
  EXPECT_EQ(std::string(stored.bytes.begin(), stored.bytes.end()), "player@example.org");

  SettingsStore nextRun;
  ASSERT_TRUE(nextRun.open(kKey));
  ASSERT_NE(nextRun.readString("lastLogin"), nullptr);
  EXPECT_STREQ(nextRun.readString("lastLogin"), "player@example.org");
}

TEST_F(SettingsStoreTest, TextOfTheBufferSizeOrMoreReadsAsNone) {
  SettingsStore store;
  ASSERT_TRUE(store.open(kKey));
  plant("lastLogin", 1, std::string(1023, 'a'));
  ASSERT_NE(store.readString("lastLogin"), nullptr);
  EXPECT_EQ(std::string(store.readString("lastLogin")).size(), 1023u);
  plant("lastLogin", 1, std::string(1024, 'a'));
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
}

TEST_F(SettingsStoreTest, NumbersAreReadWhateverTheirTypeUpToFourBytes) {
  struct Case {
    uint32_t type;
    std::string bytes;
    uint32_t expected;
  } cases[] = {
      {4, std::string("\x10\x27\x00\x00", 4), 10000},  // REG_DWORD
      {3, std::string("\x05\x01", 2), 0x105},          // a short binary value
      {1, std::string("abcd", 4), 0x64636261},         // text of four bytes
      {3, std::string("\x01\x02\x03\x04\x05", 5), 0},  // too long
  };
  SettingsStore store;
  ASSERT_TRUE(store.open(kKey));
  for (const Case& c : cases) {
    plant("time", c.type, c.bytes);
    EXPECT_EQ(store.readDword("time"), c.expected) << "type " << c.type;
  }
  ASSERT_TRUE(store.writeDword("time", 123456));
  EXPECT_EQ(store.readDword("time"), 123456u);
}

TEST_F(SettingsStoreTest, AStoreThatCouldNotOpenReadsNothingAndWritesNothing) {
  sys::denyMemoryRegistry(true);
  SettingsStore store;
  EXPECT_FALSE(store.open(kKey));
  EXPECT_EQ(store.readDword("time"), 0u);
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
  EXPECT_FALSE(store.writeDword("time", 5));
  EXPECT_FALSE(store.writeString("lastLogin", "x"));
  EXPECT_FALSE(sys::memoryRegistryKeyExists(kKey));
}

}  // namespace
