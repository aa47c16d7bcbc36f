// The resource reader: opening by id (folder of loose files or an installed resource seam),
// only regular files of bounded size from the folder, bounded reads at the end of the data,
// tags and skips.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/fake_resources.h"
#include "gfx/resource_reader.h"
#include "sys/null/null_resources.h"

namespace {

TEST(ResourceReaderTest, OpensANumberedFileOfTheResourceFolder) {
  char folder[] = "/tmp/plimo-resources-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/rcdata_300.bin";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const uint8_t bytes[] = {0x00, 0x01, 0xAB};
  std::fwrite(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  sys::setResourceDir(folder);

  ResourceReader reader;
  ASSERT_TRUE(reader.open(uint16_t(300)));
  EXPECT_EQ(reader.size(), 3);
  EXPECT_TRUE(reader.borrowed());
  EXPECT_EQ(reader.readU16BE(), 1);
  EXPECT_FALSE(reader.open(uint16_t(301)));
  EXPECT_EQ(reader.currentPointer(), nullptr);
  EXPECT_EQ(reader.size(), 0);
  EXPECT_TRUE(reader.atEnd());

  // A text name is a path; the reader owns what it read.
  ASSERT_TRUE(reader.open(path.c_str()));
  EXPECT_FALSE(reader.borrowed());
  EXPECT_EQ(reader.readU16BE(), 1);

  std::remove(path.c_str());
  rmdir(folder);
  sys::setResourceDir(".");
}

TEST(ResourceReaderTest, ReadsNeverPassTheEndOfTheData) {
  FakeResources resources;
  resources.add(1, {0x12, 0x34, 0x56});
  resources.add(2, {'v', 'k', 'd', '/', 'r', 'l', 'e', 0, 0x00, 0x02, 0x99});
  resources.add(3, {'v', 'k', 'd', '/', 'r', 'l'});

  ResourceReader reader;
  ASSERT_TRUE(reader.open(uint16_t(1)));
  EXPECT_EQ(reader.readU16BE(), 0x1234);
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readU16BE(), 0) << "one byte left";
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.position(), 2u);
  EXPECT_EQ(reader.remaining(), 1u);

  ASSERT_TRUE(reader.open(uint16_t(2)));
  EXPECT_FALSE(reader.matchTag("vkd/rlf"));
  EXPECT_EQ(reader.position(), 0u);
  EXPECT_TRUE(reader.matchTag("vkd/rle"));
  EXPECT_EQ(reader.position(), 8u);
  EXPECT_EQ(reader.readU16BE(), 2);
  reader.skip(5);
  EXPECT_EQ(reader.position(), 10u) << "stays on the last byte";
  EXPECT_TRUE(reader.atEnd());
  reader.skip(0xFFFFFFFFu);
  EXPECT_EQ(reader.position(), 10u);

  // A tag cut off by the end of the data does not match and reads nothing beyond it.
  ASSERT_TRUE(reader.open(uint16_t(3)));
  EXPECT_FALSE(reader.matchTag("vkd/rle"));
  EXPECT_EQ(reader.position(), 0u);

  reader.rewind();
  reader.skip(2);
  EXPECT_EQ(reader.position(), 2u);
  EXPECT_FALSE(reader.atEnd());

  EXPECT_FALSE(reader.open(uint16_t(4)));
  EXPECT_EQ(reader.currentPointer(), nullptr);
  EXPECT_EQ(reader.readU16BE(), 0);
  EXPECT_FALSE(reader.matchTag("vkd/rle"));
}

// Something in the resource folder that is not a plain file of reasonable size must fail the open
// at once: a link to an endless device used to fill memory and a named pipe to block start-up.
TEST(ResourceReaderTest, ReadsOnlyRegularFilesUpToTheLimit) {
  char folder[] = "/tmp/plimo-resources-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  sys::setResourceDir(dir);
  struct Case {
    uint16_t id;
    const char* what;
    bool opens;
    bool (*make)(const std::string& path);
  };
  const Case cases[] = {
      {310, "a regular file", true,
       [](const std::string& path) {
         FILE* file = std::fopen(path.c_str(), "wb");
         return file && std::fputs("ab", file) >= 0 && std::fclose(file) == 0;
       }},
      {311, "a link to /dev/zero", false,
       [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
      {312, "a named pipe without a writer", false,
       [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
      {313, "a folder", false,
       [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }},
      {314, "a sparse file one byte over 16 MiB", false,
       [](const std::string& path) {
         FILE* file = std::fopen(path.c_str(), "wb");
         return file && ftruncate(fileno(file), (16 << 20) + 1) == 0 && std::fclose(file) == 0;
       }},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/rcdata_" + std::to_string(c.id) + ".bin";
    ASSERT_TRUE(c.make(path)) << c.what;
    ResourceReader reader;
    EXPECT_EQ(reader.open(c.id), c.opens) << c.what << " as a numbered resource";
    EXPECT_EQ(reader.open(path.c_str()), c.opens) << c.what << " as a loose file";
    EXPECT_EQ(reader.size(), c.opens ? 2 : 0) << c.what;
    if (!c.opens) EXPECT_EQ(reader.currentPointer(), nullptr) << c.what;
    std::remove(path.c_str());
  }
  rmdir(folder);
  sys::setResourceDir(".");
}

}  // namespace
