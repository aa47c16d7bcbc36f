// Finding the sound font: PLIMO_SOUNDFONT alone when set, else the first readable usual place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "sys/sdl/sound_font_path.h"

namespace {

// The search runs against a fresh temporary folder holding two readable files, a folder named like
// a font and a path where nothing exists, so no installed font matters. Tests pass these as the
// setting or as the list of places, then check the path returned and the reason left in why.
class SoundFontPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/plimo-font-test.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    first = dir + "/first.sf2";
    second = dir + "/second.sf2";
    folder = dir + "/folder.sf2";
    missing = dir + "/missing.sf2";
    for (const std::string& file : {first, second}) {
      FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs("RIFF", f);
      std::fclose(f);
    }
    // A folder can pass a plain readability check, so it needs its own case.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  }
  void TearDown() override {
    std::remove(first.c_str());
    std::remove(second.c_str());
    rmdir(folder.c_str());
    // Comes last, as rmdir removes only an empty folder.
    rmdir(dir.c_str());
  }

  std::string dir, first, second, folder, missing;
  std::string why;
};

TEST_F(SoundFontPathTest, TheFirstReadableUsualPlaceWhenNothingIsSet) {
  // The second file is listed ahead of the first, so list order decides, after two unusable places
  // are skipped.
  EXPECT_EQ(sys::findSoundFont(nullptr, {missing, folder, second, first}, why), second);
  EXPECT_TRUE(why.empty());
  EXPECT_EQ(sys::findSoundFont("", {first, second}, why), first) << "empty counts as unset";
}

TEST_F(SoundFontPathTest, TheSettingIsTheOnlyOneTried) {
  EXPECT_EQ(sys::findSoundFont(second.c_str(), {first}, why), second);
  // The first file is readable, yet a bad setting must not fall back to it.
  EXPECT_EQ(sys::findSoundFont(missing.c_str(), {first}, why), "");
  EXPECT_NE(why.find("PLIMO_SOUNDFONT"), std::string::npos) << why;
  EXPECT_NE(why.find(missing), std::string::npos) << why;
  EXPECT_EQ(sys::findSoundFont(folder.c_str(), {first}, why), "") << "a folder is not a font";
}

TEST_F(SoundFontPathTest, NoneFoundSaysWhereItLooked) {
  EXPECT_EQ(sys::findSoundFont(nullptr, {missing, folder}, why), "");
  EXPECT_NE(why.find(missing), std::string::npos) << why;
  EXPECT_NE(why.find(folder), std::string::npos) << why;
}

TEST(SoundFontPlacesTest, TheSystemsDefaultComesFirst) {
  // Stops the test before front(), which is undefined on an empty vector.
  ASSERT_FALSE(sys::usualSoundFontPlaces().empty());
  EXPECT_EQ(sys::usualSoundFontPlaces().front(), "/usr/share/sounds/sf2/default-GM.sf2");
}

}  // namespace
