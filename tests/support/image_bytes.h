// Builds image resources byte by byte for tests: frame headers around hand-written tokens.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

inline void appendU16BE(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value >> 8));
  out.push_back(uint8_t(value & 0xFF));
}

// Tag, width, height, then the escape byte and tokens exactly as given.
inline std::vector<uint8_t> frameBytes(uint16_t width, uint16_t height,
                                       const std::vector<uint8_t>& escapeAndTokens) {
  std::vector<uint8_t> out = {'v', 'k', 'd', '/', 'r', 'l', 'e', 0};
  appendU16BE(out, width);
  appendU16BE(out, height);
  out.insert(out.end(), escapeAndTokens.begin(), escapeAndTokens.end());
  return out;
}

// A frame of the given pixels, each written as a literal (escape 0 must not occur in them).
inline std::vector<uint8_t> literalFrame(uint16_t width, uint16_t height,
                                         const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> tokens = {0};
  tokens.insert(tokens.end(), pixels.begin(), pixels.end());
  return frameBytes(width, height, tokens);
}

// The frame count (as given, so tests can lie about it) followed by the frames.
inline std::vector<uint8_t> resourceBytes(uint16_t count,
                                          std::initializer_list<std::vector<uint8_t>> frames) {
  std::vector<uint8_t> out;
  appendU16BE(out, count);
  for (const auto& frame : frames) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}
