// Resources as byte blocks with a read position. Every read is bounded by the data's size, so
// no field of a damaged resource can lead a decoder outside it.
#include "gfx/resource_reader.h"

#include <cstring>
#include <vector>

#include "sys/resources.h"

ResourceReader::ResourceReader() {
  rewind();
}

ResourceReader::~ResourceReader() {
  freeOwned();
}

void ResourceReader::freeOwned() {
  if (!borrowed_) delete[] data_;
  data_ = nullptr;
  borrowed_ = true;
}

bool ResourceReader::open(const char* name) {
  const uint8_t* found = nullptr;
  uint32_t foundSize = 0;
  bool ok = false;
  if (sys::use<sys::Resources>().find(sys::ResourceType::RcData, name, found, foundSize) &&
      foundSize <= INT32_MAX) {
    freeOwned();
    data_ = found;
    size_ = static_cast<int32_t>(foundSize);
    borrowed_ = true;
    ok = true;
  } else {
    std::vector<uint8_t> file;
    if (sys::use<sys::Resources>().readLooseFile(sys::ResourceType::RcData, name, file) &&
        file.size() <= INT32_MAX) {
      freeOwned();
      auto* copy = new uint8_t[file.size()];
      std::memcpy(copy, file.data(), file.size());
      data_ = copy;
      size_ = static_cast<int32_t>(file.size());
      borrowed_ = false;
      ok = true;
    }
  }
  if (!ok) {
    freeOwned();
    size_ = 0;
  }
  rewind();
  return ok;
}

bool ResourceReader::open(uint16_t resourceId) {
  return open(sys::resourceId(resourceId));
}

void ResourceReader::rewind() {
  position_ = 0;
  failed_ = false;
  atEnd_ = size_ == 0;
}

const uint8_t* ResourceReader::currentPointer() const {
  if (!data_ || failed_) return nullptr;
  return data_ + position_;
}

uint32_t ResourceReader::remaining() const {
  if (!data_ || failed_ || position_ >= uint32_t(size_)) return 0;
  return uint32_t(size_) - position_;
}

uint16_t ResourceReader::readU16BE() {
  if (failed_ || !data_) return 0;
  if (remaining() < 2) {
    atEnd_ = true;
    return 0;
  }
  uint16_t value = uint16_t(data_[position_] << 8 | data_[position_ + 1]);
  position_ += 2;
  if (position_ >= uint32_t(size_)) atEnd_ = true;
  return value;
}

bool ResourceReader::matchTag(const char* tag) {
  size_t length = std::strlen(tag) + 1;  // the terminating zero is part of the tag
  if (!data_ || position_ >= uint32_t(size_) || uint32_t(size_) - position_ < length ||
      std::memcmp(data_ + position_, tag, length) != 0)
    return false;
  position_ += uint32_t(length);
  if (position_ >= uint32_t(size_)) atEnd_ = true;
  failed_ = false;
  return true;
}

void ResourceReader::skip(uint32_t count) {
  if (failed_ || size_ == 0 || count == 0) return;
  // Byte by byte the position stops on the last byte, and the step that would leave it sets
  // atEnd; this is the same walk done at once.
  const uint32_t last = uint32_t(size_) - 1;
  if (position_ >= last || last - position_ < count) {
    if (position_ < last) position_ = last;
    atEnd_ = true;
    return;
  }
  position_ += count;
}
