// One resource (or the loose file standing in for it) as a block of bytes with a read position.
#pragma once

#include <cstdint>

class ResourceReader {
 public:
  ResourceReader();
  virtual ~ResourceReader();
  ResourceReader(const ResourceReader&) = delete;
  ResourceReader& operator=(const ResourceReader&) = delete;

  // name is a resource name or sys::resourceId(id). Looks for an RCDATA resource of the program,
  // then for a loose file. False leaves the reader without data.
  bool open(const char* name);
  bool open(uint16_t resourceId);
  void rewind();
  // The byte at the position, or none without data or while failed.
  const uint8_t* currentPointer() const;
  // Bytes from the position to the end of the data (0 while failed); decoders never read more.
  uint32_t remaining() const;
  uint16_t readU16BE();
  bool matchTag(const char* tag);
  void skip(uint32_t count);

  bool atEnd() const { return atEnd_; }
  bool failed() const { return failed_; }
  bool borrowed() const { return borrowed_; }
  uint32_t position() const { return position_; }
  int32_t size() const { return size_; }

 private:
  void freeOwned();

  bool atEnd_ = false;
  bool borrowed_ = true;
  uint32_t position_ = 0;
  bool failed_ = false;
  int32_t size_ = 0;
  const uint8_t* data_ = nullptr;
};
