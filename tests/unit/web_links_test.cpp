// Web pages opened over the browser and HTTP seams: the HTTP library's canonical form when it has
// one and the address as built when it has none, and the one message when no browser starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/fake_http_client.h"
#include "build_settings.h"
#include "online/computer_id.h"
#include "online/registration_request.h"
#include "online/web_addresses.h"
#include "online/web_links.h"
#include "sys/browser.h"
#include "sys/message_box.h"
#include "sys/null/memory_registry.h"

namespace {

// Replaces the browser, the message boxes and the HTTP library with recorders, then opens pages
// and checks which address reached the browser. The recorders install themselves on construction
// and uninstall on destruction, so they must outlive the calls under test. The HTTP script decides
// whether a canonical form is available, and starts decides whether the browser reports success;
// an address is recorded either way.
class RecordingBrowser : public sys::Browser {
 public:
  RecordingBrowser() { sys::install<sys::Browser>(this); }
  ~RecordingBrowser() override { sys::install<sys::Browser>(nullptr); }
  bool open(const char* address) override {
    opened.push_back(address);
    return starts;
  }
  std::vector<std::string> opened;
  bool starts = true;
};

// Messages are kept as "text|caption". The two flags describe the latest box only.
class RecordingBoxes : public sys::MessageBoxes {
 public:
  RecordingBoxes() { sys::install<sys::MessageBoxes>(this); }
  ~RecordingBoxes() override { sys::install<sys::MessageBoxes>(nullptr); }
  sys::MessageAnswer ask(sys::WindowHandle owner, const char* text, const char* caption,
                         sys::MessageButtons buttons) override {
    shown.push_back(std::string(text) + "|" + caption);
    ownedByNone = owner == nullptr;
    okOnly = buttons == sys::MessageButtons::Ok;
    return sys::MessageAnswer::Ok;
  }
  void stopWithMessage(const char*, const char*) override {}
  std::vector<std::string> shown;
  bool ownedByNone = false;
  bool okOnly = false;
};

// Clearing the registry on both sides keeps values stored by one test from reaching another.
class WebLinks : public ::testing::Test {
 protected:
  void SetUp() override { sys::clearMemoryRegistry(); }
  void TearDown() override { sys::clearMemoryRegistry(); }
  FakeHttp http;
  RecordingBrowser browser;
  RecordingBoxes boxes;
};

TEST_F(WebLinks, PagesOpenInTheCanonicalFormWhileTheLibraryIsOpen) {
  http.script.canonicalPrefix = "canonical:";
  openMemberPage(kGameId, "anna@example.com", "p w&1");
  // This matches only if computerId() answers here with the same id that openMemberPage() used.
  const std::string built =
      memberPageAddress(guidText(computerId()), kGameId, "anna@example.com", "p w&1");
  EXPECT_EQ(browser.opened, std::vector<std::string>{"canonical:" + built});
  // The library is opened and closed again around the one canonicalizing call.
  EXPECT_EQ(http.script.calls,
            (std::vector<std::string>{"connect", "canonicalizeAddress", "disconnect"}));
  EXPECT_EQ(http.script.host, PLIMO_SCORE_HOST);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WebLinks, WithoutACanonicalFormTheAddressGoesAsBuilt) {
  // A library that does not open, and one that has no canonical form of its own.
  for (bool opens : {false, true}) {
    SCOPED_TRACE(opens ? "opens" : "does not open");
    // A fresh script drops the calls and settings of the previous round; the browser's list is
    // cleared for the same reason.
    http.script = FakeHttpScript();
    http.script.failAt = opens ? FakeHttpScript::Step::None : FakeHttpScript::Step::Connect;
    http.script.failCode = -1;
    browser.opened.clear();
    sendGameToFriend(kGameId, "me@example.com", "bo b&c@example.com");
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], sendGameAddress(guidText(computerId()), kGameId, "me@example.com",
                                                 "bo b&c@example.com"));
    // The comparison above would agree even if the builder escaped nothing, so the escaped form is
    // spelled out. A raw & in the value would begin a new parameter.
    EXPECT_NE(browser.opened[0].find("&to=bo%20b%26c%40example.com"), std::string::npos);
  }
}

TEST_F(WebLinks, ABrowserThatDoesNotStartIsReportedOnceAndTheGameGoesOn) {
  browser.starts = false;
  openBrowser("http://www.example/x");
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Unable to open web browser window|error"});
  EXPECT_TRUE(boxes.ownedByNone);
  EXPECT_TRUE(boxes.okOnly);
  browser.starts = true;
  openBrowser("http://www.example/y");
  // The successful second open adds no box, so the count stays at 1.
  EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
