// Resources compiled into the program, and loose files in the current folder standing in for the
// ones that are missing, as the Windows program looks for them.
#include <map>
#include <string>
#include <vector>

#include "sys/embedded/embedded_resources.h"
#include "sys/posix/read_whole_file.h"
#include "sys/resources.h"

namespace sys {
namespace {

class EmbeddedResources : public Resources {
 public:
  bool find(ResourceType type, const char* name, const uint8_t*& data, uint32_t& size) override {
    if (!isResourceId(name)) return false;  // the table holds numbered resources only
    const uint16_t id = resourceIdOf(name);
    for (const EmbeddedResource* r = kEmbeddedResources; r->data; ++r) {
      if (r->type == type && r->id == id && r->size > 0) {
        data = r->data;
        size = r->size;
        return true;
      }
    }
    return false;
  }

  bool readLooseFile(ResourceType type, const char* name, std::vector<uint8_t>& out) override {
    if (!isResourceId(name)) return readWholeFile(name, kLargestLooseFile, out);
    char file[32];
    looseFileName(type, resourceIdOf(name), file, sizeof file);
    return readWholeFile(file, kLargestLooseFile, out);
  }
};

}  // namespace

template <>
Resources& platform<Resources>() {
  static EmbeddedResources instance;
  return instance;
}

}  // namespace sys
