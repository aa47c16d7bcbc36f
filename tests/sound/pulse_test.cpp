// The Linux program's real sound back ends heard on a PulseAudio null sink: run through
// tests/wine/with-pulse.sh, which records the sink's monitor. Effects through the mixer and
// through the one-at-a-time player, mute, the song through FluidSynth and its silence after stop;
// and, each in a process of its own, the game's silence with no sound font and with no device.
// The sounds and the song are the game's own, compiled into the back ends' library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/midi_player.h"
#include "audio/sound_device.h"
#include "audio/sound_effect.h"
#include "resource_ids.h"
#include "support/effect_lengths.h"
#include "support/game_song.h"
#include "support/heard_sound.h"
#include "sys/resources.h"
#include "sys/sdl/audio_device_sdl.h"

namespace {

constexpr int kRecordRate = 44100;  // what with-pulse.sh records: 16-bit mono

void sleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(long(seconds * 1000)));
}

// The sink's monitor, growing while the test plays.
class Monitor {
 public:
  explicit Monitor(std::string path) : path_(std::move(path)) {}

  long samples() const {
    std::ifstream file(path_, std::ios::binary | std::ios::ate);
    return file ? long(file.tellg()) / 2 : 0;
  }

  std::vector<int16_t> since(long mark) const {
    std::ifstream file(path_, std::ios::binary);
    file.seekg(mark * 2);
    std::vector<int16_t> out;
    int16_t sample;
    while (file.read(reinterpret_cast<char*>(&sample), 2)) out.push_back(sample);
    return out;
  }

 private:
  std::string path_;
};

// Standard error caught in a file while the object lives, to count the program's messages.
class CaughtStderr {
 public:
  CaughtStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    std::FILE* file = std::tmpfile();
    file_ = file;
    dup2(fileno(file), 2);
  }
  ~CaughtStderr() { release(); }
  std::string release() {
    if (saved_ < 0) return text_;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    std::rewind(file_);
    char chunk[512];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) text_.append(chunk, got);
    std::fclose(file_);
    return text_;
  }

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
  std::string text_;
};

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class PulseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PLIMO_PULSE_RECORDING");
    if (!path || !*path) GTEST_SKIP() << "needs tests/wine/with-pulse.sh --record";
    monitor = std::make_unique<Monitor>(path);
    // The recorder starts beside the test; wait until it is writing.
    const long start = monitor->samples();
    for (int waited = 0; waited < 100 && monitor->samples() < start + kRecordRate / 20; ++waited)
      sleepSeconds(0.05);
    ASSERT_GE(monitor->samples(), start + kRecordRate / 20) << "the recorder is not recording";
  }

  // Plays and returns what the monitor caught over the following seconds.
  template <class Play>
  Heard listenTo(Play play, double seconds) {
    sleepSeconds(0.3);  // anything earlier dies away
    const long mark = monitor->samples();
    play();
    sleepSeconds(seconds);
    return listen(monitor->since(mark), kRecordRate);
  }

  std::unique_ptr<Monitor> monitor;
};

using SoundPulseTest = PulseTest;
using MusicPulseTest = PulseTest;
using MixPulseTest = PulseTest;

TEST_F(SoundPulseTest, AnEffectIsHeardForAboutItsLengthAndMutedIsSilent) {
  SoundDevice device;
  device.probeOutputDevice();
  device.openDirectSound(nullptr);
  ASSERT_TRUE(device.directSoundReady());
  for (EffectLength c : kTimedEffects) {
    SCOPED_TRACE(c.id);
    SoundEffect effect(&device);
    effect.loadWave(sys::resourceId(c.id));
    ASSERT_TRUE(effect.isLoaded());
    ASSERT_TRUE(effect.usesMixer());
    bool soundingAtOnce = false;
    const Heard heard = listenTo(
        [&] {
          effect.play();
          soundingAtOnce = effect.duplicateBuffer(0)->playing();
        },
        c.seconds + 0.6);
    EXPECT_TRUE(soundingAtOnce);
    EXPECT_FALSE(effect.duplicateBuffer(0)->playing()) << "the audio thread ends it";
    ASSERT_GE(heard.start, 0) << "nothing was recorded";
    EXPECT_LT(heard.start, 0.2) << "an effect must start at once";
    // The tails fade below the threshold before the end.
    EXPECT_GT(heard.length(), c.seconds * 0.5);
    EXPECT_LT(heard.length(), c.seconds + 0.15);
  }

  SoundEffect glass(&device);
  glass.loadWave(sys::resourceId(IDW_GLASS));
  device.muted = true;
  const Heard heard = listenTo([&] { glass.play(); }, 1.5);
  EXPECT_LT(heard.start, 0) << "sound was recorded at " << heard.start << " s";
  EXPECT_FALSE(glass.duplicateBuffer(0)->playing());
}

TEST_F(SoundPulseTest, WithoutAMixerEffectsPlayOneAtATimeOnTheSameDevice) {
  SoundDevice device;  // the mixer never opened: the fallback player
  SoundEffect glass(&device);
  SoundEffect fire(&device);
  glass.loadWave(sys::resourceId(IDW_GLASS));
  fire.loadWave(sys::resourceId(IDW_FIRE));
  ASSERT_TRUE(glass.isLoaded());
  ASSERT_FALSE(glass.usesMixer());
  const Heard alone = listenTo([&] { glass.play(); }, 1.8);
  EXPECT_GT(alone.length(), 0.6);
  // A second sound cuts the first: the long glass sound ends with the short shot.
  const Heard cut = listenTo(
      [&] {
        glass.play();
        sleepSeconds(0.1);
        fire.play();
      },
      1.8);
  ASSERT_GE(cut.start, 0) << "nothing was recorded";
  EXPECT_LT(cut.length(), 0.45);
}

TEST_F(MusicPulseTest, TheSongIsHeardWhilePlayingAndSilentAfterStop) {
  MidiPlayer player;
  ASSERT_TRUE(loadGameSong(player));
  player.play();
  ASSERT_EQ(player.state(), MidiPlayer::Playing);
  // The sound font loads on its own thread; the song waits for it.
  for (int waited = 0; waited < 100 && !sys::AudioDevice::instance().synthReady(); ++waited)
    sleepSeconds(0.1);
  ASSERT_TRUE(sys::AudioDevice::instance().synthReady());
  const Heard playing = listenTo([] {}, 3.0);
  ASSERT_GE(playing.start, 0) << "the song was not heard";
  EXPECT_GT(playing.loud, 1.5) << "the song is heard most of the time";

  player.stop();
  EXPECT_EQ(player.state(), MidiPlayer::Stopped);
  sleepSeconds(1.5);  // the notes' release and the reverb's tail
  const Heard stopped = listenTo([] {}, 1.0);
  EXPECT_LT(stopped.start, 0) << "music was recorded at " << stopped.start << " s after stop";

  // Played again, it is heard again.
  player.play();
  const Heard again = listenTo([] {}, 2.0);
  EXPECT_GE(again.start, 0);
  player.stop();
}

// The loudest the game can get: the song, and every effect on both its duplicates again and
// again over it. No sample of either ear may reach full scale (run with a stereo recording,
// with-pulse.sh --channels 2; a mono one would hide an ear that clips alone).
TEST_F(MixPulseTest, EffectsPiledOverTheSongNeverReachFullScale) {
  MidiPlayer player;
  ASSERT_TRUE(loadGameSong(player));
  player.play();
  for (int waited = 0; waited < 100 && !sys::AudioDevice::instance().synthReady(); ++waited)
    sleepSeconds(0.1);
  ASSERT_TRUE(sys::AudioDevice::instance().synthReady());
  SoundDevice device;
  device.probeOutputDevice();
  device.openDirectSound(nullptr);
  ASSERT_TRUE(device.directSoundReady());
  std::vector<std::unique_ptr<SoundEffect>> effects;
  for (uint16_t id : {IDW_FIRE, IDW_FANFARE, IDW_HIT, IDW_POP, IDW_BOUNCE, IDW_GLASS}) {
    effects.push_back(std::make_unique<SoundEffect>(&device));
    effects.back()->loadWave(sys::resourceId(id));
    ASSERT_TRUE(effects.back()->usesMixer());
  }
  sleepSeconds(1.0);  // the song under way
  const long mark = monitor->samples();
  for (int round = 0; round < 20; ++round) {
    for (auto& effect : effects) {
      effect->play();
      effect->play();
    }
    sleepSeconds(0.2);
  }
  sleepSeconds(0.3);
  player.stop();
  int peak = 0;
  long atFullScale = 0;
  for (int16_t sample : monitor->since(mark)) {
    peak = std::max(peak, std::abs(int(sample)));
    if (sample >= 32767 || sample <= -32767) ++atFullScale;
  }
  std::printf("busy stretch: peak %d of 32767 (%.2f dBFS), %ld samples at full scale\n", peak,
              20 * std::log10(std::max(peak, 1) / 32767.0), atFullScale);
  EXPECT_EQ(atFullScale, 0);
  EXPECT_GT(peak, 16384) << "the stretch was not loud enough to show anything";
}

// Run alone with PLIMO_SOUNDFONT naming a file that is not there.
TEST(NoSoundFontPulseTest, TheSongFailsQuietlySayingWhyOnceAndEffectsStillSound) {
  const char* font = std::getenv("PLIMO_SOUNDFONT");
  if (!std::getenv("PLIMO_PULSE_RECORDING") || !font || access(font, R_OK) == 0)
    GTEST_SKIP() << "needs with-pulse.sh --record and PLIMO_SOUNDFONT naming a missing file";
  CaughtStderr caught;
  SoundDevice device;
  device.openDirectSound(nullptr);
  MidiPlayer player;
  ASSERT_TRUE(loadGameSong(player));
  player.play();
  EXPECT_EQ(player.state(), MidiPlayer::Failed);
  player.play();
  player.stop();
  EXPECT_TRUE(device.directSoundReady()) << "the effects keep their device";
  const std::string said = caught.release();
  EXPECT_EQ(occurrences(said, "plimo:"), 1) << said;
  EXPECT_EQ(occurrences(said, "no sound font"), 1) << said;
  EXPECT_NE(said.find(font), std::string::npos) << said;
}

// Run alone with SDL_AUDIODRIVER=none, a driver SDL does not have: no audio device at all.
TEST(NoAudioDeviceTest, EverythingIsSilentSayingWhyOnce) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver || std::strcmp(driver, "none") != 0) GTEST_SKIP() << "needs SDL_AUDIODRIVER=none";
  CaughtStderr caught;
  SoundDevice device;
  device.probeOutputDevice();
  device.openDirectSound(nullptr);
  EXPECT_FALSE(device.directSoundReady());
  SoundEffect fire(&device);
  fire.loadWave(sys::resourceId(IDW_FIRE));
  EXPECT_TRUE(fire.isLoaded());
  EXPECT_FALSE(fire.usesMixer());
  fire.play();
  fire.play();
  MidiPlayer player;
  ASSERT_TRUE(loadGameSong(player));
  player.play();
  EXPECT_EQ(player.state(), MidiPlayer::Failed);
  player.stop();
  const std::string said = caught.release();
  EXPECT_EQ(occurrences(said, "plimo:"), 1) << said;
  EXPECT_NE(said.find("the game plays silent"), std::string::npos) << said;
}

}  // namespace
