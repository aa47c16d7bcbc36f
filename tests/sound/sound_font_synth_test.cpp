// The song's synthesiser without a device: a file that is no sound font is refused by name, and
// with the system's font a note sounds from its note-on until its release has died away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sys/sdl/sound_font_path.h"
#include "sys/sdl/sound_font_synth.h"

namespace {

constexpr uint32_t kRate = 44100;

// Root mean square of the next frames the synthesiser renders.
double loudness(sys::SoundFontSynth& synth, uint32_t frames) {
  std::vector<float> out(2 * size_t(frames));
  synth.render(out.data(), frames);
  double sum = 0;
  for (float sample : out) sum += double(sample) * sample;
  return std::sqrt(sum / double(out.size()));
}

TEST(SoundFontSynthTest, AFileThatIsNoSoundFontIsRefusedByName) {
  std::string why;
  const std::string notAFont = std::string(PLIMO_SOURCE_DIR) + "/README.md";
  EXPECT_EQ(sys::SoundFontSynth::load(notAFont, kRate, why), nullptr);
  EXPECT_NE(why.find(notAFont), std::string::npos) << why;
}

TEST(SoundFontSynthTest, ANoteSoundsFromItsNoteOnUntilItsReleaseDiesAway) {
  std::string why;
  const std::string font = sys::findSoundFont(nullptr, sys::usualSoundFontPlaces(), why);
  if (font.empty()) GTEST_SKIP() << why;
  std::unique_ptr<sys::SoundFontSynth> synth = sys::SoundFontSynth::load(font, kRate, why);
  ASSERT_NE(synth, nullptr) << why;
  EXPECT_LT(loudness(*synth, kRate / 10), 1e-5) << "silent before any note";

  synth->shortMessage(0xC0 | 0 << 8);               // piano
  synth->shortMessage(0x90 | 60 << 8 | 100 << 16);  // middle C
  EXPECT_GT(loudness(*synth, kRate / 5), 0.01);
  synth->shortMessage(0x80 | 60 << 8);
  loudness(*synth, 2 * kRate);
  EXPECT_LT(loudness(*synth, kRate / 10), 1e-4) << "released and faded";

  // Velocity 0 ends a note too, and so does ending every note at once.
  synth->shortMessage(0x99 | 38 << 8 | 100 << 16);  // a drum on channel 10
  synth->shortMessage(0x90 | 64 << 8 | 100 << 16);
  EXPECT_GT(loudness(*synth, kRate / 5), 0.01);
  synth->shortMessage(0x90 | 64 << 8 | 0 << 16);
  synth->allNotesOff();
  loudness(*synth, 2 * kRate);
  EXPECT_LT(loudness(*synth, kRate / 10), 1e-4);
}

}  // namespace
