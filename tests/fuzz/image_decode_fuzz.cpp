// Fuzz target for the run-length image format: arbitrary bytes as a whole image resource loaded
// into an image set, and as a single frame decoded into an image. Whatever the bytes, nothing
// may be read outside them and every image must stay usable: drawn onto a full-size screen
// (so wide frames take every blit path), cloned, mirrored, turned, and given another set's
// collision masks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../support/fake_resources.h"
#include "gfx/image_set.h"
#include "gfx/resource_reader.h"
#include "gfx/screen.h"

namespace {

// As large as the full-screen mode, so that frames up to the widest backdrop are drawn whole
// and the run path is taken, not only the clipped pixel path.
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

void reshape(Image& image, uint8_t how) {
  if (how & 1) image.mirrorHorizontal();
  if (how & 2) image.rotateQuarterTurn();
  if (how & 4) image.buildRunTable();
  if (how & 8) image.buildCollisionMasks();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeResources resources;
  resources.add(1, std::vector<uint8_t>(data, data + size));
  // The last byte steers the picture operations, so the fuzzer can reach each of them.
  const uint8_t how = size ? data[size - 1] : 0;

  Image screenImage(kScreenWidth, kScreenHeight);
  setScreen(&screenImage);

  ImageSet set;
  set.load(uint16_t(1));
  ImageSet copies;
  for (int32_t i = 0; i < set.size(); ++i) {
    Image* member = set.get(i);
    screenImage.blit(*member, -3, kScreenHeight - 8);  // clipped: pixel path
    screenImage.blit(*member, 0, 0);                   // run path where there is a table
    set.drawMember(kScreenWidth - member->width() / 2, 5, i);

    Image* copy = copies.addCopy(*member);
    if (copy->width() != member->width() || copy->height() != member->height()) std::abort();
    reshape(*copy, uint8_t(how >> (i % 4)));
    copies.drawCurrent(7, 9);
  }
  // Masks of the mirrored and turned copies go back onto the originals, and the other way round:
  // sizes that differ must be left alone.
  set.copyCollisionMasks(copies);
  copies.copyCollisionMasks(set);
  for (int32_t i = 0; i < set.size(); ++i) set.drawMember(11, 13, i + (how & 0x10 ? 65536 : 0));

  ResourceReader reader;
  if (reader.open(uint16_t(1))) {
    Image image;
    while (image.decode(reader)) {
      reshape(image, how);
      screenImage.blit(image, 1, 1);
      Image* clone = image.clone();
      screenImage.blit(*clone, kScreenWidth - 2, kScreenHeight - 2);
      delete clone;
    }
  }
  setScreen(nullptr);
  return 0;
}
