// The settings store's behaviour as one table of cases, run on each registry back end: the
// in-memory registry natively and the real registry under Wine. A probe gives the cases what the
// store itself does not: raw values planted and read behind its back, and the key's class.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/settings_store.h"

namespace settings_cases {

constexpr uint32_t kText = 1;    // REG_SZ
constexpr uint32_t kBinary = 3;  // REG_BINARY
constexpr uint32_t kNumber = 4;  // REG_DWORD

class RegistryProbe {
 public:
  virtual ~RegistryProbe() = default;
  // The key the cases use; removed before each case.
  virtual const char* key() const = 0;
  virtual void removeKey() = 0;
  virtual void plant(const char* name, uint32_t type, const std::string& bytes) = 0;
  virtual bool raw(const char* name, uint32_t& type, std::string& bytes) = 0;
  virtual bool keyClass(std::string& className) = 0;
};

inline void firstRunCreatesTheKeyWithItsClassAndFindsNoValues(RegistryProbe& probe) {
  SettingsStore store;
  ASSERT_TRUE(store.open(probe.key()));
  std::string className;
  ASSERT_TRUE(probe.keyClass(className));
  EXPECT_EQ(className, "REG_DWORD");
  EXPECT_EQ(store.readDword("time"), 0u);
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
}

inline void textIsStoredWithoutTerminatorAndReadBackIntact(RegistryProbe& probe) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(probe.key()));
    ASSERT_TRUE(store.writeString("lastLogin", "player@example.org"));
  }
  uint32_t type = 0;
  std::string bytes;
  ASSERT_TRUE(probe.raw("lastLogin", type, bytes));
  EXPECT_EQ(type, kText);
  // Wine's registry adds a terminator of its own to text written through the ANSI call.
  if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  EXPECT_EQ(bytes, "player@example.org");
  SettingsStore nextRun;
  ASSERT_TRUE(nextRun.open(probe.key()));
  ASSERT_NE(nextRun.readString("lastLogin"), nullptr);
  EXPECT_STREQ(nextRun.readString("lastLogin"), "player@example.org");
}

inline void textOfTheBufferSizeOrMoreReadsAsNone(RegistryProbe& probe) {
  SettingsStore store;
  ASSERT_TRUE(store.open(probe.key()));
  probe.plant("lastLogin", kText, std::string(1023, 'a'));
  ASSERT_NE(store.readString("lastLogin"), nullptr);
  EXPECT_EQ(std::string(store.readString("lastLogin")), std::string(1023, 'a'));
  probe.plant("lastLogin", kText, std::string(1024, 'a'));
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
}

inline void textOfAnotherTypeReadsAsNone(RegistryProbe& probe) {
  SettingsStore store;
  ASSERT_TRUE(store.open(probe.key()));
  probe.plant("lastLogin", kNumber, std::string("\x41\x42\x00\x00", 4));
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
  probe.plant("lastLogin", kBinary, "player@example.org");
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
}

inline void numbersAreReadWhateverTheirTypeUpToFourBytes(RegistryProbe& probe) {
  struct Case {
    uint32_t type;
    std::string bytes;
    uint32_t expected;
  } cases[] = {
      {kNumber, std::string("\x10\x27\x00\x00", 4), 10000},
      {kBinary, std::string("\x05\x01", 2), 0x105},
      {kBinary, std::string("abcd", 4), 0x64636261},
      {kBinary, std::string("\x01\x02\x03\x04\x05", 5), 0},  // too long for the number
  };
  SettingsStore store;
  ASSERT_TRUE(store.open(probe.key()));
  for (const Case& c : cases) {
    probe.plant("time", c.type, c.bytes);
    EXPECT_EQ(store.readDword("time"), c.expected)
        << "type " << c.type << ", " << c.bytes.size() << " bytes";
  }
  ASSERT_TRUE(store.writeDword("time", 123456));
  EXPECT_EQ(store.readDword("time"), 123456u);
}

struct Case {
  const char* name;
  void (*run)(RegistryProbe&);
};

inline const Case kCases[] = {
    {"first run", firstRunCreatesTheKeyWithItsClassAndFindsNoValues},
    {"text without terminator", textIsStoredWithoutTerminatorAndReadBackIntact},
    {"text size limit", textOfTheBufferSizeOrMoreReadsAsNone},
    {"text of another type", textOfAnotherTypeReadsAsNone},
    {"numbers of any type", numbersAreReadWhateverTheirTypeUpToFourBytes},
};

// Runs every case on a clean key.
inline void runAll(RegistryProbe& probe) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    probe.removeKey();
    c.run(probe);
  }
  probe.removeKey();
}

}  // namespace settings_cases
