// A guarded counter that draws its value with digit images, left-aligned, right-aligned or
// centred on its position, optionally with leading zeros.
#pragma once

#include <cstdint>

#include "engine/guarded_counter.h"

class ImageSet;

enum NumberAlignment : int32_t {
  AlignCentre = 0,  // centred on the position
  AlignStart = 1,   // starting at the position; also every value not listed here
  AlignEnd = 2,     // ending at the position
};

class NumberDisplay : public GuardedCounter {
 public:
  static constexpr int32_t kMaxDigits = 9;

  NumberDisplay();  // a counter only: without digits it draws nothing
  explicit NumberDisplay(ImageSet* digitSet);

  // Members 0 to 9 of the set are the digit images, all of one width; the set is borrowed.
  void setDigits(ImageSet* digitSet) { digits = digitSet; }
  // The value's decimal digits (a negative value shows as 0), padded with zeros to minDigits,
  // blitted into target with top edge pixelY.
  void draw() override;

  int32_t minDigits = 0;  // 0 = no padding; at most kMaxDigits count
  int32_t spacing = 0;    // extra pixels between digits
  int32_t alignment = AlignStart;
  ImageSet* digits = nullptr;
};
