// The computer identity in the registry and in text, the addresses opened in the browser with
// what the user typed percent-encoded, and the facts a registration reports about the computer.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "build_settings.h"
#include "online/computer_id.h"
#include "online/crc32.h"
#include "online/percent_encode.h"
#include "online/program_facts.h"
#include "online/registration_request.h"
#include "online/web_addresses.h"
#include "sys/null/memory_registry.h"
#include "sys/system_info.h"

namespace {

TEST(PercentEncode, LeavesUnreservedBytesAndEncodesTheRest) {
  EXPECT_EQ(percentEncode("Anna.B-c_d~9"), "Anna.B-c_d~9");
  EXPECT_EQ(percentEncode("a b&c%d=e+f"), "a%20b%26c%25d%3De%2Bf");
  // 0xE5 is negative where char is signed, so the encoder has to treat it as an unsigned byte to
  // give %E5. The hex digits are upper case.
  EXPECT_EQ(percentEncode("\xE5\x7F\x01/?#"), "%E5%7F%01%2F%3F%23");
  EXPECT_EQ(percentEncode(""), "");
}

TEST(GuidText, IsTheStandardFormFromTheLittleEndianParts) {
  // {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}} in memory.
  const ComputerId id = {{0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 0x01, 0x23, 0x45, 0x67,
                          0x89, 0xAB, 0xCD, 0xEF}};
  // The first three parts are stored low byte first and come out reversed, 78 56 34 12 as
  // 12345678; the last eight bytes keep their order.
  const std::string text = guidText(id);
  EXPECT_EQ(text, "12345678-9ABC-DEF0-0123-456789ABCDEF");
  // The positions count from one, hence the subtraction: the hyphens are at indices 8, 13, 18 and
  // 23.
  for (size_t hyphen : {9u, 14u, 19u, 24u}) EXPECT_EQ(text[hyphen - 1], '-');
  EXPECT_EQ(guidText(ComputerId{}), "00000000-0000-0000-0000-000000000000");
}

class ComputerIdentity : public ::testing::Test {
 protected:
  // The registry in memory is shared by the whole test program, so it is emptied and opened up
  // both before and after each test. The identity that computerId() returns is not reset here.
  void SetUp() override {
    sys::clearMemoryRegistry();
    sys::denyMemoryRegistry(false);
  }
  void TearDown() override {
    sys::denyMemoryRegistry(false);
    sys::clearMemoryRegistry();
  }
  // Gives the value as its type number, a colon and the raw bytes, or an empty string when there
  // is none. A 16-byte binary value, type 3 on Windows, is thus 18 characters long. Zero bytes
  // survive because the string is built from a range.
  static std::string stored() {
    sys::MemoryRegistryValue value;
    if (!sys::memoryRegistryValue(kComputerIdKey, "ID", value)) return "";
    return std::to_string(value.type) + ":" + std::string(value.bytes.begin(), value.bytes.end());
  }
};

TEST_F(ComputerIdentity, IsMadeOnceAndReadBackOnLaterRuns) {
  ensureComputerId();
  std::string className;
  ASSERT_TRUE(sys::memoryRegistryKeyExists(kComputerIdKey, &className));
  EXPECT_EQ(className, "classx");
  const std::string first = stored();
  ASSERT_EQ(first.size(), 2u + 16u);
  EXPECT_EQ(first.substr(0, 2), "3:");
  // The length is given explicitly because an identity may contain zero bytes, which would
  // otherwise end the string early.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(computerId().bytes), 16), first.substr(2));

  // Stands for a later run: the value found in the registry must be kept, not replaced by a fresh
  // identity.
  ensureComputerId();
  EXPECT_EQ(stored(), first);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(computerId().bytes), 16), first.substr(2));
}

TEST_F(ComputerIdentity, AValueOfTheWrongLengthIsReplaced) {
  // The type is right and only the length is wrong: 20 bytes would read back as 22 characters,
  // where 18 are expected.
  sys::setMemoryRegistryValue(kComputerIdKey, "ID", {3, std::vector<uint8_t>(20, 0xAA)});
  ensureComputerId();
  EXPECT_EQ(stored().size(), 2u + 16u);
}

TEST_F(ComputerIdentity, WithoutTheRegistryItStaysAsItWas) {
  ensureComputerId();
  const std::string before = guidText(computerId());
  // The stored value goes first, so the identity that remains can only be the one held in memory.
  sys::clearMemoryRegistry();
  sys::denyMemoryRegistry(true);
  ensureComputerId();
  EXPECT_EQ(guidText(computerId()), before);
  EXPECT_FALSE(sys::memoryRegistryKeyExists(kComputerIdKey));
}

TEST(RegistrationRequestReset, ClearsEverythingIncludingWhatWasTyped) {
  RegistrationRequest request;
  // Filling the whole object with a non-zero byte first means a field that the reset forgot shows
  // up in the comparison of raw memory below.
  std::memset(&request, 0x5A, sizeof request);
  resetRegistrationRequest(request);
  const RegistrationRequest zero{};
  EXPECT_EQ(std::memcmp(&request, &zero, sizeof request), 0);
  // The 100 characters are cut to kMaxUserName. For strlen to give exactly that, the field needs
  // one more byte for the terminator.
  copyField(request.userName, kMaxUserName, std::string(100, 'u').c_str());
  EXPECT_EQ(std::strlen(request.userName), static_cast<size_t>(kMaxUserName));
}

std::string origin(const char* host) {
  std::string text = std::string("http://") + host;
  // The port is written only when it differs from 80, the default for http: 8080 would add
  // ":8080".
  if (PLIMO_HTTP_PORT != 80) text += ":" + std::to_string(PLIMO_HTTP_PORT);
  return text;
}

TEST(WebAddresses, TypedValuesArePercentEncodedAndTheRestIsAsGiven) {
  const std::string id = "12345678-9ABC-DEF0-0123-456789ABCDEF";
  const std::string web = origin(PLIMO_WEB_HOST);
  const std::string redirect = origin(PLIMO_REDIRECT_HOST);
  EXPECT_EQ(sendGameAddress(id, 25, "me & you@x.se", "friend@x.se"),
            web + "/sendgamefromgame.asp?computerid=" + id +
                "&gameid=25&from=me%20%26%20you%40x.se&to=friend%40x.se");
  // An & or = left as typed would split the query into other parameters, so "p&w=1 %" has to
  // arrive as p%26w%3D1%20%25. The identity holds only hex digits and hyphens and needs no
  // encoding.
  EXPECT_EQ(memberPageAddress(id, 25, "anna@x.se", "p&w=1 %"),
            web + "/user/default.asp?computerid=" + id +
                "&gameid=25&loginname=anna%40x.se&loginpassword=p%26w%3D1%20%25&showable=1");
  EXPECT_EQ(versionAddress(2), web + "/version.asp?gameid=2");
  EXPECT_EQ(dllAddress(), web + "/dll/");
  EXPECT_EQ(redirectAddress("new_user"), redirect + "/redirect.asp?gameid=25&button=new_user");
  // What was typed is joined directly to the word getpass, with no separator, and only that part
  // is encoded.
  EXPECT_EQ(getpassAddress("a b"), redirect + "/redirect.asp?gameid=25&button=getpassa%20b");
}

TEST(DescribeSystem, NamesTheProcessorAndTakesTheBuildByFamily) {
  struct Case {
    uint32_t version, processor;
    const char* text;
  };
  // The lowest byte of the version word is the major number and the next one the minor. In
  // 0x0A280105 that is 5 and 1, and the high word 0x0A28 is build 2600. With major 3 the top bit
  // is masked off: 0x83E8 becomes 0x03E8, or 1000.
  const Case cases[] = {
      {0x0A280105u, 586, "CPU INTEL PENTIUM Ver 5.1 Build 2600"},  // NT family: high word
      {0xC0000A04u, 486, "CPU INTEL 486 Ver 4.10 Build 0"},        // top bit, major 4: none
      {0x83E80003u, 386, "CPU INTEL 386 Ver 3.0 Build 1000"},      // top bit, major 3: 15 bits
      {0x00000004u, 4000, "CPU MIPS R4000 Ver 4.0 Build 0"},
      {0x05650004u, 21064, "CPU ALPHA 21064 Ver 4.0 Build 1381"},
      {0x4A610206u, 8664, "CPU UNKNOWN Ver 6.2 Build 19041"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeSystem(c.version, c.processor), c.text);
}

// A calendar clock that moves one second every `readsPerSecond` reads.
class SteppingSystem : public sys::SystemInfo {
 public:
  // Installs itself as the system that the code under test asks, and the destructor takes it out
  // again, so no pointer to a dead local object is left behind.
  explicit SteppingSystem(int perSecond) : readsPerSecond(perSecond) {
    sys::install<sys::SystemInfo>(this);
  }
  ~SteppingSystem() override { sys::install<sys::SystemInfo>(nullptr); }
  uint32_t versionWord() override { return 0; }
  uint32_t processorType() override { return 0; }
  // The count goes up after it is used and the division drops the remainder: at 7 reads per
  // second, read 6 still gives 1000 and read 7 gives 1001.
  int64_t calendarSeconds() override { return 1000 + reads++ / readsPerSecond; }
  bool programFilePath(char*, uint32_t) override { return false; }
  bool newGuid(uint8_t*) override { return false; }
  int readsPerSecond;
  int reads = 0;
};

TEST(MeasureClockRate, CountsTheReadsOfTwoWholeSeconds) {
  // Reads 0-6 show 1000, 7-13 1001, ...: t0 = 1000, the wait ends on 1002 (read 14), t1 is read
  // 15 (1002), and reads 16 to 27 show at most 1003.
  SteppingSystem system(7);
  // Read 28 is the first to show 1004, two seconds after t1, and ends the count; reads 16 to 27
  // are the 12 counted.
  EXPECT_EQ(measureClockRate(), 12);
}

TEST(FileIntegrity, IsTheCrcAndLengthOfTheWholeFileOrZero) {
  // An array and not a pointer to a literal, because mkstemp writes the name it chose over the X
  // characters.
  char path[] = "/tmp/plimo-integrity-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string content(40000, '\0');
  // The pattern includes zero bytes, so a length or checksum that stopped at the first zero would
  // be wrong.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(fd);
  const FileIntegrity file = fileIntegrity(path);
  // Removed before the checks, so a failure leaves no file behind, and the same path then serves
  // as the missing file.
  std::remove(path);
  EXPECT_EQ(file.byteCount, 40000u);
  EXPECT_EQ(file.integrity, crc32Update(0, content.data(), content.size()));
  const FileIntegrity missing = fileIntegrity(path);
  EXPECT_EQ(missing.byteCount, 0u);
  EXPECT_EQ(missing.integrity, 0u);
}

}  // namespace
