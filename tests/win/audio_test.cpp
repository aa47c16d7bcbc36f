// The audio layer under Wine: effects heard on a PulseAudio null sink (run through
// tests/wine/with-pulse.sh, which records the sink's monitor), the duplicates taking turns on real
// buffers, mute, the PlaySoundA path when no sound server runs, and the music player when no
// MIDI device exists. The sounds and the song are the game's own resources, linked in.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/midi_player.h"
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "gfx/resource_reader.h"
#include "resource_ids.h"
#include "support/effect_lengths.h"
#include "support/heard_sound.h"
#include "sys/resources.h"
#include "sys/win32/direct_sound_buffer.h"

namespace {

constexpr int kRecordRate = 44100;

// DirectSound wants a top-level window for its cooperative level; this one is never shown.
HWND hiddenWindow() {
  static HWND window = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PlimoAudioTest";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "PlimoAudioTest", "audio test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }();
  return window;
}

// The sink's monitor as the recorder writes it: raw 16-bit mono samples, growing while we play.
class Recording {
 public:
  explicit Recording(const char* unixPath) : path_(std::string("Z:") + unixPath) {}

  long samples() const {
    FILE* file = std::fopen(path_.c_str(), "rb");
    if (!file) return 0;
    std::fseek(file, 0, SEEK_END);
    const long bytes = std::ftell(file);
    std::fclose(file);
    return bytes / 2;
  }

  std::vector<int16_t> since(long mark) const {
    std::vector<int16_t> out;
    FILE* file = std::fopen(path_.c_str(), "rb");
    if (!file) return out;
    std::fseek(file, mark * 2, SEEK_SET);
    int16_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 2, 4096, file)) > 0) out.insert(out.end(), chunk, chunk + got);
    std::fclose(file);
    return out;
  }

 private:
  std::string path_;
};

class SoundPulseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PLIMO_PULSE_RECORDING");
    if (!path || !*path) GTEST_SKIP() << "needs tests/wine/with-pulse.sh --record";
    recording = std::make_unique<Recording>(path);
    device.probeOutputDevice();
    device.openDirectSound(hiddenWindow());
    ASSERT_TRUE(device.directSoundReady());
  }

  // Plays the effect once and returns what the monitor caught.
  Heard playAndListen(SoundEffect& effect, double seconds) {
    Sleep(300);  // let anything earlier die away
    const long mark = recording->samples();
    effect.play();
    Sleep(DWORD(seconds * 1000) + 900);
    return listen(recording->since(mark), kRecordRate);
  }

  std::unique_ptr<Recording> recording;
  SoundDevice device;
};

TEST_F(SoundPulseTest, AnEffectIsHeardForAboutItsLength) {
  for (EffectLength c : kTimedEffects) {
    SCOPED_TRACE(c.id);
    SoundEffect effect(&device);
    effect.loadWave(sys::resourceId(c.id));
    ASSERT_TRUE(effect.isLoaded());
    ASSERT_TRUE(effect.usesMixer());
    const Heard heard = playAndListen(effect, c.seconds);
    ASSERT_GE(heard.start, 0) << "nothing was recorded";
    // The tails fade below the threshold before the buffer's end; a busy machine may stretch
    // the mixing a little.
    EXPECT_GT(heard.length(), c.seconds * 0.5);
    EXPECT_LT(heard.length(), c.seconds + 0.3);
  }
}

TEST_F(SoundPulseTest, QuickPlaysTakeTurnsOnTheDuplicatesAndMuteIsSilent) {
  SoundEffect glass(&device);
  glass.loadWave(sys::resourceId(IDW_GLASS));
  ASSERT_TRUE(glass.isLoaded());
  auto playing = [&](int i) { return glass.duplicateBuffer(i)->playing(); };

  glass.play();
  EXPECT_TRUE(playing(0));
  EXPECT_FALSE(playing(1));
  Sleep(100);
  glass.play();
  EXPECT_TRUE(playing(0));
  EXPECT_TRUE(playing(1));
  Sleep(100);
  // The first duplicate is still sounding: the third play leaves it running where it is.
  glass.play();
  DWORD cursor = 0;
  auto* first = static_cast<sys::DirectSoundBuffer*>(glass.duplicateBuffer(0));
  ASSERT_TRUE(SUCCEEDED(first->buffer()->GetCurrentPosition(&cursor, nullptr)));
  EXPECT_GT(cursor, 22050u * 50 / 1000);  // bytes: 8-bit mono at 22050 Hz; 200 ms have passed
  EXPECT_FALSE(glass.templateBuffer()->playing());

  // Let every play die away first; a slow machine (an emulated 32-bit run) mixes them for longer.
  for (int waited = 0; waited < 10000 && (playing(0) || playing(1)); waited += 100) Sleep(100);
  Sleep(300);
  device.muted = true;
  const Heard heard = playAndListen(glass, 1.22);
  EXPECT_LT(heard.start, 0) << "sound was recorded at " << heard.start << " s";
  EXPECT_FALSE(playing(0));
  EXPECT_FALSE(playing(1));
}

TEST(SoundFallbackTest, WithoutASoundServerEffectsGoThroughTheSystemPlayer) {
  if (std::getenv("PLIMO_PULSE_RECORDING")) GTEST_SKIP() << "a sound server is running";
  SoundDevice device;
  device.probeOutputDevice();
  device.openDirectSound(hiddenWindow());
  ASSERT_FALSE(device.directSoundReady());
  for (uint16_t id : {IDW_FIRE, IDW_FANFARE, IDW_HIT, IDW_POP, IDW_BOUNCE, IDW_GLASS}) {
    SoundEffect effect(&device);
    effect.loadWave(sys::resourceId(id));
    EXPECT_TRUE(effect.isLoaded());
    EXPECT_FALSE(effect.usesMixer());
    effect.play();
  }
  Sleep(300);
}

TEST(MidiPlayerWineTest, WithoutAMidiDeviceThePlayerFailsQuietly) {
  ResourceReader reader;
  ASSERT_TRUE(reader.open(uint16_t(IDR_SONG)));
  MidiPlayer player;
  player.loadSong(reader.currentPointer(), reader.remaining());
  ASSERT_EQ(player.state(), MidiPlayer::Ready);
  player.play();
  EXPECT_EQ(player.state(), MidiPlayer::Failed);
  player.play();
  player.stop();
  EXPECT_EQ(player.state(), MidiPlayer::Failed);
}

}  // namespace
