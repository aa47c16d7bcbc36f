// Image sets: owning, ordered members with one selected.
#include "gfx/image_set.h"

#include <cstring>

#include "gfx/resource_reader.h"
#include "sys/resources.h"

namespace {
// A frame's tag, width, height and escape byte.
constexpr uint32_t kSmallestFrameBytes = 8 + 2 + 2 + 1;

uint64_t pixelBudget(const ResourceReader& reader) {
  return ImageSet::kPixelAllowance + ImageSet::kPixelsPerResourceByte * uint64_t(reader.size());
}
}  // namespace

ImageSet::~ImageSet() {
  clear();
}

void ImageSet::clear() {
  for (Image* member : members) delete member;
  members.clear();
  current_ = nullptr;
  currentIndex_ = 0;
}

void ImageSet::add(Image* image) {
  image->buildCollisionMasks();
  image->buildRunTable();
  members.push_back(image);
  select(size() - 1);
}

Image* ImageSet::addBlank(int32_t w, int32_t h) {
  members.push_back(new Image(w, h));
  select(size() - 1);
  return current_;
}

Image* ImageSet::addCopy(const Image& image) {
  Image* copy = image.clone();
  copy->buildCollisionMasks();
  copy->buildRunTable();
  members.push_back(copy);
  select(size() - 1);
  return current_;
}

void ImageSet::select(int32_t index) {
  if (members.empty()) return;
  int32_t chosen = index & 0xFFFF;
  if (chosen >= size()) chosen = 0;
  current_ = members[size_t(chosen)];
  currentIndex_ = chosen;
}

Image* ImageSet::get(int32_t index) {
  select(index);
  return current_;
}

Image* ImageSet::last() {
  return get(size() - 1);
}

bool ImageSet::load(const char* name) {
  ResourceReader reader;
  if (!reader.open(name)) return false;
  clear();
  uint32_t frames = reader.readU16BE();
  // Every frame takes at least its tag, size and escape byte. A count beyond what the data can
  // hold is damaged; trusting it would fill the set with up to 65535 failed frames (hundreds of
  // megabytes) from a resource of a few bytes.
  const uint32_t mostFrames = reader.remaining() / kSmallestFrameBytes;
  if (frames > mostFrames) frames = mostFrames;
  uint64_t budget = pixelBudget(reader);
  for (uint32_t i = 0; i < frames; ++i) {
    auto* image = new Image();
    // A frame that fails, or would pass the budget, stays a 16 x 16 image; the reader is then at
    // the end, so every later frame fails at its tag and stays one too.
    const uint32_t allowed = budget > UINT32_MAX ? UINT32_MAX : uint32_t(budget);
    if (image->decode(reader, allowed)) budget -= uint64_t(image->pixels.byteCount);
    add(image);
  }
  return true;
}

bool ImageSet::load(uint16_t resourceId) {
  return load(sys::resourceId(resourceId));
}

void ImageSet::copyCollisionMasks(ImageSet& other) {
  for (int32_t i = 0; i < size(); ++i) {
    Image* mine = get(i);
    Image* theirs = other.get(i);
    if (!mine || !theirs) continue;
    for (int s = 0; s < 8; ++s) {
      CollisionMask* to = mine->masks[s].get();
      const CollisionMask* from = theirs->masks[s].get();
      // Masks of a different size would be copied out of bounds; they are left alone.
      if (!to || !from || to->byteCount != from->byteCount) continue;
      std::memcpy(to->data, from->data, size_t(from->byteCount));
    }
  }
}

void ImageSet::drawCurrent(int32_t x, int32_t y) {
  if (current_) current_->drawOnScreen(x, y);
}

void ImageSet::drawMember(int32_t x, int32_t y, int32_t index) {
  select(index);
  drawCurrent(x, y);
}
