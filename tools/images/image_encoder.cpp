// Run-length encoding of indexed pictures. Four or more equal pixels in a row (counted across
// row ends) become run tokens of at most 255 pixels; shorter repeats stay literal, except pixels
// equal to the escape byte, which can only be written as runs.
#include "images/image_encoder.h"

#include <array>

namespace images {
namespace {

constexpr size_t kMinRun = 4;
constexpr size_t kMaxRun = 255;

void putU16BE(std::vector<uint8_t>& out, size_t value) {
  out.push_back(uint8_t(value >> 8));
  out.push_back(uint8_t(value));
}

void putRuns(std::vector<uint8_t>& out, uint8_t escape, uint8_t value, size_t count) {
  while (count > 0) {
    size_t part = count < kMaxRun ? count : kMaxRun;
    out.push_back(escape);
    out.push_back(value);
    out.push_back(uint8_t(part));
    count -= part;
  }
}

}  // namespace

uint8_t chooseEscape(const IndexedImage& frame) {
  std::array<size_t, 256> uses{};
  for (uint8_t p : frame.pixels) ++uses[p];
  size_t best = 0;
  for (size_t v = 0; v < 256; ++v) {
    if (uses[v] == 0) return uint8_t(v);
    if (uses[v] < uses[best]) best = v;
  }
  return uint8_t(best);
}

std::vector<uint8_t> encodeFrame(const IndexedImage& frame) {
  std::vector<uint8_t> out = {'v', 'k', 'd', '/', 'r', 'l', 'e', 0};
  putU16BE(out, size_t(frame.width));
  putU16BE(out, size_t(frame.height));
  const uint8_t escape = chooseEscape(frame);
  out.push_back(escape);
  const std::vector<uint8_t>& p = frame.pixels;
  size_t i = 0;
  while (i < p.size()) {
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == p[i]) ++run;
    if (run >= kMinRun || p[i] == escape) {
      putRuns(out, escape, p[i], run);
    } else {
      out.insert(out.end(), run, p[i]);
    }
    i += run;
  }
  return out;
}

std::vector<uint8_t> encodeResource(const std::vector<IndexedImage>& frames) {
  std::vector<uint8_t> out;
  putU16BE(out, frames.size());
  for (const IndexedImage& frame : frames) {
    std::vector<uint8_t> bytes = encodeFrame(frame);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace images
