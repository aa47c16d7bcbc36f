// Bounded reads of little- and big-endian numbers and MIDI variable-length numbers.
#include "base/byte_reader.h"

#include <cstring>

uint8_t ByteReader::u8() {
  if (atEnd()) {
    overrun_ = true;
    return 0;
  }
  return data_[position_++];
}

uint16_t ByteReader::u16be() {
  uint16_t high = u8();
  return uint16_t(high << 8 | u8());
}

uint16_t ByteReader::u16le() {
  uint16_t low = u8();
  return uint16_t(low | u8() << 8);
}

uint32_t ByteReader::u32be() {
  uint32_t high = u16be();
  return high << 16 | u16be();
}

uint32_t ByteReader::u32le() {
  uint32_t low = u16le();
  return low | uint32_t(u16le()) << 16;
}

uint32_t ByteReader::varLength() {
  uint32_t value = 0;
  // The format allows four bytes; a fifth still reads a complete number from a sloppy writer,
  // and the limit keeps a run of set top bits from swallowing the data.
  for (int i = 0; i < 5; ++i) {
    uint8_t byte = u8();
    value = value << 7 | (byte & 0x7Fu);
    if (!(byte & 0x80u) || overrun_) break;
  }
  return value;
}

bool ByteReader::matchFourCC(const char* tag) {
  if (remaining() < 4 || std::memcmp(data_ + position_, tag, 4) != 0) return false;
  position_ += 4;
  return true;
}

void ByteReader::skip(uint32_t count) {
  if (count > remaining()) {
    position_ = size_;
    overrun_ = true;
    return;
  }
  position_ += count;
}

void ByteReader::seek(uint32_t position) {
  if (position > size_) {
    position_ = size_;
    overrun_ = true;
    return;
  }
  position_ = position;
}
