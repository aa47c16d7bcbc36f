// PNG writing with stored deflate blocks, CRC-32 and Adler-32 by hand.
#include "png_writer.h"

#include "tool_files.h"

#include <cstddef>
#include <cstdio>

namespace {

// The table is built on the first call. The inversions on entry and return cancel between calls,
// so passing an earlier result as crc continues that checksum over further bytes.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The length counts the data alone, while the CRC also covers the four type letters; that is why
// both are joined in body first. Empty data still makes a valid chunk with length 0.
void putChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
  putBE32(file, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  file.insert(file.end(), body.begin(), body.end());
  putBE32(file, crc32(body.data(), body.size()));
}

bool writePixels(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                 int channels) {
  // The row copies below rely on this exact size; a 2 x 2 RGB picture must bring 12 bytes.
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * channels)
    return false;
  const std::ptrdiff_t stride = std::ptrdiff_t(width) * channels;
  std::vector<uint8_t> raw;  // each row: filter byte 0, then the pixels
  raw.reserve(size_t(height) * (size_t(stride) + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride);
  }
  // The zlib header: deflate with a 32K window. Read as one big-endian number it must be a
  // multiple of 31, so the two bytes can't be changed separately.
  std::vector<uint8_t> zlib = {0x78, 0x01};
  // A stored block has a 16-bit length, so 70000 raw bytes become blocks of 65535 and 4465.
  for (size_t at = 0; at < raw.size() || raw.empty(); at += 65535) {
    const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    // The lowest bit marks the last block; the zero bits above it select the stored type.
    zlib.push_back(at + n >= raw.size() ? 1 : 0);
    zlib.push_back(uint8_t(n));
    zlib.push_back(uint8_t(n >> 8));
    // The length is repeated inverted as a check: 4465 is written 71 11 8E EE in hex.
    zlib.push_back(uint8_t(~n));
    zlib.push_back(uint8_t(~n >> 8));
    zlib.insert(zlib.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    if (raw.empty()) break;
  }
  uint32_t a = 1, b = 0;
  // Adler-32 runs over the uncompressed bytes, filter bytes included. Reducing at every step keeps
  // both sums within 16 bits, ready to be packed together.
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBE32(zlib, (b << 16) | a);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBE32(header, uint32_t(width));
  putBE32(header, uint32_t(height));
  const uint8_t colourType = channels == 4 ? 6 : 2;  // 8-bit RGBA or RGB
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  putChunk(file, "IHDR", header);
  putChunk(file, "IDAT", zlib);
  putChunk(file, "IEND", {});
  return writeBinaryFile(path, file);
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  return writePixels(path, width, height, rgb, 3);
}

bool writePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<uint8_t>& rgba) {
  return writePixels(path, width, height, rgba, 4);
}
