// Number displays: the digit text of the counter's value and its placement.
#include "engine/number_display.h"

#include "gfx/image.h"
#include "gfx/image_set.h"

// Draws a guarded counter by turning its checked value into decimal text, then blitting one digit
// image per character from a start set by the alignment.
NumberDisplay::NumberDisplay() {
  category = CategoryNumber;
  collisionGroups = 0;
}

NumberDisplay::NumberDisplay(ImageSet* digitSet) : NumberDisplay() {
  setDigits(digitSet);
}

void NumberDisplay::draw() {
  // Read before the early return, so even a display without digits checks its seal at each draw.
  const int32_t value = get();
  if (!digits || digits->size() == 0 || !target) return;

  // Digits are collected from the right end of the buffer.
  char text[16];
  int32_t start = sizeof text;
  uint32_t rest = value < 0 ? 0u : uint32_t(value);
  do {
    text[--start] = char('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  const int32_t padTo = minDigits > kMaxDigits ? kMaxDigits : minDigits;
  while (int32_t(sizeof text) - start < padTo) text[--start] = '0';
  const int32_t count = int32_t(sizeof text) - start;

  const int32_t cell = digits->get(0)->width() + spacing;
  const int32_t total = cell * count;
  int32_t x = pixelX;
  // Example: three digits in cells of 10 make 30, so at pixelX 100 centring starts at 85 and
  // AlignEnd at 70.
  if (alignment == AlignCentre)
    x -= total / 2;
  else if (alignment == AlignEnd)
    x -= total;
  for (int32_t i = start; i < int32_t(sizeof text); ++i, x += cell)
    target->blit(*digits->get(text[i] - '0'), x, pixelY);
}
