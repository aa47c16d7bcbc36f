// The Linux program's settings file: its text form (every byte of a name or value comes back,
// damage is refused whole), and the file on disk with real files in a folder of the test's own
// (the store's cases as on the registry, both keys in one file, whole-file replacement, and the
// game going on with defaults when the file or its folder is not usable).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/settings_store_cases.h"
#include "app/settings_store.h"
#include "online/computer_id.h"
#include "sys/linux/file_registry_key.h"
#include "sys/linux/settings_file.h"
#include "sys/linux/settings_format.h"
#include "temp_folder.h"

namespace {

using sys::SettingsDocument;
using sys::SettingsFile;
using sys::SettingsValue;

const char kKey[] = "SOFTWARE\\nimbari\\Plimo_Adventures";

SettingsValue value(uint32_t type, const std::string& bytes) {
  SettingsValue v;
  v.type = type;
  v.bytes = bytes;
  return v;
}

bool operator==(const SettingsValue& a, const SettingsValue& b) {
  return a.type == b.type && a.bytes == b.bytes;
}

std::string dword(uint32_t n) {
  return std::string(reinterpret_cast<const char*>(&n), 4);
}

TEST(SettingsFormat, EveryNameAndValueComesBackAsItWent) {
  const std::string odd("a\nb\r=c[d]e\\f\x00g\x7f\xff\xe5 ", 18);
  SettingsDocument document;
  auto& game = document.section(kKey, "REG_DWORD");
  game.set("time", value(4, dword(4000000000u)));
  game.set("lastLogin", value(1, "anna=b[c]@example.org\nsecond line"));
  game.set("leading", value(1, " @#;x "));
  game.set("empty", value(1, ""));
  game.set("", value(1, "the key's default value"));
  game.set(odd, value(1, odd));
  game.set("@class", value(3, "not the class"));
  game.set("#comment", value(4, std::string("\x01\x02\x03", 3)));  // a number that is not 4 bytes
  game.set("other type", value(7, std::string("a\0b\0", 4)));
  game.set("no bytes", value(3, ""));
  document.section("SOFTWARE\\nim-bari\\ComputerID", "classx")
      .set("ID",
           value(3, std::string("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff",
                                16)));
  document.section("[a]=\nb", "");

  const std::string text = sys::formatSettings(document);
  SettingsDocument read;
  ASSERT_TRUE(sys::parseSettings(text, read)) << text;
  ASSERT_EQ(read.sections.size(), document.sections.size());
  for (size_t s = 0; s < document.sections.size(); ++s) {
    const auto& want = document.sections[s];
    const auto& got = read.sections[s];
    EXPECT_EQ(got.path, want.path);
    EXPECT_EQ(got.className, want.className);
    ASSERT_EQ(got.values.size(), want.values.size());
    for (size_t v = 0; v < want.values.size(); ++v) {
      EXPECT_EQ(got.values[v].first, want.values[v].first);
      EXPECT_TRUE(got.values[v].second == want.values[v].second) << want.values[v].first;
    }
  }
  // One line for each section, class and value, and the comment lines before them.
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 2 + 3 * 3 + document.sections[0].values.size() + 1);
}

TEST(SettingsFormat, ReadsAsTheRegistryWouldBeWrittenDown) {
  SettingsDocument document;
  auto& game = document.section(kKey, "REG_DWORD");
  game.set("time", value(4, dword(123456)));
  game.set("lastLogin", value(1, "anna@example.org"));
  document.section("SOFTWARE\\nim-bari\\ComputerID", "classx")
      .set("ID", value(3, std::string("\x01\xab\x00\xff", 4)));
  const std::string text = sys::formatSettings(document);
  const std::string body = text.substr(text.find("\n["));
  EXPECT_EQ(body,
            "\n[SOFTWARE\\\\nimbari\\\\Plimo_Adventures]\n@class=REG_DWORD\ntime=dword:123456\n"
            "lastLogin=sz:anna@example.org\n"
            "\n[SOFTWARE\\\\nim-bari\\\\ComputerID]\n@class=classx\nID=hex:01ab00ff\n");
  // Names are the registry's: the same whatever their case.
  ASSERT_NE(document.find("software\\NIMBARI\\plimo_adventures"), nullptr);
  EXPECT_NE(document.find(kKey)->find("LASTLOGIN"), nullptr);
}

TEST(SettingsFormat, ATextWithAnyLineItDoesNotAllowIsRefusedWhole) {
  const char* damaged[] = {
      "time=dword:1\n",                 // a value outside a section
      "[k]\ntime\n",                    // no "="
      "[k]\ntime=dword:4294967296\n",   // past 32 bits
      "[k]\ntime=dword:-1\n",           // a sign
      "[k]\ntime=dword:0012\n",         // leading zeros
      "[k]\ntime=dword:\n",             // no digits
      "[k]\ntime=qword:1\n",            // an unknown type
      "[k]\nID=hex:abc\n",              // half a byte
      "[k]\nID=hex:zz\n",               // not hex
      "[k]\nID=hex(:00\n",              // a type without its end
      "[k]\nID=hex(99999999999):00\n",  // a type past 32 bits
      "[k]\nname=sz:a\\qb\n",           // an unknown escape
      "[k]\nname=sz:a\\x4\n",           // a cut escape
      "[k]\nname=sz:a\\\n",             // an escape cut by the line end
      "[k]\nname=sz:a=b\n",             // a bare "="
      "[k]\nname=sz:a\tb\n",            // a bare control byte
      "[k]\n@class=a\n@class=b\n",      // the class twice
      "[k]\n@other=1\n",                // an unknown entry
      "[k]\nname=sz:a\nNAME=sz:b\n",    // a value twice, whatever its case
      "[k]\n[K]\n",                     // a section twice, whatever its case
      "[k\n",                           // a section without its end
      "[k]]\n",                         // a bare "]"
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    SettingsDocument document;
    document.section("kept", "");
    EXPECT_FALSE(sys::parseSettings(text, document));
    ASSERT_EQ(document.sections.size(), 1u);
    EXPECT_EQ(document.sections[0].path, "kept");
  }
}

TEST(SettingsFormat, WhatATextEditorMayWriteIsRead) {
  SettingsDocument document;
  ASSERT_TRUE(sys::parseSettings(
      "; a comment\r\n\r\n[k]\r\n# another\r\nname=sz:Bj\xc3\xb6rn\r\ntime=dword:7\r\n\n",
      document));
  const auto* k = document.find("k");
  ASSERT_NE(k, nullptr);
  ASSERT_NE(k->find("name"), nullptr);
  EXPECT_EQ(k->find("name")->bytes, "Bj\xc3\xb6rn");
  EXPECT_TRUE(*k->find("time") == value(4, dword(7)));
  EXPECT_TRUE(sys::parseSettings("", document));
  EXPECT_TRUE(document.sections.empty());
}

// Registry keys of one settings file, made by the core through the seam.
SettingsFile* keysFile = nullptr;
std::unique_ptr<sys::RegistryKey> makeKeyOfTheTestFile() {
  return sys::makeFileRegistryKey(*keysFile);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    path = folder / "config/plimo/settings.ini";
    use(std::make_unique<SettingsFile>(path));
  }
  void TearDown() override {
    sys::installMaker<sys::RegistryKey>(nullptr);
    keysFile = nullptr;
  }
  // A new file object, as in the next run of the game.
  void use(std::unique_ptr<SettingsFile> next) {
    file = std::move(next);
    keysFile = file.get();
    sys::installMaker<sys::RegistryKey>(makeKeyOfTheTestFile);
  }
  void nextRun() { use(std::make_unique<SettingsFile>(path)); }

  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> names;
    DIR* dir = opendir((folder / "config/plimo").c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.' || entry->d_name[1] > '.') names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  std::string path;
  std::unique_ptr<SettingsFile> file;
};

class FileProbe : public settings_cases::RegistryProbe {
 public:
  FileProbe(SettingsFile& file, const std::string& path) : file_(file), path_(path) {}
  const char* key() const override { return kKey; }
  void removeKey() override { unlink(path_.c_str()); }
  void plant(const char* name, uint32_t type, const std::string& bytes) override {
    ASSERT_TRUE(file_.write(kKey, "REG_DWORD", name, value(type, bytes)));
  }
  bool raw(const char* name, uint32_t& type, std::string& bytes) override {
    SettingsValue v;
    if (!file_.read(kKey, name, v)) return false;
    type = v.type;
    bytes = v.bytes;
    return true;
  }
  bool keyClass(std::string& className) override {
    SettingsDocument document;
    if (!sys::parseSettings(TempFolder::read(path_), document) || !document.find(kKey))
      return false;
    className = document.find(kKey)->className;
    return true;
  }

 private:
  SettingsFile& file_;
  std::string path_;
};

TEST_F(SettingsFileTest, TheStoreBehavesAsOnTheRegistry) {
  FileProbe probe(*file, path);
  settings_cases::runAll(probe);
}

TEST_F(SettingsFileTest, BothKeysLiveInOneFileAndComeBackOnTheNextRun) {
  const std::string login = "bj\xc3\xb6rn=[x]\n@example.org ";
  std::string id;
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(kKey));
    EXPECT_EQ(store.readDword("time"), 0u);
    ASSERT_TRUE(store.writeDword("time", 60000));
    ASSERT_TRUE(store.writeString("lastLogin", login.c_str()));
    ensureComputerId();
    id = guidText(computerId());
  }
  nextRun();
  SettingsStore store;
  ASSERT_TRUE(store.open(kKey));
  ASSERT_NE(store.readString("lastLogin"), nullptr);
  EXPECT_EQ(std::string(store.readString("lastLogin")), login);
  // "time" adds up over the runs.
  ASSERT_TRUE(store.writeDword("time", store.readDword("time") + 30000));
  EXPECT_EQ(store.readDword("time"), 90000u);
  ensureComputerId();
  EXPECT_EQ(guidText(computerId()), id);

  SettingsDocument document;
  ASSERT_TRUE(sys::parseSettings(TempFolder::read(path), document));
  ASSERT_EQ(document.sections.size(), 2u);
  const auto* identity = document.find(kComputerIdKey);
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(identity->className, "classx");
  ASSERT_NE(identity->find("ID"), nullptr);
  EXPECT_EQ(identity->find("ID")->type, 3u);
  EXPECT_EQ(identity->find("ID")->bytes.size(), 16u);
}

TEST_F(SettingsFileTest, EveryChangeReplacesTheWholeFileAndNothingElseIsLeft) {
  SettingsStore store;
  ASSERT_TRUE(store.open(kKey));
  ASSERT_TRUE(store.writeDword("time", 1));
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_EQ(before.st_mode & 0777, 0600u);
  struct stat folderInfo;
  ASSERT_EQ(stat((folder / "config/plimo").c_str(), &folderInfo), 0);
  EXPECT_EQ(folderInfo.st_mode & 0777, 0700u);
  // The old file is never written into: a second name for it keeps the old text.
  const std::string old = TempFolder::read(path);
  ASSERT_EQ(link(path.c_str(), (folder / "old").c_str()), 0);
  ASSERT_TRUE(store.writeDword("time", 2));
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(TempFolder::read(folder / "old"), old);
  EXPECT_EQ(store.readDword("time"), 2u);
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{"settings.ini"});
  // What a crash before the rename would leave is not read.
  TempFolder::write(folder / "config/plimo/.settings.ini.AbC123", "[SOFTWARE\\\\x]\ntime=hex:");
  EXPECT_EQ(store.readDword("time"), 2u);
}

TEST_F(SettingsFileTest, ADamagedOrUnreadableFileGivesDefaultsUntilTheNextWriteReplacesIt) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path);
  } cases[] = {
      {"not settings",
       [](const std::string& p) {
         TempFolder::write(p,
                           "\x7f"
                           "ELF\x01 garbage");
       }},
      {"cut short",
       [](const std::string& p) {
         TempFolder::write(p, "[SOFTWARE\\\\nimbari\\\\Plimo_Adventures]\ntime=dword:12");
         truncate(p.c_str(), 47);
       }},
      {"a folder", [](const std::string& p) { mkdir(p.c_str(), 0700); }},
      {"too large",
       [](const std::string& p) {
         TempFolder::write(p, "[SOFTWARE\\\\nimbari\\\\Plimo_Adventures]\ntime=dword:5\n" +
                                  std::string(SettingsFile::kMaxBytes, '#'));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      SettingsStore store;
      ASSERT_TRUE(store.open(kKey));
      ASSERT_TRUE(store.writeDword("time", 5));
    }
    unlink(path.c_str());
    rmdir(path.c_str());
    c.damage(path);
    nextRun();
    testing::internal::CaptureStderr();
    SettingsStore store;
    EXPECT_TRUE(store.open(kKey));
    EXPECT_EQ(store.readDword("time"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), nullptr);
    EXPECT_TRUE(store.writeDword("time", 7));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find(path), std::string::npos) << warnings;
    // Replaced by a good file, with the old one kept aside.
    nextRun();
    SettingsStore again;
    ASSERT_TRUE(again.open(kKey));
    EXPECT_EQ(again.readDword("time"), 7u);
    SettingsDocument document;
    EXPECT_TRUE(sys::parseSettings(TempFolder::read(path), document));
    struct stat aside;
    EXPECT_EQ(stat((path + ".damaged").c_str(), &aside), 0);
    unlink((path + ".damaged").c_str());
    rmdir((path + ".damaged").c_str());
  }
}

TEST_F(SettingsFileTest, AValueTooLargeForTheFileIsRefusedAndTheFileKept) {
  SettingsStore store;
  ASSERT_TRUE(store.open(kKey));
  ASSERT_TRUE(store.writeString("lastLogin", "anna@example.org"));
  const std::string before = TempFolder::read(path);
  const std::string huge(SettingsFile::kMaxBytes + 1, 'x');
  auto key = sys::make<sys::RegistryKey>();
  ASSERT_TRUE(key->open(kKey, "REG_DWORD"));
  EXPECT_FALSE(key->setString("big", huge.c_str(), static_cast<uint32_t>(huge.size())));
  // Within the limit itself, but not once written as hexadecimal digits.
  EXPECT_FALSE(key->setBinary("big", huge.data(), SettingsFile::kMaxBytes / 2 + 1));
  EXPECT_EQ(TempFolder::read(path), before);
  // A text the store cannot return, but the file can hold, is kept and reads as none.
  ASSERT_TRUE(store.writeString("lastLogin", std::string(5000, 'n').c_str()));
  EXPECT_EQ(store.readString("lastLogin"), nullptr);
  uint32_t size = 5000;
  std::string back(5000, 0);
  EXPECT_TRUE(key->query("lastLogin", &back[0], size));
  EXPECT_EQ(back, std::string(5000, 'n'));
  size = 4999;
  EXPECT_FALSE(key->query("lastLogin", &back[0], size));
}

// Runs check in a child process, as a user who may not write where root may (root writes into
// any folder whatever its mode); returns its exit code and what it wrote to standard error.
int asAnotherUser(int (*check)(const std::string&), const std::string& path,
                  std::string& warnings) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(check(path));
  }
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) warnings.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two runs' worth of the store's use, with nothing kept: 0 when the game got defaults throughout.
int playsWithDefaults(const std::string& path) {
  SettingsFile file(path);
  keysFile = &file;
  sys::installMaker<sys::RegistryKey>(makeKeyOfTheTestFile);
  for (int run = 0; run < 2; ++run) {
    SettingsStore store;
    if (store.open(kKey)) return 1;
    if (store.readDword("time") != 0 || store.readString("lastLogin")) return 2;
    if (store.writeDword("time", 5) || store.writeString("lastLogin", "x")) return 3;
    ensureComputerId();
  }
  return 0;
}

TEST_F(SettingsFileTest, AnUnusableFolderLeavesTheGameOnDefaultsWithOneWarning) {
  struct Case {
    const char* name;
    void (*prepare)(const TempFolder& folder);
  } cases[] = {
      {"the folder is a file",
       [](const TempFolder& f) {
         mkdir((f / "config").c_str(), 0700);
         TempFolder::write(f / "config/plimo", "a file");
       }},
      {"a folder on the way is a file",
       [](const TempFolder& f) { TempFolder::write(f / "config", "a file"); }},
      {"the folder is read-only, with settings in it",
       [](const TempFolder& f) {
         mkdir((f / "config").c_str(), 0755);
         mkdir((f / "config/plimo").c_str(), 0755);
         TempFolder::write(f / "config/plimo/settings.ini",
                           "[SOFTWARE\\\\nimbari\\\\Plimo_Adventures]\n@class=REG_DWORD\n"
                           "time=dword:5\n");
         chmod((f / "config/plimo/settings.ini").c_str(), 0644);
         chmod((f / "config/plimo").c_str(), 0555);
       }},
      {"the folder above is read-only",
       [](const TempFolder& f) { mkdir((f / "config").c_str(), 0555); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder own;
    chmod(own.path.c_str(), 0755);  // the other user must reach it
    c.prepare(own);
    const std::string before = TempFolder::read(own / "config/plimo/settings.ini");
    std::string warnings;
    EXPECT_EQ(asAnotherUser(playsWithDefaults, own / "config/plimo/settings.ini", warnings), 0);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("plimo: "), std::string::npos) << warnings;
    EXPECT_EQ(TempFolder::read(own / "config/plimo/settings.ini"), before);
  }
}

TEST(SettingsPath, FollowsTheBaseFolderRulesOfTheDesktop) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string config = savedConfig ? savedConfig : "";
  const std::string home = savedHome ? savedHome : "";
  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  setenv("HOME", "/x/home", 1);
  EXPECT_EQ(sys::defaultSettingsPath(), "/x/config/plimo/settings.ini");
  // A relative one is not a base folder.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(sys::defaultSettingsPath(), "/x/home/.config/plimo/settings.ini");
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(sys::defaultSettingsPath(), "/x/home/.config/plimo/settings.ini");
  // Without HOME, the user's entry in the password database.
  unsetenv("HOME");
  const std::string fromDatabase = sys::defaultSettingsPath();
  EXPECT_EQ(fromDatabase.substr(fromDatabase.size() - 27), "/.config/plimo/settings.ini");
  savedConfig ? setenv("XDG_CONFIG_HOME", config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
