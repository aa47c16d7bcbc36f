// Fuzz target for the run-length image format: arbitrary bytes as a whole image resource loaded
// into an image set, and as a single frame decoded into an image. Whatever the bytes, nothing
// may be read outside them and every image must stay usable.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../support/fake_resources.h"
#include "gfx/image_set.h"
#include "gfx/resource_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeResources resources;
  resources.add(1, std::vector<uint8_t>(data, data + size));

  ImageSet set;
  set.load(uint16_t(1));
  Image screen(64, 48);
  for (int32_t i = 0; i < set.size(); ++i) {
    Image* member = set.get(i);
    screen.blit(*member, -3, 40);  // clipped: pixel path
    screen.blit(*member, 0, 0);    // run path where there is a table
  }

  ResourceReader reader;
  if (reader.open(uint16_t(1))) {
    Image image;
    while (image.decode(reader)) {
      image.buildRunTable();
      screen.blit(image, 1, 1);
    }
  }
  return 0;
}
