// Sound effects through a fake output: the fallback player, duplicate alternation, mute, lost
// buffers, and the fatal message of a load that gives no buffer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "sys/message_box.h"
#include "sys/resources.h"
#include "sys/sound_output.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Log = std::vector<std::string>;

// Builds a small wave file in memory whose format record is cut to formatSize bytes, at most 16.
// The data part is four bytes long, which the mixer later logs as "create 4".
Bytes waveImage(uint8_t formatSize) {
  Bytes image = {'R', 'I', 'F', 'F', 0,   0,   0,          0, 'W', 'A',
                 'V', 'E', 'f', 'm', 't', ' ', formatSize, 0, 0,   0};
  const Bytes format = {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0};
  image.insert(image.end(), format.begin(), format.begin() + formatSize);
  image.insert(image.end(), {'d', 'a', 't', 'a', 4, 0, 0, 0, 0x80, 0xFF, 0x80, 0x00});
  // The length field counts what follows the first eight bytes, so it can be set only once
  // everything is appended. With a 16 byte format the image has 48 bytes and the field holds 40,
  // which fits in one byte.
  image[4] = uint8_t(image.size() - 8);
  return image;
}

class FakeResources : public sys::Resources {
 public:
  // The fake registers itself for as long as it lives and leaves null behind, so only one of its
  // kind should exist at a time.
  FakeResources() { sys::install<sys::Resources>(this); }
  ~FakeResources() override { sys::install<sys::Resources>(nullptr); }
  bool find(sys::ResourceType type, const char* name, const uint8_t*& data,
            uint32_t& size) override {
    auto it = waves.find(sys::resourceIdOf(name));
    if (type != sys::ResourceType::Wave || it == waves.end()) return false;
    // The pointer leads into the map's own bytes, so an entry must stay unchanged while an effect
    // may still read it.
    data = it->second.data();
    size = uint32_t(it->second.size());
    return true;
  }
  bool readLooseFile(sys::ResourceType, const char*, std::vector<uint8_t>&) override {
    return false;
  }
  std::map<uint16_t, Bytes> waves;
};

class FakeBuffer : public sys::SoundBuffer {
 public:
  FakeBuffer(std::string nameIn, Log& logIn) : name(std::move(nameIn)), log(logIn) {}
  bool lost() override { return isLost; }
  // Buffers always look idle, so the choice of the next duplicate depends on alternation alone.
  bool playing() override { return false; }
  // The call is logged even if it fails, and a success does not clear isLost, so the log shows
  // exactly how far a restore went.
  bool restore() override {
    log.push_back("restore " + name);
    return restores;
  }
  void setVolume(int32_t volume) override {
    log.push_back("volume " + name + " " + std::to_string(volume));
  }
  void setPan(int32_t pan) override { log.push_back("pan " + name + " " + std::to_string(pan)); }
  void play() override { log.push_back("play " + name); }

  std::string name;
  Log& log;
  bool isLost = false;
  bool restores = true;
};

class FakeMixer : public sys::SoundMixer {
 public:
  FakeMixer(Log& logIn, bool levelOk, bool duplicatesOk)
      : log(logIn), levelGranted(levelOk), duplicates(duplicatesOk) {}
  bool setExclusiveLevel(void*) override { return levelGranted; }
  sys::SoundBuffer* createStaticBuffer(const sys::WaveFormat& format, const uint8_t*,
                                       uint32_t size) override {
    if (format.bitsPerSample == 0) return nullptr;  // as the real mixer refuses it
    log.push_back("create " + std::to_string(size));
    return add("template");
  }
  sys::SoundBuffer* duplicate(sys::SoundBuffer* original) override {
    if (!original || !duplicates) return nullptr;
    // The template takes slot 0, so the first duplicate is made at size 1 and named dup0, the
    // second dup1. This numbering holds for one loaded effect per mixer.
    return add("dup" + std::to_string(buffers.size() - 1));
  }
  // The mixer owns the buffers and hands out plain pointers. Each buffer is allocated on its own,
  // so these stay valid when the vector grows.
  FakeBuffer* add(const std::string& name) {
    buffers.push_back(std::make_unique<FakeBuffer>(name, log));
    return buffers.back().get();
  }

  Log& log;
  bool levelGranted;
  bool duplicates;
  std::vector<std::unique_ptr<FakeBuffer>> buffers;
};

class FakeOutput : public sys::SoundOutput {
 public:
  FakeOutput() { sys::install<sys::SoundOutput>(this); }
  ~FakeOutput() override { sys::install<sys::SoundOutput>(nullptr); }
  void probeWaveOutput() override { log.push_back("probe"); }
  std::unique_ptr<sys::SoundMixer> createMixer() override {
    if (!mixerAvailable) return nullptr;
    // The flags are copied into the mixer at this point, so a test must set them before it opens a
    // device; later changes do not reach an existing mixer.
    auto mixer = std::make_unique<FakeMixer>(log, levelGranted, duplicates);
    // This pointer is only borrowed and is valid as long as the mixer handed to the device lives.
    lastMixer = mixer.get();
    return mixer;
  }
  void playResourceSound(const char* name) override {
    log.push_back("system " + std::to_string(sys::resourceIdOf(name)));
  }

  Log log;
  bool mixerAvailable = true;
  bool levelGranted = true;
  bool duplicates = true;
  FakeMixer* lastMixer = nullptr;
};

// The fatal message of a failed load lands in the same log instead of ending the test.
class FakeMessageBoxes : public sys::MessageBoxes {
 public:
  explicit FakeMessageBoxes(Log& logIn) : log(logIn) { sys::install<sys::MessageBoxes>(this); }
  ~FakeMessageBoxes() override { sys::install<sys::MessageBoxes>(nullptr); }
  sys::MessageAnswer ask(sys::WindowHandle, const char*, const char*,
                         sys::MessageButtons) override {
    return sys::MessageAnswer::Ok;
  }
  // Unlike a real stop this returns, so the loading code runs on and the tests can check the state
  // it leaves.
  void stopWithMessage(const char* text, const char* caption) override {
    log.push_back(std::string("message ") + caption + ": " + text);
  }

  Log& log;
};

class SoundEffectTest : public ::testing::Test {
 protected:
  // Resource 362 has a full format record and 363 one cut to 13 bytes, too short to give a
  // template.
  SoundEffectTest() {
    resources.waves[362] = waveImage(16);
    resources.waves[363] = waveImage(13);
  }
  // A device as the game has it once the window exists.
  void openDevice() {
    device.probeOutputDevice();
    // The fake mixer ignores the window handle, so any non-null value will do and nothing reads
    // through it.
    device.openDirectSound(reinterpret_cast<void*>(0x1234));
    // Drops the probe line so that each test starts with an empty log.
    output.log.clear();
  }
  // Keeps the lines that begin with "play" or "system", which are the sounds started through the
  // mixer and through the system player.
  Log played() {
    Log plays;
    for (const std::string& line : output.log)
      if (line.rfind("play", 0) == 0 || line.rfind("system", 0) == 0) plays.push_back(line);
    return plays;
  }

  // Members are destroyed in reverse order, so the effect goes before its device and the device
  // before the fakes it uses. The message fake also needs the output's log to exist when it is
  // built.
  FakeResources resources;
  FakeOutput output;
  FakeMessageBoxes messages{output.log};
  SoundDevice device;
  SoundEffect effect{&device};
};

TEST_F(SoundEffectTest, OpeningTheDeviceNeedsTheMixerAndTheExclusiveLevel) {
  struct Case {
    bool mixer, level, ready;
  };
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.mixer << c.level);
    output.mixerAvailable = c.mixer;
    output.levelGranted = c.level;
    SoundDevice fresh;
    fresh.probeOutputDevice();
    fresh.openDirectSound(nullptr);
    EXPECT_EQ(fresh.directSoundReady(), c.ready);
    // A mixer whose level was refused stays, unused, until exit.
    EXPECT_EQ(fresh.directSound() != nullptr, c.mixer);
  }
}

TEST_F(SoundEffectTest, WithoutTheMixerEffectsGoToTheSystemPlayerUnlessMuted) {
  // createMixer now returns null, which leaves the device without a mixer. The effect still counts
  // as loaded because the resource was found, and the third play is silent because of the mute.
  output.mixerAvailable = false;
  openDevice();
  effect.loadWave(sys::resourceId(362));
  ASSERT_TRUE(effect.isLoaded());
  EXPECT_FALSE(effect.usesMixer());
  effect.play();
  effect.play();
  device.muted = true;
  effect.play();
  EXPECT_EQ(played(), (Log{"system 362", "system 362"}));
}

TEST_F(SoundEffectTest, PlaysAlternateTheDuplicatesAndNeverTheTemplate) {
  openDevice();
  // Volume and pan are set before the load, yet the load logs only the creation. They reach the
  // buffers with the first play.
  effect.volume = -300;
  effect.pan = 200;
  effect.loadWave(sys::resourceId(362));
  ASSERT_TRUE(effect.isLoaded());
  EXPECT_EQ(output.log, (Log{"create 4"}));
  output.log.clear();
  // The first play sets the pan on the template only and the volume on all three buffers, then
  // starts dup0.
  effect.play();
  EXPECT_EQ(output.log, (Log{"pan template 200", "volume template -300", "volume dup0 -300",
                             "volume dup1 -300", "play dup0"}));
  effect.play();
  effect.play();
  device.muted = true;
  effect.play();
  // Three plays use dup0, dup1 and dup0, so dup1 is next. The muted fourth play starts nothing and
  // does not advance the turn.
  EXPECT_EQ(played(), (Log{"play dup0", "play dup1", "play dup0"}));
  EXPECT_EQ(effect.nextDuplicate(), 1);
}

TEST_F(SoundEffectTest, LostBuffersAreRestoredInOrderUntilOneFails) {
  struct Case {
    int lostBuffer;
    int failingBuffer;  // -1: none
    Log restores;
  };
  // The numbers index the mixer's buffers: 0 is the template, 1 dup0 and 2 dup1. One lost buffer
  // causes all to be restored from the template on, and the first failure ends the sequence, so a
  // failing dup0 leaves dup1 untouched.
  const Case cases[] = {
      {2, -1, {"restore template", "restore dup0", "restore dup1"}},
      {0, 1, {"restore template", "restore dup0"}},
      {1, 0, {"restore template"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lostBuffer);
    SoundDevice fresh;
    fresh.openDirectSound(nullptr);
    SoundEffect lossy(&fresh);
    lossy.loadWave(sys::resourceId(362));
    FakeBuffer* buffers[3];
    // The fresh device made a new mixer for this case, so lastMixer holds just this effect's three
    // buffers.
    for (int i = 0; i < 3; ++i) buffers[i] = &*output.lastMixer->buffers[size_t(i)];
    buffers[c.lostBuffer]->isLost = true;
    if (c.failingBuffer >= 0) buffers[c.failingBuffer]->restores = false;
    output.log.clear();
    lossy.play();
    Log restores;
    for (const std::string& line : output.log)
      if (line.rfind("restore", 0) == 0) restores.push_back(line);
    EXPECT_EQ(restores, c.restores);
    EXPECT_EQ(output.log.back(), "play dup0");  // the play goes ahead regardless
  }
}

TEST_F(SoundEffectTest, MissingResourceGivesASilentEffectWithoutAMessage) {
  for (bool mixer : {true, false}) {
    SCOPED_TRACE(mixer);
    output.mixerAvailable = mixer;
    SoundDevice fresh;
    fresh.openDirectSound(nullptr);
    SoundEffect silent(&fresh);
    // A successful load comes first, so the checks show that the failed reload really discards it,
    // with the mixer and without.
    silent.loadWave(sys::resourceId(362));
    silent.loadWave(sys::resourceId(999));  // a reload that finds nothing forgets the old one
    output.log.clear();
    silent.play();
    EXPECT_FALSE(silent.isLoaded());
    EXPECT_FALSE(silent.isFromResource());
    EXPECT_TRUE(output.log.empty());
  }
}

TEST_F(SoundEffectTest, ALoadThatGivesNoBufferEndsWithTheDuplicationMessage) {
  const std::string message = "message DirectSound: Error Duplicating SoundBuffer";
  // A format record under 14 bytes gives no template; a refused duplicate is the other way.
  openDevice();
  effect.loadWave(sys::resourceId(363));
  // No creation line appears, so the load fails before the mixer makes a template.
  EXPECT_EQ(output.log, (Log{message}));
  EXPECT_FALSE(effect.isLoaded());

  // The existing mixer keeps its old flag, so a new device has to be opened for the refusal to
  // take effect.
  output.duplicates = false;
  SoundDevice fresh;
  fresh.openDirectSound(nullptr);
  SoundEffect refused(&fresh);
  output.log.clear();
  refused.loadWave(sys::resourceId(362));
  EXPECT_EQ(output.log, (Log{"create 4", message}));
  refused.play();
  // The log still holds only the creation and the message, so playing the failed effect adds
  // nothing.
  EXPECT_EQ(output.log.size(), 2u);

  // Through the system player the same resource loads: it is only found, not parsed.
  output.mixerAvailable = false;
  SoundDevice plain;
  plain.openDirectSound(nullptr);
  SoundEffect fallback(&plain);
  // The short format record does no harm here, since this path hands the resource on by its id.
  fallback.loadWave(sys::resourceId(363));
  EXPECT_TRUE(fallback.isLoaded());
}

}  // namespace
