// The Linux system's facts in the forms the registration reports, and the real ones of this
// machine and program.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <sys/utsname.h>

#include <ctime>
#include <string>

#include "online/computer_id.h"
#include "online/program_facts.h"
#include "sys/linux/system_facts.h"
#include "sys/system_info.h"

namespace {

TEST(LinuxSystemFacts, TheKernelReleaseIsPackedAsTheVersionWord) {
  struct Case {
    const char* release;
    uint32_t word;
  } cases[] = {
      {"6.1.0-18-amd64", 0x00000106u},
      {"5.10.209", 5u | 10u << 8 | 209u << 16},
      {"4.19.300rc1+", 4u | 19u << 8 | 300u << 16},
      {"3.2", 3u | 2u << 8},
      {"6.1.32767", 6u | 1u << 8 | 32767u << 16},
      {"6.1.32768", 6u | 1u << 8},      // a build past 15 bits counts as 0
      {"256.1.1", 1u << 8 | 1u << 16},  // so does a major past a byte
      {"6.99999999999999999999.1", 6u | 1u << 16},
      {"", 0},
      {"linux", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sys::packedVersionWord(c.release), c.word) << c.release;
  EXPECT_EQ(sys::packedVersionWord(nullptr), 0u);
  // The top bit stays clear, so the build is read.
  EXPECT_EQ(describeSystem(sys::packedVersionWord("5.10.209"), sys::processorTypeOf("i686")),
            "CPU INTEL PENTIUM Ver 5.10 Build 209");
}

// Names match whole, so a trailing space turns x86_64 into the unknown type 0, while i586 and i686
// share 586.
TEST(LinuxSystemFacts, TheMachineNameGivesTheProcessorType) {
  struct Case {
    const char* machine;
    uint32_t type;
  } cases[] = {
      {"i386", 386},  {"i486", 486},    {"i586", 586},  {"i686", 586}, {"x86_64", 8664},
      {"mips", 4000}, {"alpha", 21064}, {"aarch64", 0}, {"", 0},       {"x86_64 ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sys::processorTypeOf(c.machine), c.type) << c.machine;
}

TEST(LinuxSystemInfo, ReportsThisMachineAndThisProgram) {
  sys::SystemInfo& system = sys::use<sys::SystemInfo>();
  struct utsname names;
  ASSERT_EQ(uname(&names), 0);
  // The expected values go through the same helpers, so this checks only that uname's fields reach
  // them; the tables above pin what the helpers return.
  EXPECT_EQ(system.versionWord(), sys::packedVersionWord(names.release));
  EXPECT_EQ(system.processorType(), sys::processorTypeOf(names.machine));
  // The two clocks are read one after the other and a second may turn in between, hence the
  // tolerance.
  EXPECT_NEAR(static_cast<double>(system.calendarSeconds()),
              static_cast<double>(std::time(nullptr)), 2.0);

  char path[PATH_MAX];
  ASSERT_TRUE(system.programFilePath(path, sizeof path));
  char real[PATH_MAX];
  ASSERT_NE(realpath("/proc/self/exe", real), nullptr);
  EXPECT_STREQ(path, real);
  EXPECT_GT(programFileIntegrity().byteCount, 0u);
  // A name that does not fit is no name.
  char tiny[4] = "abc";
  // Four bytes cannot hold the program's absolute path. The buffer starts as "abc" so that an
  // empty result shows the failed call cleared it.
  EXPECT_FALSE(system.programFilePath(tiny, sizeof tiny));
  EXPECT_EQ(tiny[0], 0);
}

TEST(LinuxSystemInfo, NewGuidsAreRandomVersionFourGuids) {
  ComputerId a, b;
  ASSERT_TRUE(sys::use<sys::SystemInfo>().newGuid(a.bytes));
  ASSERT_TRUE(sys::use<sys::SystemInfo>().newGuid(b.bytes));
  const std::string ta = guidText(a), tb = guidText(b);
  EXPECT_NE(ta, tb);
  for (const std::string& t : {ta, tb}) {
    // In the 8-4-4-4-12 text index 14 is the version digit. Index 19 carries the variant, whose
    // top bits 10 allow only 8, 9, A or B.
    EXPECT_EQ(t[14], '4') << t;
    EXPECT_NE(std::string("89AB").find(t[19]), std::string::npos) << t;
  }
}

}  // namespace
