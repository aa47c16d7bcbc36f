// The registration POST over the HTTP seam, as every program sends it: the steps in order with
// the body and header the server expects, each answer into the request, the reply bound, and a
// failure at each step recorded as the library gave it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/fake_http_client.h"
#include "build_settings.h"
#include "online/computer_id.h"
#include "online/program_facts.h"
#include "online/registration.h"
#include "online/registration_body.h"
#include "online/registration_reply.h"
#include "sys/null/memory_registry.h"
#include "sys/system_info.h"

namespace {

// System facts that cost no time: the calendar clock moves a second every 5 reads.
class QuickSystem : public sys::SystemInfo {
 public:
  // The object registers itself as the system facts in use and withdraws on destruction, so it
  // must outlive every call that asks for them.
  QuickSystem() { sys::install<sys::SystemInfo>(this); }
  ~QuickSystem() override { sys::install<sys::SystemInfo>(nullptr); }
  uint32_t versionWord() override { return 0x0A280105u; }
  uint32_t processorType() override { return 586; }
  // Reads 0 to 4 give 5000, reads 5 to 9 give 5001. Code that waits for the second to change gets
  // there after a few calls, without real waiting.
  int64_t calendarSeconds() override { return 5000 + reads++ / 5; }
  bool programFilePath(char*, uint32_t) override { return false; }
  bool newGuid(uint8_t out[16]) override {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(0xA0 + i);
    return true;
  }
  int reads = 0;
};

class RegistrationPost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The computer's identity is kept in the registry, so a value left by another test would end
    // up in the body.
    sys::clearMemoryRegistry();
    resetRegistrationRequest(request);
    copyField(request.userName, kMaxUserName, "anna@example.com");
    copyField(request.password, kMaxPassword, "s3cret pw&1");
    request.gameId = kGameId;
    request.versionNumber = 1;
    request.sentScore = 4200;
    request.bestGameTime = 61000;
    request.totalPlayTime = 90000;
  }
  void TearDown() override { sys::clearMemoryRegistry(); }

  const std::vector<std::string>& calls() const { return http.script.calls; }

  QuickSystem system;
  FakeHttp http;
  RegistrationRequest request;
};

TEST_F(RegistrationPost, SendsTheFormToTheScoreServerStepByStep) {
  request.sentTamperFlag = true;
  http.script.reply = "0\r\n1\r\n";
  EXPECT_EQ(registerScore(request), 0);

  const FakeHttpScript& sent = http.script;
  // Closing mirrors opening: the request is closed before the connection. The reply of six bytes
  // accounts for two reads.
  EXPECT_EQ(sent.calls,
            (std::vector<std::string>{"connect", "openRequest", "sendRequest", "readReply",
                                      "readReply", "closeRequest", "disconnect"}));
  EXPECT_EQ(sent.host, PLIMO_SCORE_HOST);
  EXPECT_EQ(sent.port, static_cast<uint32_t>(PLIMO_HTTP_PORT));
  EXPECT_EQ(sent.verb, "POST");
  EXPECT_EQ(sent.path, "/r0005.asp");
  EXPECT_EQ(sent.header, "Content-Type: application/x-www-form-urlencoded");
  // The limit passed down with the read must be the same bound that the parser keeps.
  EXPECT_EQ(sent.replyLimit, kMaxReply);
  // The body of the body rules, with the tamper sign applied and the identity the registry keeps.
  EXPECT_EQ(request.sentScore, -4200);
  // A second set of facts takes the place of the fixture's and counts its clock reads from zero.
  // The expected body is thus gathered from a clock that starts at 5000 again. It is built after
  // the POST, when sentScore is already -4200, because registrationBody writes the score as it
  // finds it.
  QuickSystem facts;
  EXPECT_EQ(sent.body, registrationBody(request, gatherProgramFacts(), guidText(computerId())));
  // The bytes A0 to AF show the order: the first three groups are written with their bytes
  // reversed, the last two as they come.
  EXPECT_EQ(guidText(computerId()), "A3A2A1A0-A5A4-A7A6-A8A9-AAABACADAEAF");
}

// registerScore gives 0 just for the answer 0 with status 200; other answers give -2 and leave the
// detail in resultCode. One request serves all the cases in turn, so stale values would show: the
// error page comes after a version of 5 and must bring it back to 0.
TEST_F(RegistrationPost, EveryAnswerReachesTheRequest) {
  struct Case {
    const char* name;
    int32_t status;
    std::string reply;
    int registerResult, resultCode, versionNumber;
  } cases[] = {
      {"registered", 200, "0\r\n1\r\n", 0, 0, 1},
      {"registered again", 200, "1\r\n2", -2, 1, 2},
      {"not a member", 200, "2\r\n1\r\n", -2, 2, 1},
      {"wrong password", 200, "  3\r\n5\r\n", -2, 3, 5},
      {"an error page", 500, "0\r\n1\r\n", -2, kResultNoAnswer, 0},
      {"a refusal", 400, "400\r\n0\r\nthe request is too large\r\n", -2, kResultNoAnswer, 0},
      {"nothing", 200, "", -2, kResultNoAnswer, 0},
      {"not a number", 200, "<html>proxy</html>", -2, kResultNoAnswer, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http.script.calls.clear();
    // The script counts what it has handed out, so without this the next case would not get its
    // reply from the start.
    http.script.replyHandedOut = 0;
    http.script.status = c.status;
    http.script.reply = c.reply;
    EXPECT_EQ(registerScore(request), c.registerResult);
    EXPECT_EQ(request.resultCode, c.resultCode);
    EXPECT_EQ(request.versionNumber, c.versionNumber);
    // The connection is given up whatever the answer was, refusals and unreadable replies
    // included.
    EXPECT_EQ(calls().back(), "disconnect");
  }
}

TEST_F(RegistrationPost, NoMoreThanTheBoundIsReadWhateverTheServerSends) {
  struct Case {
    const char* name;
    uint32_t piece;
    uint32_t overclaim;
  } cases[] = {
      {"in pieces", 5000, 0},
      {"in one", 1u << 20, 0},
      {"from a library that claims more than it was given room for", 5000, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http.script.calls.clear();
    http.script.replyHandedOut = 0;
    // Six bytes of real answer come before a mebibyte of filler, so code and version can still be
    // read from the part that is kept.
    http.script.reply = "0\r\n7\r\n" + std::string(1 << 20, 'x');
    http.script.piece = c.piece;
    // With an overclaim the fake reports more bytes than it delivered, so the reported length must
    // not be taken as the amount of data in the buffer.
    http.script.overclaim = c.overclaim;
    registerScore(request);
    EXPECT_LE(http.script.replyHandedOut, kMaxReply);
    EXPECT_EQ(request.resultCode, 0);
    EXPECT_EQ(request.versionNumber, 7);
    // The message is filled exactly to its limit, which shows that the long reply was cut and
    // still ended with a NUL.
    EXPECT_EQ(std::strlen(request.message), static_cast<size_t>(kMaxMessage));
  }
  // Only the first bound's worth is looked at: a number beyond it is not seen.
  http.script.reply = std::string(kMaxReply, ' ') + "0\r\n1";
  http.script.replyHandedOut = 0;
  // The last case left an overclaim of 7000 behind; both settings are put back so that the blanks
  // alone decide the result.
  http.script.piece = 4096;
  http.script.overclaim = 0;
  registerScore(request);
  EXPECT_EQ(request.resultCode, kResultNoAnswer);
}

TEST_F(RegistrationPost, AFailureAtAnyStepIsRecordedAsTheLibraryGaveIt) {
  using Step = FakeHttpScript::Step;
  // A failed connect gives -1 and a failure at a later step gives -2. The expected calls show that
  // just what was opened is closed: no closeRequest when openRequest failed, and no disconnect
  // when connect failed. The code -1 from connect becomes kResultNoInternetLayer, while numbers
  // such as 12029 pass through unchanged.
  struct Case {
    const char* name;
    Step step;
    int32_t code;
    int registerResult;
    int32_t resultCode;
    std::vector<std::string> calls;
  } cases[] = {
      {"no library", Step::Connect, -1, -1, kResultNoInternetLayer, {"connect"}},
      {"no connection", Step::Connect, 12029, -1, 12029, {"connect"}},
      {"no request", Step::OpenRequest, 12007, -2, 12007, {"connect", "openRequest", "disconnect"}},
      {"sending",
       Step::Send,
       20007,
       -2,
       20007,
       {"connect", "openRequest", "sendRequest", "closeRequest", "disconnect"}},
      {"reading",
       Step::Read,
       20056,
       -2,
       20056,
       {"connect", "openRequest", "sendRequest", "readReply", "readReply", "closeRequest",
        "disconnect"}},
      // A library's number that would read as one of the server's answers is none.
      {"a code like an answer",
       Step::Send,
       0,
       -2,
       kResultNoAnswer,
       {"connect", "openRequest", "sendRequest", "closeRequest", "disconnect"}},
      {"a code like registered again",
       Step::Read,
       1,
       -2,
       kResultNoAnswer,
       {"connect", "openRequest", "sendRequest", "readReply", "readReply", "closeRequest",
        "disconnect"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new script clears the failure, the counters and the call list of the case before.
    http.script = FakeHttpScript();
    // The scripted reply reads as registered, so a failed read that still let the received part be
    // parsed would give 0 instead of the library's code.
    http.script.reply = "0\r\n1\r\n";
    http.script.piece = 2;
    http.script.failAt = c.step;
    http.script.failCode = c.code;
    http.script.failText = std::string("failed: ") + c.name;
    EXPECT_EQ(registerScore(request), c.registerResult);
    EXPECT_EQ(request.resultCode, c.resultCode);
    // The library's text is kept even where its code is replaced by kResultNoAnswer.
    EXPECT_STREQ(request.message, http.script.failText.c_str());
    EXPECT_EQ(http.script.calls, c.calls);
  }
}

}  // namespace
