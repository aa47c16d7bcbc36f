// The WAVE chunk walk: skipped chunks, the short format record, padding and damaged images.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/wave_resource.h"

namespace {

using Bytes = std::vector<uint8_t>;

void putU32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A chunk with its header; odd sizes get their pad byte unless told otherwise.
Bytes chunk(const char* id, const Bytes& body, bool pad = true) {
  Bytes out(id, id + 4);
  putU32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (pad && body.size() % 2) out.push_back(0);
  return out;
}

// The PCM record of 8-bit mono at rate, cut to length bytes.
Bytes formatBody(uint32_t rate, size_t length = 16) {
  Bytes out = {1, 0, 1, 0};
  putU32(out, rate);
  putU32(out, rate);
  out.insert(out.end(), {1, 0, 8, 0});
  out.resize(length);
  return out;
}

Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes out = {'R', 'I', 'F', 'F'};
  putU32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

const Bytes kSamples = {0x80, 0xC0, 0xFF, 0xC0, 0x80, 0x40, 0x00};  // odd on purpose

TEST(WaveResourceTest, OtherChunksAroundTheDataAreSkipped) {
  const Bytes fmt = chunk("fmt ", formatBody(22050));
  const Bytes data = chunk("data", kSamples);
  const Bytes fact = chunk("fact", {7, 0, 0, 0});
  const Bytes list = chunk("LIST", {'I', 'N', 'F', 'O', 'x'});  // odd: padded
  const std::vector<std::vector<Bytes>> layouts = {
      {fmt, data},       {fmt, fact, data},       {fmt, data, fact, list},
      {list, fmt, data}, {fact, list, fmt, data}, {data, list, fmt},
  };
  for (size_t i = 0; i < layouts.size(); ++i) {
    SCOPED_TRACE(i);
    const Bytes image = riff(layouts[i]);
    WaveResource wave;
    ASSERT_TRUE(parseWaveResource(image.data(), uint32_t(image.size()), wave));
    EXPECT_EQ(wave.format.formatTag, 1);
    EXPECT_EQ(wave.format.channels, 1);
    EXPECT_EQ(wave.format.samplesPerSecond, 22050u);
    EXPECT_EQ(wave.format.bitsPerSample, 8);
    ASSERT_EQ(wave.sampleBytes, kSamples.size());
    EXPECT_EQ(Bytes(wave.samples, wave.samples + wave.sampleBytes), kSamples);
  }
}

TEST(WaveResourceTest, FormatRecordNeedsFourteenBytes) {
  const Bytes data = chunk("data", kSamples);
  WaveResource wave;
  const Bytes tooShort = riff({chunk("fmt ", formatBody(11025, 13)), data});
  EXPECT_FALSE(parseWaveResource(tooShort.data(), uint32_t(tooShort.size()), wave));
  // The plain record without the bit depth is accepted; the depth reads as 0.
  const Bytes plain = riff({chunk("fmt ", formatBody(11025, 14)), data});
  ASSERT_TRUE(parseWaveResource(plain.data(), uint32_t(plain.size()), wave));
  EXPECT_EQ(wave.format.blockAlign, 1);
  EXPECT_EQ(wave.format.bitsPerSample, 0);
}

TEST(WaveResourceTest, OddChunkIsFollowedByItsPadByte) {
  // Without the pad byte the walk lands one byte short of the "data" header.
  Bytes unpadded = riff(
      {chunk("LIST", {1, 2, 3}, false), chunk("fmt ", formatBody(11025)), chunk("data", kSamples)});
  WaveResource wave;
  EXPECT_FALSE(parseWaveResource(unpadded.data(), uint32_t(unpadded.size()), wave));
  Bytes padded =
      riff({chunk("LIST", {1, 2, 3}), chunk("fmt ", formatBody(11025)), chunk("data", kSamples)});
  EXPECT_TRUE(parseWaveResource(padded.data(), uint32_t(padded.size()), wave));
}

TEST(WaveResourceTest, DamagedImagesFailOrStayInsideTheirBytes) {
  const Bytes good = riff({chunk("fmt ", formatBody(11025)), chunk("data", kSamples)});
  WaveResource wave;
  // Every cut of the image either fails or yields samples inside the bytes given.
  for (size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    Bytes cut(good.begin(), good.begin() + long(size));
    if (parseWaveResource(cut.data(), uint32_t(cut.size()), wave))
      EXPECT_LE(wave.samples + wave.sampleBytes, cut.data() + cut.size());
  }
  // A data size far beyond the image is cut at the image's end.
  Bytes huge = good;
  const size_t dataSize = huge.size() - kSamples.size() - 1 - 4;
  huge[dataSize + 3] = 0x7F;
  ASSERT_TRUE(parseWaveResource(huge.data(), uint32_t(huge.size()), wave));
  EXPECT_EQ(wave.sampleBytes, kSamples.size() + 1);  // the samples and the pad byte

  const std::vector<std::pair<std::string, Bytes>> broken = {
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"no data chunk", riff({chunk("fmt ", formatBody(11025))})},
      {"no format chunk", riff({chunk("data", kSamples)})},
      {"RIFF length ends before data",
       [&] {
         Bytes b = good;
         b[4] = 4 + 8 + 16;
         return b;
       }()},
  };
  for (const auto& [name, image] : broken) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(parseWaveResource(image.data(), uint32_t(image.size()), wave));
  }
}

}  // namespace
