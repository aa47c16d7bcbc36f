// Fuzz target for what the native build reads from disk: any bytes as a loose file opened by the
// resource reader (and then walked with tags, numbers and skips), and as a palette bitmap whose
// colour table the null palette device parses. Nothing may be read outside the file's bytes, the
// reader's position never passes its last byte, and a palette either takes the table or stays.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/palette.h"
#include "gfx/resource_reader.h"

namespace {

// One file per fuzzing process, rewritten for every input.
const std::string& scratchPath() {
  static const std::string path = [] {
    char name[] = "/tmp/plimo-resource-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

bool writeScratch(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

void walk(ResourceReader& reader, const uint8_t* data, size_t size) {
  // The input's own bytes choose the steps, so the fuzzer steers the walk.
  for (size_t step = 0; step < size && step < 64; ++step) {
    switch (data[step] % 4) {
      case 0:
        reader.readU16BE();
        break;
      case 1:
        reader.matchTag("vkd/rle");
        break;
      case 2:
        reader.skip(data[step] / 4);
        break;
      default:
        reader.skip(0xFFFFFFFFu);
        break;
    }
    // Numbers and tags may step just past the last byte; nothing goes further.
    if (reader.position() > uint32_t(reader.size())) std::abort();
    if (reader.position() >= uint32_t(reader.size()) && !reader.atEnd()) std::abort();
    const uint8_t* at = reader.currentPointer();
    const uint32_t left = reader.remaining();
    if (at && left) {
      volatile uint8_t first = at[0];
      volatile uint8_t last = at[left - 1];
      (void)first;
      (void)last;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!writeScratch(data, size)) return 0;

  ResourceReader reader;
  const bool opened = reader.open(scratchPath().c_str());
  if (opened != (size > 0)) std::abort();  // an empty file is missing, any other is read
  if (opened) {
    if (reader.borrowed() || uint32_t(reader.size()) != size ||
        std::memcmp(reader.currentPointer(), data, size) != 0)
      std::abort();
    walk(reader, data, size);
    reader.rewind();
    walk(reader, data + size / 2, size - size / 2);
  }

  Palette palette;
  sys::PaletteColour before[256];
  std::memcpy(before, palette.colours(), sizeof before);
  palette.loadFromBitmap(scratchPath().c_str());
  // Every entry either came from the table or stayed; flags are the palette's own.
  for (int i = 0; i < 256; ++i)
    if (palette.colours()[i].flags != before[i].flags &&
        palette.colours()[i].flags != kPaletteNoCollapse)
      std::abort();
  return 0;
}
