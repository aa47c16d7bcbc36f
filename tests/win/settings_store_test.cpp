// The settings store on the real registry under Wine: the key's class, text without terminator,
// the size limit of text values.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/settings_store.h"

namespace {

const char kKey[] = "SOFTWARE\\nimbari\\Plimo_Adventures_test";

TEST(SettingsStoreWin, KeyIsCreatedWithItsClassAndValuesRoundTrip) {
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(kKey));
    EXPECT_EQ(store.readDword("time"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), nullptr);
    EXPECT_TRUE(store.writeDword("time", 4242));
    EXPECT_TRUE(store.writeString("lastLogin", "player@example.org"));
  }
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char className[64] = {};
  DWORD classLength = sizeof className;
  ASSERT_EQ(RegQueryInfoKeyA(key, className, &classLength, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(className, "REG_DWORD");
  BYTE data[64];
  DWORD size = sizeof data, type = 0;
  ASSERT_EQ(RegQueryValueExA(key, "lastLogin", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_SZ));
  RegCloseKey(key);

  SettingsStore nextRun;
  ASSERT_TRUE(nextRun.open(kKey));
  EXPECT_EQ(nextRun.readDword("time"), 4242u);
  ASSERT_NE(nextRun.readString("lastLogin"), nullptr);
  EXPECT_STREQ(nextRun.readString("lastLogin"), "player@example.org");

  // Text of 1024 bytes or more does not fit together with its terminator.
  std::string longName(1023, 'n');
  ASSERT_TRUE(nextRun.writeString("lastLogin", longName.c_str()));
  ASSERT_NE(nextRun.readString("lastLogin"), nullptr);
  EXPECT_EQ(std::string(nextRun.readString("lastLogin")), longName);
  longName += 'n';
  ASSERT_TRUE(nextRun.writeString("lastLogin", longName.c_str()));
  EXPECT_EQ(nextRun.readString("lastLogin"), nullptr);
}

}  // namespace
