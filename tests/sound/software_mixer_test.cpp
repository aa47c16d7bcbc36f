// The effects' software mixer without a device: the mix pulled by hand as the audio thread
// pulls it, against the sound output seam's contract (play once, a sounding buffer goes on,
// duplicates over shared samples, volume and pan in hundredths of a decibel).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "pcm_format.h"
#include "sys/sdl/software_mixer.h"

namespace {

// Sound is checked here as a timeline moved by hand: each pull both advances every sounding buffer
// and returns the floats it added, so the order of play, pull and playing() calls is what each
// test measures. Buffers from make() hold one constant level, so a count of non-zero left samples
// equals the frames played, and a sample's value shows the gain or the sum applied to it. The
// mixer runs at the same rate as the buffers, which keeps these counts exact.
constexpr uint32_t kRate = 22050;

sys::WaveFormat pcm(uint16_t channels, uint16_t bits, uint32_t rate = kRate) {
  return pcmFormat(channels, bits, rate);
}

// 8-bit mono at the output's rate, so the mix shows the samples unresampled: 192 is 0.5.
std::vector<uint8_t> level(uint32_t frames, uint8_t value = 192) {
  return std::vector<uint8_t>(frames, value);
}

// Mixes frames into silence and gives the interleaved stereo result.
std::vector<float> pull(sys::SoftwareMixer& mixer, uint32_t frames) {
  std::vector<float> out(2 * size_t(frames), 0.0f);
  mixer.mix(out.data(), frames);
  return out;
}

// Frames whose left sample is not silent.
uint32_t sounding(const std::vector<float>& out) {
  // Steps over the right samples, so a frame counts once. The level must not be 128, which
  // converts to 0.0 and would pass for silence.
  uint32_t count = 0;
  for (size_t i = 0; i < out.size(); i += 2) count += out[i] != 0.0f;
  return count;
}

class SoftwareMixerTest : public ::testing::Test {
 protected:
  sys::SoundBuffer* make(uint32_t frames, uint8_t value = 192) {
    // Keeps the bytes for the whole test. When the outer vector grows, its inner vectors are moved
    // with their storage, so data() pointers handed out earlier still hold.
    samples.push_back(level(frames, value));
    return mixer.createStaticBuffer(pcm(1, 8), samples.back().data(), frames);
  }

  sys::SoftwareMixer mixer{kRate};
  std::vector<std::vector<uint8_t>> samples;
};

TEST_F(SoftwareMixerTest, ABufferPlaysOnceFromItsStartAndStopsAtItsEnd) {
  sys::SoundBuffer* buffer = make(100);
  ASSERT_NE(buffer, nullptr);
  EXPECT_FALSE(buffer->playing());
  EXPECT_EQ(sounding(pull(mixer, 64)), 0u) << "a buffer sounds only once played";

  buffer->play();
  EXPECT_TRUE(buffer->playing());
  std::vector<float> first = pull(mixer, 64);
  EXPECT_EQ(sounding(first), 64u);
  EXPECT_FLOAT_EQ(first[0], 0.5f);
  EXPECT_FLOAT_EQ(first[1], 0.5f) << "mono reaches both sides";
  EXPECT_TRUE(buffer->playing());
  // The end falls inside this block: 64 of the 100 frames are gone, 36 sound and 28 stay silent.
  // The buffer must stop within this same pull, as playing() is asked right after it.
  EXPECT_EQ(sounding(pull(mixer, 64)), 36u) << "the rest, then nothing: no looping";
  EXPECT_FALSE(buffer->playing());
  EXPECT_EQ(sounding(pull(mixer, 64)), 0u);

  // Played again after its end, it starts from the beginning and lasts its whole length.
  buffer->play();
  EXPECT_EQ(sounding(pull(mixer, 200)), 100u);
}

TEST_F(SoftwareMixerTest, PlayingASoundingBufferLeavesItWhereItIs) {
  sys::SoundBuffer* buffer = make(100);
  buffer->play();
  pull(mixer, 60);
  buffer->play();
  EXPECT_EQ(sounding(pull(mixer, 100)), 40u) << "the second play must not restart it";
}

TEST_F(SoftwareMixerTest, DuplicatesShareTheSamplesAndSoundIndependently) {
  sys::SoundBuffer* original = make(100);
  // Set before duplicating, because the overlap below expects both duplicates to have taken this
  // volume over.
  original->setVolume(-600);
  sys::SoundBuffer* first = mixer.duplicate(original);
  sys::SoundBuffer* second = mixer.duplicate(original);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The casts hold because these pointers came from this mixer. Equal sound() pointers show that
  // the duplicates share one set of samples instead of holding equal copies.
  EXPECT_EQ(static_cast<sys::MixerBuffer*>(first)->sound(),
            static_cast<sys::MixerBuffer*>(original)->sound());
  EXPECT_EQ(static_cast<sys::MixerBuffer*>(second)->sound(),
            static_cast<sys::MixerBuffer*>(original)->sound());

  first->play();
  pull(mixer, 50);
  second->play();
  EXPECT_TRUE(first->playing());
  EXPECT_TRUE(second->playing());
  EXPECT_FALSE(original->playing()) << "playing a duplicate leaves the original silent";
  // Both sound over the overlap, each at the original's volume when it was duplicated.
  const std::vector<float> overlap = pull(mixer, 50);
  // -600 is a gain of about 0.501187, so two levels of 0.5 add up to 0.501187. This block covers
  // the first duplicate's frames 50 to 99 and the second's 0 to 49, which leaves 50 frames of the
  // second for the next pull.
  EXPECT_NEAR(overlap[0], 2 * 0.5f * sys::gainOfAttenuation(-600), 1e-6);
  EXPECT_FALSE(first->playing());
  EXPECT_TRUE(second->playing());
  EXPECT_EQ(sounding(pull(mixer, 100)), 50u);
  EXPECT_FALSE(second->playing());

  // A duplicate's own volume leaves the original's alone.
  first->setVolume(-10000);
  original->play();
  EXPECT_NEAR(pull(mixer, 1)[0], 0.5f * sys::gainOfAttenuation(-600), 1e-6);
}

TEST_F(SoftwareMixerTest, OnlyItsOwnBuffersAreDuplicated) {
  // Has the same rate as the fixture's mixer, so ownership is the one thing that can make the
  // duplicate fail.
  sys::SoftwareMixer other{kRate};
  std::vector<uint8_t> bytes = level(10);
  sys::SoundBuffer* foreign = other.createStaticBuffer(pcm(1, 8), bytes.data(), 10);
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(mixer.duplicate(foreign), nullptr);
  EXPECT_EQ(mixer.duplicate(nullptr), nullptr);
}

TEST_F(SoftwareMixerTest, VolumeAndPanAreHundredthsOfADecibel) {
  struct Case {
    int32_t volume;
    int32_t pan;
    float left;
    float right;
  };
  const Case cases[] = {
      {0, 0, 0.5f, 0.5f},
      {-600, 0, 0.5f * 0.501187f, 0.5f * 0.501187f},  // -6 dB halves the amplitude, near enough
      {-2000, 0, 0.05f, 0.05f},
      {0, 2000, 0.05f, 0.5f},  // towards the right: the left is lowered
      {0, -2000, 0.5f, 0.05f},
      {-2000, 1000, 0.05f * 0.316228f, 0.05f},
      {0, 10000, 0.5f * 1e-5f, 0.5f},  // fully right: the left 100 dB down
      {-10000, 0, 0.5f * 1e-5f, 0.5f * 1e-5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    sys::SoundBuffer* buffer = make(4);
    buffer->setVolume(c.volume);
    buffer->setPan(c.pan);
    buffer->play();
    const std::vector<float> out = pull(mixer, 1);
    // The tolerance is relative because the expected values run from 0.5 down to 0.000005; a fixed
    // 1e-6 would allow a 20% error at the quiet end.
    EXPECT_NEAR(out[0], c.left, c.left * 1e-4);
    EXPECT_NEAR(out[1], c.right, c.right * 1e-4);
    // Runs the buffer past its end. The cases share one mixer, so its three remaining frames would
    // otherwise be added to the next case.
    pull(mixer, 4);
  }
}

TEST_F(SoftwareMixerTest, OutOfRangeVolumeAndPanAreRefused) {
  sys::SoundBuffer* buffer = make(4);
  buffer->setVolume(-1000);
  buffer->setPan(500);
  // Each value is one step outside its range and must leave the earlier setting standing, neither
  // applied nor clamped. Clamping 10001 to 10000, for one, would put the left side 100 dB down
  // instead of 5.
  buffer->setVolume(1);
  buffer->setVolume(-10001);
  buffer->setPan(10001);
  buffer->setPan(-10001);
  buffer->play();
  const std::vector<float> out = pull(mixer, 1);
  EXPECT_NEAR(out[0], 0.5f * sys::gainOfAttenuation(-1000) * sys::gainOfAttenuation(-500), 1e-6);
  EXPECT_NEAR(out[1], 0.5f * sys::gainOfAttenuation(-1000), 1e-6);
}

TEST_F(SoftwareMixerTest, SoundingBuffersAreAddedAndStereoKeepsItsSides) {
  sys::SoundBuffer* low = make(10, 160);   // 0.25
  sys::SoundBuffer* high = make(10, 192);  // 0.5
  // 16-bit stereo: left 0x2000 (0.25), right 0xE000 (-0.25).
  const std::vector<uint8_t> stereo = {0x00, 0x20, 0x00, 0xE0, 0x00, 0x20, 0x00, 0xE0};
  // The size is in bytes: 8 bytes at 4 per frame make two frames.
  sys::SoundBuffer* both = mixer.createStaticBuffer(pcm(2, 16), stereo.data(), 8);
  ASSERT_NE(both, nullptr);
  low->play();
  high->play();
  both->play();
  const std::vector<float> out = pull(mixer, 1);
  // Left is 0.25 + 0.5 + 0.25, right 0.25 + 0.5 - 0.25.
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
}

TEST_F(SoftwareMixerTest, BufferMemoryIsNeverLost) {
  sys::SoundBuffer* buffer = make(10);
  EXPECT_FALSE(buffer->lost());
  EXPECT_TRUE(buffer->restore());
  EXPECT_TRUE(mixer.setExclusiveLevel(nullptr));
}

TEST_F(SoftwareMixerTest, PlayAloneCutsEveryOtherSoundAndStartsItsOwnAgain) {
  sys::SoundBuffer* first = make(100);
  sys::SoundBuffer* second = make(100, 160);
  mixer.playAlone(first);
  pull(mixer, 30);
  mixer.playAlone(second);
  EXPECT_FALSE(first->playing());
  std::vector<float> out = pull(mixer, 1);
  // 160 is (160 - 128) / 128 = 0.25; had the first buffer gone on, this would read 0.75.
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  mixer.playAlone(second);
  // One frame was already pulled, so a plain play() would leave 99 here.
  EXPECT_EQ(sounding(pull(mixer, 200)), 100u) << "the same sound again starts from its start";
  mixer.playAlone(first);
  // Null starts nothing but still cuts what is sounding.
  mixer.playAlone(nullptr);
  EXPECT_FALSE(first->playing());
}

TEST_F(SoftwareMixerTest, FormatsItCannotPlayGiveNoBuffer) {
  const std::vector<uint8_t> bytes(64, 128);
  struct Case {
    const char* what;
    sys::WaveFormat format;
    uint32_t size;
  };
  sys::WaveFormat floatFormat = pcm(1, 32);
  floatFormat.formatTag = 3;
  // The sizes keep each refusal to its own cause: 63 divides evenly into 3-byte frames, so the
  // channel count or the bit depth must be what is refused, while 3 bytes fall short of one 4-byte
  // frame. None exceeds the 64 bytes there are.
  const Case cases[] = {
      {"not PCM", floatFormat, 64},
      {"no channels", pcm(0, 8), 64},
      {"three channels", pcm(3, 8), 63},
      {"24 bits", pcm(1, 24), 63},
      {"a short format record without bits", pcm(1, 0), 64},
      {"no rate", pcm(1, 8, 0), 64},
      {"no whole frame", pcm(2, 16), 3},
      {"no samples", pcm(1, 8), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mixer.createStaticBuffer(c.format, bytes.data(), c.size), nullptr);
  }
  EXPECT_EQ(mixer.createStaticBuffer(pcm(1, 8), nullptr, 64), nullptr);
}

}  // namespace
