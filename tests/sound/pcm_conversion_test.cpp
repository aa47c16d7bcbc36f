// Converting the effects' PCM to the output's float samples: each sample format and channel
// count, lengths at other rates, and resampling that keeps a tone and adds no images of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "pcm_format.h"
#include "sys/sdl/pcm_conversion.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Amplitude of one frequency in mono samples (a single-bin Fourier sum).
double amplitudeAt(const std::vector<float>& samples, double frequency, double rate) {
  double re = 0;
  double im = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    re += samples[i] * std::cos(2 * kPi * frequency * double(i) / rate);
    im += samples[i] * std::sin(2 * kPi * frequency * double(i) / rate);
  }
  return 2 * std::sqrt(re * re + im * im) / double(samples.size());
}

TEST(PcmConversionTest, EachSampleFormatBecomesFloat) {
  struct Case {
    const char* what;
    uint16_t channels;
    uint16_t bits;
    std::vector<uint8_t> bytes;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"8-bit mono", 1, 8, {0, 64, 128, 255}, {-1.0f, -0.5f, 0.0f, 127.0f / 128}},
      {"16-bit mono", 1, 16, {0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F}, {-1.0f, 0.5f, 32767.0f / 32768}},
      {"8-bit stereo", 2, 8, {0, 255, 192, 64}, {-1.0f, 127.0f / 128, 0.5f, -0.5f}},
      {"16-bit stereo", 2, 16, {0x00, 0xC0, 0x00, 0x20}, {-0.5f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sys::ConvertedSound sound;
    ASSERT_TRUE(sys::convertPcm(pcmFormat(c.channels, c.bits, 44100), c.bytes.data(),
                                uint32_t(c.bytes.size()), 44100, sound));
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.frames, c.expected.size() / c.channels);
    ASSERT_EQ(sound.samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(sound.samples[i], c.expected[i]);
  }
}

TEST(PcmConversionTest, ATrailingPartFrameIsDropped) {
  const std::vector<uint8_t> bytes = {0x00, 0x40, 0x00, 0x40, 0x00};  // two frames and a half
  sys::ConvertedSound sound;
  ASSERT_TRUE(sys::convertPcm(pcmFormat(1, 16, 22050), bytes.data(), 5, 22050, sound));
  EXPECT_EQ(sound.frames, 2u);
}

TEST(PcmConversionTest, OtherRatesKeepTheLengthInTime) {
  // The game's effects: 11025 and 22050 Hz, played at the usual device rates.
  struct Case {
    uint32_t from;
    uint32_t to;
    uint32_t frames;
  };
  for (Case c : {Case{11025, 44100, 7930}, Case{22050, 44100, 2647}, Case{11025, 48000, 960},
                 Case{22050, 48000, 26931}, Case{44100, 22050, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    const std::vector<uint8_t> bytes(c.frames, 128);
    sys::ConvertedSound sound;
    ASSERT_TRUE(sys::convertPcm(pcmFormat(1, 8, c.from), bytes.data(), c.frames, c.to, sound));
    const double expected = double(c.frames) * c.to / c.from;
    EXPECT_NEAR(double(sound.frames), expected, 1.0);
  }
}

TEST(PcmConversionTest, ResamplingKeepsATonesPitchAndLevelWithoutImages) {
  // A 1 kHz tone at 11025 Hz, half scale, played at 44100 Hz. Repeating each sample four times
  // would also give 44100 samples a second, but with the tone's images at 10025, 12025 and
  // 21050 Hz only some 10 to 20 dB down; a band-limited resampler removes them.
  const uint32_t frames = 11025;
  std::vector<uint8_t> bytes(frames);
  for (uint32_t i = 0; i < frames; ++i)
    bytes[i] = uint8_t(std::lround(128 + 64 * std::sin(2 * kPi * 1000 * i / 11025.0)));
  sys::ConvertedSound sound;
  ASSERT_TRUE(sys::convertPcm(pcmFormat(1, 8, 11025), bytes.data(), frames, 44100, sound));
  ASSERT_EQ(sound.frames, 44100u);
  // Away from the cut ends.
  const std::vector<float> middle(sound.samples.begin() + 4410, sound.samples.end() - 4410);
  const double tone = amplitudeAt(middle, 1000, 44100);
  EXPECT_NEAR(tone, 0.5, 0.02);
  for (double image : {10025.0, 12025.0, 21050.0}) {
    SCOPED_TRACE(image);
    EXPECT_LT(amplitudeAt(middle, image, 44100), tone * 0.01) << "an image less than 40 dB down";
  }
}

TEST(PcmConversionTest, WhatItCannotConvertGivesNothing) {
  const std::vector<uint8_t> bytes(16, 128);
  sys::ConvertedSound sound;
  EXPECT_FALSE(sys::convertPcm(pcmFormat(1, 8, 22050), bytes.data(), 16, 0, sound));
  EXPECT_FALSE(sys::convertPcm(pcmFormat(1, 8, 22050), bytes.data(), sys::kLargestSoundBytes + 1,
                               44100, sound));
  EXPECT_TRUE(sound.samples.empty());
  EXPECT_EQ(sound.frames, 0u);
}

}  // namespace
