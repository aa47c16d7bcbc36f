// Seam: the bytes of the resources embedded in the program, and loose files standing in for them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>
#include "sys/seam.h"

namespace sys {

// Layout: the menu and dialog layouts of the drawn front ends (made from the resource scripts;
// the Windows program has its real menu and dialogs instead).
enum class ResourceType { RcData, Wave, Bitmap, Layout };

// A resource name is either a text or a numeric id in the Win32 integer-resource form: a
// "pointer" whose value is the id (below 0x10000).
inline const char* resourceId(uint16_t id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
inline bool isResourceId(const char* name) {
  return reinterpret_cast<uintptr_t>(name) < 0x10000;
}
inline uint16_t resourceIdOf(const char* name) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
}

// File name that stands for a numeric resource: rcdata_<id>.bin, wave_<id>.wav, bitmap_<id>.bmp,
// layout_<id>.bin.
// Writes at most size bytes including the terminator.
inline void looseFileName(ResourceType type, uint16_t id, char* out, unsigned size) {
  const char* pattern = type == ResourceType::Wave     ? "wave_%u.wav"
                        : type == ResourceType::Bitmap ? "bitmap_%u.bmp"
                        : type == ResourceType::Layout ? "layout_%u.bin"
                                                       : "rcdata_%u.bin";
  std::snprintf(out, size, pattern, static_cast<unsigned>(id));
}

// The largest file either back end reads from disk (loose files; in the native builds the resource
// files too). The assets are a few hundred kilobytes at most; the limit keeps a damaged or hostile
// folder from making us read without end.
constexpr uint32_t kLargestLooseFile = 16 << 20;

class Resources {
 public:
  virtual ~Resources() = default;
  // Finds a resource of the program module. On success data and size describe memory that stays
  // valid, unchanged, for the rest of the run. A resource of 0 bytes is reported as missing.
  virtual bool find(ResourceType type, const char* name, const uint8_t*& data, uint32_t& size) = 0;
  // Reads a whole loose file standing in for a missing resource into out: a text name is the
  // file's path, a numeric one the looseFileName() of the id. False when there is no such file,
  // it is empty, it cannot be read completely, it is not a plain file on disk (a device or a pipe
  // of that name would block or never end), or it is larger than kLargestLooseFile.
  virtual bool readLooseFile(ResourceType type, const char* name, std::vector<uint8_t>& out) = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with use<Resources>().
template <>
Resources& platform<Resources>();

}  // namespace sys
