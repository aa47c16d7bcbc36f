// An ordered, owning set of images with one selected member: the unit in which image resources
// are loaded, the frames of sprites, the digits of number displays and the glyphs of fonts.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/image.h"

class ImageSet {
 public:
  // How many pixels all frames of a resource may decode to together: kPixelAllowance plus
  // kPixelsPerResourceByte per byte. Run tokens let three bytes stand for 255 pixels, and every
  // decoded pixel costs about two bytes more in masks and run table, so a few megabytes of long
  // runs used to take half a gigabyte and seconds to load. Real pictures carry detail: the
  // game's resources decode to at most about 5 pixels per byte (the hero's poses; backdrops
  // about 1), and the allowance alone covers every one of them and a few full-screen frames of a
  // single colour besides.
  static constexpr uint64_t kPixelsPerResourceByte = 8;
  static constexpr uint64_t kPixelAllowance = 4 * 423 * 319;

  ImageSet() = default;
  virtual ~ImageSet();
  ImageSet(const ImageSet&) = delete;
  ImageSet& operator=(const ImageSet&) = delete;

  void clear();
  // Takes ownership, builds masks and run table, appends and selects the new member.
  void add(Image* image);
  // Appends a new w x h image (pixels unspecified, no masks or run table), selects and returns it.
  Image* addBlank(int32_t w, int32_t h);
  // Appends a clone of image with masks and run table, selects and returns it.
  Image* addCopy(const Image& image);
  int32_t size() const { return static_cast<int32_t>(members.size()); }
  // Selection rule: only the low 16 bits of index count; an index not below size() selects
  // member 0; an empty set ignores it.
  void select(int32_t index);
  // select, then the selected member (none on an empty set).
  Image* get(int32_t index);
  Image* last();
  Image* current() const { return current_; }
  int32_t currentIndex() const { return currentIndex_; }
  // Replaces the members by the frames of an image resource (a name or sys::resourceId);
  // false, with the set unchanged, when the resource cannot be opened. A frame that fails to
  // decode stays a new 16 x 16 image; a frame count larger than the data could hold is cut to
  // that many. All frames together may decode to a number of pixels proportional to the
  // resource's size (with an allowance for small ones): the frame that would pass it and every
  // one after it fail.
  bool load(const char* name);
  bool load(uint16_t resourceId);
  // Gives member i the collision masks of the other set's member i (selection rule).
  void copyCollisionMasks(ImageSet& other);
  void drawCurrent(int32_t x, int32_t y);
  void drawMember(int32_t x, int32_t y, int32_t index);

 private:
  Image* current_ = nullptr;
  int32_t currentIndex_ = 0;
  std::vector<Image*> members;
};
