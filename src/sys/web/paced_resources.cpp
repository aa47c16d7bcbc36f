// The resources compiled in, looked up between short tasks.
#include "sys/web/paced_resources.h"

#include "sys/web/web_clock.h"

namespace sys {
namespace {

// Forwards both calls to the platform's own back end; only find may pause first.
class PacedResources : public Resources {
 public:
  bool find(ResourceType type, const char* name, const uint8_t*& data, uint32_t& size) override {
    // Yields if 5 ms have passed since the last wait, not after 3 ms.
    webYieldWhenBusy();
    // Going through platform keeps the call from coming back here once this object is installed.
    return platform<Resources>().find(type, name, data, size);
  }
  bool readLooseFile(ResourceType type, const char* name, std::vector<uint8_t>& out) override {
    return platform<Resources>().readLooseFile(type, name, out);
  }
};

}  // namespace

Resources& pacedResources() {
  static PacedResources instance;
  return instance;
}

}  // namespace sys
