// PNG encoding with stored deflate blocks.
#include "images/png_writer.h"

#include <cstdio>

namespace images {
namespace {

// Builds a PNG in memory and saves it in one go. encodePng lays out filtered rows, wraps them in a
// zlib stream and passes header and stream to putChunk, which frames them; writePng stores the
// result. Integers go through putBE, highest byte first, except the block lengths inside the
// deflate stream, which are low byte first.
void putBE(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// The length counts the data alone, but the CRC covers type and data, so both are joined in body
// first.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBE(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  putBE(out, crc32(body.data(), body.size()));
}

}  // namespace

// Inverting on entry and exit lets an earlier result be passed as crc to continue over more bytes.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - 1 is all ones and 0u - 0 is zero, so the polynomial is mixed in only when the low bit
    // is set.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521u;
    b = (b + a) % 65521u;
  }
  return b << 16 | a;
}

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> raw;
  raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const uint8_t* row = rgb.data() + size_t(y) * size_t(width) * 3;
    raw.insert(raw.end(), row, row + size_t(width) * 3);
  }
  std::vector<uint8_t> zlib = {0x78, 0x01};
  size_t done = 0;
  do {
    // A stored block has a 16-bit length: 100000 bytes become blocks of 65535 and 34465, the
    // second flagged final.
    size_t part = raw.size() - done < 65535 ? raw.size() - done : 65535;
    zlib.push_back(done + part == raw.size() ? 1 : 0);  // final flag, block type 0
    zlib.push_back(uint8_t(part));
    zlib.push_back(uint8_t(part >> 8));
    zlib.push_back(uint8_t(~part));
    zlib.push_back(uint8_t(~part >> 8));
    zlib.insert(zlib.end(), raw.begin() + long(done), raw.begin() + long(done + part));
    done += part;
  } while (done < raw.size());
  putBE(zlib, adler32(raw.data(), raw.size()));

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBE(header, uint32_t(width));
  putBE(header, uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlib);
  putChunk(png, "IEND", {});
  return png;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> bytes = encodePng(width, height, rgb);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing can still flush data, so its failure counts too, and the file is closed even after a
  // short write.
  return std::fclose(file) == 0 && ok;
}

}  // namespace images
