// Decoding one frame of the run-length image format:
//   "vkd/rle\0", width (u16 BE), height (u16 BE), escape byte e, then tokens until width x height
//   pixels are made: a byte other than e is one pixel; e, v, c is c pixels of index v.
// Runs may cross rows; a run past the last pixel is cut there.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/image.h"
#include "gfx/resource_reader.h"

namespace {

// Frames larger than this are refused: no picture of the game comes near it, and a damaged size
// field must not make us allocate gigabytes.
constexpr uint32_t kMaxFramePixels = 4096u * 4096u;

// The most pixels that available bytes (escape byte included) can decode to: 255 per run token,
// one per byte left over. A size beyond it cannot be complete, so nothing is allocated for it.
uint32_t mostPixelsFrom(uint32_t available) {
  if (available == 0) return 0;
  const uint64_t tokens = available - 1;
  const uint64_t most = tokens / 3 * 255 + tokens % 3;
  return most > UINT32_MAX ? UINT32_MAX : uint32_t(most);
}

// Decodes tokens from in[0 .. available) into out; returns the bytes consumed, or 0 when the
// data ends before the frame is complete.
uint32_t decodeTokens(const uint8_t* in, uint32_t available, uint8_t* out, uint32_t pixels) {
  if (available < 1) return 0;
  const uint8_t escape = in[0];
  uint32_t input = 1;
  uint32_t output = 0;
  while (output < pixels) {
    if (input >= available) return 0;
    const uint8_t byte = in[input];
    if (byte == escape) {
      if (available - input < 3) return 0;
      const uint8_t value = in[input + 1];
      uint32_t count = in[input + 2];
      if (count > pixels - output) count = pixels - output;
      for (uint32_t i = 0; i < count; ++i) out[output++] = value;
      input += 3;
    } else {
      out[output++] = byte;
      input += 1;
    }
  }
  return input;
}

}  // namespace

bool Image::decode(ResourceReader& reader, uint32_t maxPixels) {
  if (!reader.matchTag("vkd/rle")) return false;
  // A damaged frame (a size field cut short, too large a size, or tokens that end before the
  // frame is complete) leaves the image as it was; the reader moves to the end of the data, so
  // later frames fail at their tag.
  if (reader.remaining() < 4) {
    reader.skip(reader.remaining());
    return false;
  }
  const uint32_t w = reader.readU16BE();
  const uint32_t h = reader.readU16BE();
  const uint32_t pixelCount = w * h;  // at most 65535 squared: fits
  if (pixelCount > kMaxFramePixels || pixelCount > maxPixels ||
      pixelCount > mostPixelsFrom(reader.remaining())) {
    reader.skip(reader.remaining());
    return false;
  }
  std::vector<uint8_t> buffer(pixelCount);
  const uint32_t consumed =
      decodeTokens(reader.currentPointer(), reader.remaining(), buffer.data(), pixelCount);
  if (consumed == 0) {
    reader.skip(reader.remaining());
    return false;
  }
  reader.skip(consumed);
  create(int32_t(w), int32_t(h));
  if (pixelCount > 0 && pixels.data) std::copy(buffer.begin(), buffer.end(), pixels.data);
  hotX = int32_t(w / 2);
  hotY = int32_t(h / 2);
  scanTransparency();
  resetBox();
  return true;
}
