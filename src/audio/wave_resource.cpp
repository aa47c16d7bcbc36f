// The WAVE chunk walk. Every read goes through a bounded reader, so a damaged resource can only
// fail the parse.
#include "audio/wave_resource.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace {

// The plain wave format record ends after the block alignment; the bit depth follows in the PCM
// record.
constexpr uint32_t kShortestFormat = 14;

sys::WaveFormat readFormat(ByteReader chunk) {
  sys::WaveFormat format;
  format.formatTag = chunk.u16le();
  format.channels = chunk.u16le();
  format.samplesPerSecond = chunk.u32le();
  format.averageBytesPerSecond = chunk.u32le();
  format.blockAlign = chunk.u16le();
  format.bitsPerSample = chunk.u16le();  // 0 when the chunk ends before it
  return format;
}

}  // namespace

bool parseWaveResource(const uint8_t* bytes, uint32_t size, WaveResource& out) {
  ByteReader reader(bytes, size);
  if (!reader.matchFourCC("RIFF")) return false;
  const uint64_t riffEnd = uint64_t(reader.u32le()) + 8;
  if (!reader.matchFourCC("WAVE")) return false;
  const uint64_t walkEnd = std::min<uint64_t>(riffEnd, size);

  bool haveFormat = false;
  bool haveData = false;
  WaveResource found;
  uint64_t chunkStart = 12;
  while (chunkStart < walkEnd) {
    reader.seek(uint32_t(chunkStart));
    char id[4];
    for (char& c : id) c = char(reader.u8());
    const uint32_t declared = reader.u32le();
    if (reader.overrun()) return false;
    const uint32_t body = reader.position();
    const uint32_t present = std::min(declared, reader.remaining());
    if (!haveFormat && std::equal(id, id + 4, "fmt ")) {
      if (present < kShortestFormat) return false;
      found.format = readFormat(ByteReader(bytes + body, present));
      haveFormat = true;
    } else if (!haveData && std::equal(id, id + 4, "data")) {
      found.samples = present ? bytes + body : nullptr;
      found.sampleBytes = present;
      haveData = true;
    }
    if (haveFormat && haveData) {
      out = found;
      return true;
    }
    // Chunks are padded to an even length.
    chunkStart = uint64_t(body) + declared + (declared & 1u);
  }
  return false;
}
