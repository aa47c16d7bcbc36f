// Fuzz target: catalogue strings of any shape must load without reading or writing outside the
// string or the tables, keep to the record limits, and hand out terminated strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/text_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The catalogue is a NUL-terminated string: the input up to its first NUL.
  const std::string source(reinterpret_cast<const char*>(data), size);
  TextCatalogue catalogue;
  for (int pass = 0; pass < 2; ++pass) {  // the second load replaces the first
    catalogue.load(source.c_str());
    // A record takes at least the ten bytes of its two marks.
    if (catalogue.entryCount() > std::strlen(source.c_str()) / 10) std::abort();
    for (const char* key : {"[ok]", "", "[a]", source.c_str()})
      if (std::strlen(catalogue.lookup(key)) > TextCatalogue::kMaxTextLength) std::abort();
  }
  catalogue.addEntry("[a]", source.c_str());
  if (std::strcmp(catalogue.lookup("[a]"), source.c_str()) != 0) std::abort();
  return 0;
}
