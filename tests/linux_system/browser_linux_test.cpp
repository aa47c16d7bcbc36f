// Web pages through xdg-open: the address reaches it as one argument that no shell sees, the game
// does not wait for the browser and keeps none of its children, and when xdg-open cannot start
// the user is told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/web_links.h"
#include "sys/browser.h"
#include "sys/message_box.h"
#include "temp_folder.h"

namespace {

class RecordingBoxes : public sys::MessageBoxes {
 public:
  RecordingBoxes() { sys::install<sys::MessageBoxes>(this); }
  ~RecordingBoxes() override { sys::install<sys::MessageBoxes>(nullptr); }
  sys::MessageAnswer ask(sys::WindowHandle, const char* text, const char* caption,
                         sys::MessageButtons) override {
    shown.push_back(std::string(caption) + ": " + text);
    return sys::MessageAnswer::Ok;
  }
  void stopWithMessage(const char*, const char*) override {}
  std::vector<std::string> shown;
};

// A stand-in xdg-open, alone on PATH: it writes its arguments, one a line after their count,
// says whether a file of the game's reached it, then waits until the test lets it go.
class FakeXdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    bin = folder / "bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    gate = folder / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    record = folder / "record";
    TempFolder::write(bin + "/xdg-open",
                      "#!/bin/sh\n"
                      "{ echo $#; for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                      "  if [ -e /proc/$$/fd/$PLIMO_GAME_FD ]; then echo inherited; "
                      "else echo closed; fi; } > '" +
                          record +
                          ".part'\n"
                          "mv '" +
                          record + ".part' '" + record +
                          "'\n"
                          "read line < '" +
                          gate + "'\n");
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0700), 0);
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    // A file the game holds open, as its settings lock or a socket, which a browser must not get.
    // Far from the low numbers a shell takes for its own files.
    const int held = open((folder / "held").c_str(), O_CREAT | O_RDWR, 0600);
    gameFd = fcntl(held, F_DUPFD, 100);
    close(held);
    setenv("PLIMO_GAME_FD", std::to_string(gameFd).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("PLIMO_GAME_FD");
    if (gameFd >= 0) close(gameFd);
    // A stand-in still waiting at its gate (a case that failed early) is let go.
    const int fd = open(gate.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      ssize_t ignored = write(fd, "go\n", 3);
      (void)ignored;
      close(fd);
    }
  }

  // Waits for the stand-in's record, then lets it end.
  std::vector<std::string> recorded() {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000 && access(record.c_str(), F_OK) != 0; ++i) usleep(10000);
    std::string text = TempFolder::read(record);
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    // Had the game waited for its browser, it would not be here to open the gate.
    TempFolder::write(gate, "go\n");
    unlink(record.c_str());
    return lines;
  }

  TempFolder folder;
  std::string savedPath, bin, gate, record;
  int gameFd = -1;
};

TEST_F(FakeXdgOpen, TheAddressIsOneArgumentThatNoShellSees) {
  const std::string hostile =
      "http://127.0.0.1/page.asp?a=$(touch " + folder / "ran" + ")&b=`id`;c|d && e 'f\" g\\h\n* ~";
  for (const std::string& address :
       {std::string("http://127.0.0.1/redirect.asp?gameid=25"), hostile}) {
    SCOPED_TRACE(address);
    RecordingBoxes boxes;
    openBrowser(address.c_str());
    EXPECT_TRUE(boxes.shown.empty());
    const std::vector<std::string> lines = recorded();
    // The count, the address (a line end in it splits it over two lines), and the file check.
    const size_t addressLines = address.find('\n') == std::string::npos ? 1 : 2;
    ASSERT_EQ(lines.size(), 2 + addressLines);
    EXPECT_EQ(lines[0], "1");
    std::string got = lines[1];
    if (addressLines == 2) got += "\n" + lines[2];
    EXPECT_EQ(got, address);
    EXPECT_EQ(lines.back(), "closed");
  }
  EXPECT_NE(access((folder / "ran").c_str(), F_OK), 0) << "a shell ran part of the address";
  // Nothing is left for the game to wait for.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(FakeXdgOpen, WithoutXdgOpenTheUserIsTold) {
  setenv("PATH", (folder / "nothing").c_str(), 1);
  RecordingBoxes boxes;
  openBrowser("http://127.0.0.1/");
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"error: Unable to open web browser window"});
  // Something that is no address is not handed on as one, where it could be taken for an option.
  setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  EXPECT_FALSE(sys::use<sys::Browser>().open("--help"));
  EXPECT_FALSE(sys::use<sys::Browser>().open(""));
  EXPECT_NE(access(record.c_str(), F_OK), 0);
}

}  // namespace
