// Resources of the program module, and loose files read with CreateFileA.
#include <windows.h>

#include "sys/resources.h"

namespace sys {
namespace {

// Serves resources from two places: find looks inside the running program's own module, while
// readLooseFile reads a separate file. The first turns the type into a Win32 type name and returns
// a pointer into the loaded module, which needs no freeing; the second fills the caller's vector.
// Both report failure as false. One instance, built on first use, answers platform<Resources>().
LPCSTR win32Type(ResourceType type) {
  switch (type) {
    case ResourceType::Wave:
      return "WAVE";
    case ResourceType::Bitmap:
      return MAKEINTRESOURCEA(2);  // RT_BITMAP
    case ResourceType::Layout:
      return "LAYOUT";  // the drawn shell's; this program has its real menu and dialogs
    case ResourceType::RcData:
      break;
  }
  return MAKEINTRESOURCEA(10);  // RT_RCDATA
}

class Win32Resources : public Resources {
 public:
  bool find(ResourceType type, const char* name, const uint8_t*& data, uint32_t& size) override {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, win32Type(type));
    if (!found) return false;
    DWORD bytes = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* locked = loaded ? LockResource(loaded) : nullptr;
    // An empty resource counts as missing. data and size are written only past this point, so a
    // failed call leaves the caller's values alone.
    if (!locked || bytes == 0) return false;
    data = static_cast<const uint8_t*>(locked);
    size = bytes;
    return true;
  }

  bool readLooseFile(ResourceType type, const char* name, std::vector<uint8_t>& out) override {
    // Declared outside the if because name may point into it until CreateFileA has run.
    char numbered[32];
    if (isResourceId(name)) {
      looseFileName(type, resourceIdOf(name), numbered, sizeof numbered);
      name = numbered;
    }
    HANDLE file =
        CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    // Only a file on disk, of at most kLargestLooseFile bytes.
    LARGE_INTEGER size = {};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
        size.QuadPart <= LONGLONG(kLargestLooseFile)) {
      const auto bytes = static_cast<DWORD>(size.QuadPart);
      out.resize(bytes);
      DWORD got = 0;
      // A short read fails too, and its partial bytes are cleared below.
      ok = ReadFile(file, out.data(), bytes, &got, nullptr) && got == bytes;
    }
    if (!CloseHandle(file)) ok = false;
    if (!ok) out.clear();
    return ok;
  }
};

}  // namespace

template <>
Resources& platform<Resources>() {
  static Win32Resources instance;
  return instance;
}

}  // namespace sys
