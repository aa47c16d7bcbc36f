// A read position over a block of untrusted bytes that never leaves the block: a read past the
// end yields 0 and sets overrun, so the parsers need no bounds arithmetic of their own.
#pragma once

#include <cstdint>

class ByteReader {
 public:
  ByteReader(const uint8_t* data, uint32_t size)
      : data_(size ? data : nullptr), size_(data ? size : 0) {}

  uint32_t position() const { return position_; }
  uint32_t size() const { return size_; }
  uint32_t remaining() const { return size_ - position_; }
  bool atEnd() const { return position_ >= size_; }
  // A read or skip wanted more bytes than there were.
  bool overrun() const { return overrun_; }
  // The byte at the position; null at the end.
  const uint8_t* pointer() const { return atEnd() ? nullptr : data_ + position_; }

  uint8_t u8();
  uint16_t u16be();
  uint16_t u16le();
  uint32_t u32be();
  uint32_t u32le();
  // A MIDI variable-length number: 7 bits a byte, most significant first, a set top bit means
  // another byte follows. Stops at the end of the data (overrun) or after five bytes.
  uint32_t varLength();
  // True, moving past them, when the next bytes are the four characters of tag.
  bool matchFourCC(const char* tag);
  // Moves count bytes on, at most to the end (then overrun).
  void skip(uint32_t count);
  // Moves to an absolute position, at most to the end (then overrun).
  void seek(uint32_t position);

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t position_ = 0;
  bool overrun_ = false;
};
