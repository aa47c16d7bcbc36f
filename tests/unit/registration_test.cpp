// The score registration as the server sees it: scrambled fields, the body in its order with the
// tamper sign, and the reading of whatever comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "online/base64url.h"
#include "online/crc32.h"
#include "online/registration_body.h"
#include "online/registration_reply.h"
#include "online/registration_request.h"
#include "online/scramble_field.h"

namespace {

// Checks the registration in both directions without a network: the body is built, split and
// unscrambled again, and replies are parsed from plain bytes. This function undoes scrambleField
// by turning two hex digits into a byte and applying XOR with the key byte at that position,
// starting the key over when it runs out. The body fixture uses it to compare readable values, so
// the scramble tests come first and show that the round trip holds. The checksum and base64url
// tests compare against fixed results.
std::string unscramble(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const uint8_t b = static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16));
    out += static_cast<char>(b ^ scrambleKey()[out.size() % kScrambleKeyLength]);
  }
  return out;
}

TEST(ScrambleField, EmptyStaysEmptyAndEachByteBecomesTwoUpperCaseHexDigits) {
  EXPECT_EQ(scrambleField(""), "");
  const std::string three = scrambleField("abc");
  EXPECT_EQ(three.size(), 6u);
  EXPECT_EQ(three.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // Longer than the key, with bytes above 127 and a NUL: the key wraps and every byte survives.
  const std::string text("anna@example.com \xE5\xE4\xF6\x00!", 22);
  const std::string scrambled = scrambleField(text);
  EXPECT_EQ(scrambled.size(), 44u);
  EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(unscramble(scrambled), text);
}

TEST(Crc32, MatchesZlibsCheckValue) {
  EXPECT_EQ(crc32Update(0, "123456789", 9), 0xCBF43926u);
  // Continued in pieces it is the same.
  EXPECT_EQ(crc32Update(crc32Update(0, "1234", 4), "56789", 5), 0xCBF43926u);
  // No input leaves the running value as it was, so an empty piece may occur anywhere in a chain.
  EXPECT_EQ(crc32Update(0, "", 0), 0u);
}

class RegistrationBody : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zeroing leaves the tamper flag off, the replay absent and the counter words not set below at
    // 0.
    std::memset(&request, 0, sizeof request);
    copyField(request.userName, kMaxUserName, "anna@example.com");
    copyField(request.password, kMaxPassword, "s3cret&=");
    request.gameId = kGameId;
    request.sentScore = 1230;
    request.bestGameTime = 61000;
    request.totalPlayTime = 360000;
    request.counterWords[0] = -5;
    request.counterWords[1] = 77;
    facts.clockRate = 912345;
    facts.system = "CPU INTEL PENTIUM Ver 5.1 Build 2600";
    facts.integrity = 0xF0000001u;  // above 2^31: written unsigned
    facts.byteCount = 2147483000u;  // with the score, past 2^31: fb wraps
  }

  // The fields in the order they were sent, unscrambled except f2.
  std::vector<std::pair<std::string, std::string>> fields() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string body = registrationBody(request, facts, kId);
    size_t at = 0;
    // The test is <= so that a stray "&" at the end would yield one more, nameless entry and fail
    // the comparison. After the last field at becomes body.size() + 1, which ends the loop.
    while (at <= body.size()) {
      size_t amp = body.find('&', at);
      if (amp == std::string::npos) amp = body.size();
      const std::string part = body.substr(at, amp - at);
      const size_t eq = part.find('=');
      const std::string name = part.substr(0, eq);
      const std::string value = part.substr(eq + 1);
      // f2 and fr travel unscrambled; passing them through unscramble would garble them.
      out.emplace_back(name, name == "f2" || name == "fr" ? value : unscramble(value));
      at = amp + 1;
    }
    return out;
  }

  RegistrationRequest request;
  ProgramFacts facts;
  const std::string kId = "0123ABCD-4567-89EF-0011-223344556677";
};

TEST_F(RegistrationBody, CarriesEveryFieldInOrder) {
  // The derived fields can be checked by hand. f8 is 0xF0000001 written unsigned. fa is the score
  // followed by the user name. fb is the byte count plus the score in 32 signed bits: 2147483000 +
  // 1230 = 2147484230, less 4294967296 gives -2147483066.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"f1", "anna@example.com"},
      {"f2", "25"},
      {"f3", "s3cret&="},
      {"f4", "1230"},
      {"f5", "61000"},
      {"f5b", "360000"},
      {"f6", "912345"},
      {"f7", "CPU INTEL PENTIUM Ver 5.1 Build 2600"},
      {"f8", "4026531841"},
      {"f9", "2147483000"},
      {"fa", "1230anna@example.com"},
      {"fb", "-2147483066"},
      {"fc", kId},
      {"fd", "0"},
      {"fe", "-5"},
      {"ff", "77"},
      {"fg", ""},
      {"fh", ""},
      {"fi", ""},
  };
  EXPECT_EQ(fields(), expected);
  // Nothing in the body needs escaping: only names, "=", "&" and hex digits.
  const std::string body = registrationBody(request, facts, kId);
  // The lower-case letters stop at i, the last one used in a field name here. A body with a replay
  // would not pass, since its field is called fr.
  EXPECT_EQ(body.find_first_not_of("0123456789ABCDEFabcdefghi=&"), std::string::npos);
}

TEST_F(RegistrationBody, TamperFlagNegatesTheScoreInF4FaAndFb) {
  // A small byte count keeps fb from wrapping, so the negated score is easy to follow: 5000 - 1230
  // = 3770.
  facts.byteCount = 5000;
  request.sentTamperFlag = true;
  // The sign is applied to the request before the body is built; the three fields then follow from
  // sentScore.
  applyTamperSign(request);
  EXPECT_EQ(request.sentScore, -1230);
  auto sent = fields();
  EXPECT_EQ(sent[3].second, "-1230");
  EXPECT_EQ(sent[10].second, "-1230anna@example.com");
  EXPECT_EQ(sent[11].second, "3770");

  // With the flag off the score stays as it is, even when it is already negative.
  RegistrationRequest untouched = request;
  untouched.sentTamperFlag = false;
  applyTamperSign(untouched);
  EXPECT_EQ(untouched.sentScore, -1230);
}

TEST(Base64Url, EncodesWithTheUrlAlphabetAndNoPadding) {
  // The inputs cover each remainder of the length by 3: one byte left over gives two characters,
  // two give three. The bytes FB FF split into the six-bit values 62, 63 and 60, so both
  // characters that differ from the standard alphabet appear.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg"},
      {"fo", "Zm8"},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg"},
      {"fooba", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "-_8"},  // "+/8=" in the standard alphabet
      {std::string("\x00\x00\x00", 3), "AAAA"},
  };
  for (const auto& c : cases) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.first.data());
    EXPECT_EQ(base64Url(bytes, c.first.size()), c.second) << c.second;
  }
}

// The replay rides after the design's fields, whole up to 256 KiB and left out above.
TEST_F(RegistrationBody, TheReplayFollowsTheFieldsUnlessItIsTooLarge) {
  const struct {
    const char* name;
    size_t size;
    bool sent;
  } cases[] = {
      {"none", 0, false},
      {"a small one", 5, true},
      {"exactly 256 KiB", kMaxSentReplay, true},
      {"one byte over", kMaxSentReplay + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> replay(c.size);
    for (size_t i = 0; i < replay.size(); ++i) replay[i] = uint8_t(i * 7 + 3);
    // The request just points at the bytes, so replay has to live until fields() has built the
    // body. Each round sets the pointer anew, because the vector of the round before is gone.
    request.sentReplay = replay.data();
    request.sentReplaySize = uint32_t(replay.size());
    const auto sent = fields();
    // This must stop the test on a mismatch, since the entries at 18 and 19 are read next.
    ASSERT_EQ(sent.size(), c.sent ? 20u : 19u);
    EXPECT_EQ(sent[18].first, "fi");
    if (c.sent) {
      EXPECT_EQ(sent[19].first, "fr");
      EXPECT_EQ(sent[19].second, base64Url(replay.data(), replay.size()));
      // Without padding the length is 4/3 of the size, rounded up: 5 bytes give (20 + 2) / 3 = 7
      // characters.
      EXPECT_EQ(sent[19].second.size(), (c.size * 4 + 2) / 3);
    }
  }
}

struct ReplyCase {
  // The name becomes part of the test's name, so it is written without blanks or punctuation.
  const char* name;
  // A std::string carries its length, so replies with NUL bytes reach the parser whole.
  std::string bytes;
  int32_t status;
  int32_t resultCode;
  int32_t versionNumber;
};

class RegistrationReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(RegistrationReply, GivesResultCodeAndVersion) {
  const ReplyCase& c = GetParam();
  RegistrationRequest request;
  std::memset(&request, 0, sizeof request);
  // Neither start value is expected by any case, so a result the parser forgot to set cannot pass.
  request.resultCode = 12345;
  request.versionNumber = 9;
  parseRegistrationReply(c.bytes.data(), c.bytes.size(), c.status, request);
  EXPECT_EQ(request.resultCode, c.resultCode);
  EXPECT_EQ(request.versionNumber, c.versionNumber);
  EXPECT_LE(std::strlen(request.message), static_cast<size_t>(kMaxMessage));
}

// Longer than the reply limit, and still far beyond 32 bits once cut to it.
const std::string kLongNoLineFeed(20000, '7');

// Code and version are judged separately: a bad version becomes 0 and leaves a good code standing,
// while a bad code gives kResultNoAnswer with version 0. The code 4294967296 is 2^32, which would
// wrap to 0 and look registered. In the binary cases the literals are split so that the digit
// after \x80 or \x00 is not read as part of the escape, and the lengths 7 and 5 keep the NUL
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationReply,
    ::testing::Values(ReplyCase{"CodeAndVersion", "0\r\n3", 200, 0, 3},
                      ReplyCase{"ServerForm", "2\r\n1\r\n", 200, 2, 1},
                      ReplyCase{"LeadingBlanksAndLineEnds", " \t\r\n  3\r\n  1\r\n\r\n", 200, 3, 1},
                      ReplyCase{"OneLineHasVersion0", "1", 200, 1, 0},
                      ReplyCase{"SignedCodes", "-1\n+2", 200, -1, 2},
                      ReplyCase{"VersionNotANumber", "0\r\nnew!", 200, 0, 0},
                      // Mended: none of these is "registered".
                      ReplyCase{"NotANumber", "<html>Proxy error</html>", 200, kResultNoAnswer, 0},
                      ReplyCase{"Empty", "", 200, kResultNoAnswer, 0},
                      ReplyCase{"OnlyBlanks", " \r\n\t", 200, kResultNoAnswer, 0},
                      ReplyCase{"SignWithoutDigits", "-\r\n2", 200, kResultNoAnswer, 0},
                      ReplyCase{"StatusNot200", "0\r\n1\r\n", 500, kResultNoAnswer, 0},
                      ReplyCase{"ServerRefusal", "400\r\n0\r\nf2 is not this game's number\r\n",
                                400, kResultNoAnswer, 0},
                      // Numbers past 32 bits are refused, not cut or wrapped.
                      ReplyCase{"CodeOverflows", "4294967296\r\n1", 200, kResultNoAnswer, 0},
                      ReplyCase{"CodeAtTheLimits", "-2147483648\r\n2147483647", 200, INT32_MIN,
                                INT32_MAX},
                      ReplyCase{"VersionOverflows", "0\r\n2147483648", 200, 0, 0},
                      ReplyCase{"LongDigitsNoLineFeed", kLongNoLineFeed, 200, kResultNoAnswer, 0},
                      ReplyCase{"BinaryBytes",
                                std::string("0\x00\xff\r\n\x80"
                                            "5",
                                            7),
                                200, 0, 0},
                      ReplyCase{"NulBeforeVersion",
                                std::string("3\r\n\x00"
                                            "4",
                                            5),
                                200, 3, 0}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(RegistrationReplyBounds, ReadsNoMoreThanTheReplyLimitAndKeepsAShortMessage) {
  // A 0 as the 16384th byte is past what is read: the 16383 blanks before it are all there is.
  std::string bytes(kMaxReply, ' ');
  bytes += "0";
  RegistrationRequest request;
  std::memset(&request, 0, sizeof request);
  parseRegistrationReply(bytes.data(), bytes.size(), 200, request);
  EXPECT_EQ(request.resultCode, kResultNoAnswer);

  const std::string answer = "0\r\n1\r\n" + std::string(1000, 'x');
  // The same request is used again, so the result must move from kResultNoAnswer to 0.
  parseRegistrationReply(answer.data(), answer.size(), 200, request);
  EXPECT_EQ(request.resultCode, 0);
  EXPECT_EQ(std::strlen(request.message), static_cast<size_t>(kMaxMessage));
  // The message keeps the reply's bytes from the very start, codes and line ends included.
  EXPECT_EQ(std::string(request.message, 6), "0\r\n1\r\n");
}

}  // namespace
