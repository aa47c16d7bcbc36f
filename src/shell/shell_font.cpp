// The shell's font: the glyph strip split into shapes once, drawn pixel by pixel in a colour.
#include "shell/shell_font.h"

#include <algorithm>

#include "gfx/image_set.h"
#include "resource_ids.h"

// The checks come before shapes is touched, so a failed load leaves loaded() answering as before.
// With 94 glyphs of 8 x 14, the strip must be at least 752 pixels wide and 14 high.
bool ShellFont::load() {
  ImageSet set;
  if (!set.load(uint16_t(IDR_FONT)) || set.size() == 0) return false;
  const Image* strip = set.get(0);
  if (strip->height() < kHeight || strip->width() < kWidth * kGlyphCount) return false;
  shapes.assign(size_t(kGlyphCount) * kWidth * kHeight, 0);
  for (int32_t glyph = 0; glyph < kGlyphCount; ++glyph) {
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint8_t* row = strip->pixels.row(y) + glyph * kWidth;
      for (int32_t x = 0; x < kWidth; ++x)
        shapes[(size_t(glyph) * kHeight + size_t(y)) * kWidth + size_t(x)] =
            row[x] != kTransparentIndex ? 1 : 0;
    }
  }
  // The fallback has to be filled in first, as the loop after it overwrites the entries of the
  // characters the font has.
  std::fill(std::begin(glyphOf), std::end(glyphOf), kFallbackGlyph);
  for (int32_t i = 0; i < kGlyphCount; ++i) glyphOf[glyphOrder[i]] = uint8_t(i);
  return true;
}

void ShellFont::draw(RgbCanvas& canvas, int32_t x, int32_t y, const std::string& text, Rgb colour,
                     int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                     int32_t clipBottom) const {
  if (!loaded()) return;
  // The clip rectangle is narrowed to the canvas because the loop below writes straight through
  // canvas.row(), which checks no bounds.
  clipLeft = std::max(clipLeft, 0);
  clipTop = std::max(clipTop, 0);
  clipRight = std::min(clipRight, canvas.width());
  clipBottom = std::min(clipBottom, canvas.height());
  for (size_t i = 0; i < text.size(); ++i) {
    const int32_t left = x + int32_t(i) * kWidth;
    if (left >= clipRight) break;
    if (left + kWidth <= clipLeft) continue;
    // The cast to uint8_t matters where char is signed: Latin-1 characters from 0x80 up would
    // otherwise index glyphOf with a negative number.
    const uint8_t* shape = &shapes[size_t(glyphOf[uint8_t(text[i])]) * kWidth * kHeight];
    for (int32_t row = 0; row < kHeight; ++row) {
      const int32_t py = y + row;
      if (py < clipTop || py >= clipBottom) continue;
      Rgb* target = canvas.row(py);
      for (int32_t column = 0; column < kWidth; ++column) {
        const int32_t px = left + column;
        if (px >= clipLeft && px < clipRight && shape[row * kWidth + column]) target[px] = colour;
      }
    }
  }
}

std::vector<std::string> wrapText(const std::string& text, size_t columns) {
  std::vector<std::string> lines;
  if (columns == 0) return lines;
  size_t start = 0;
  // With <= rather than <, an empty text still gives one empty line, and a text ending in a line
  // feed gives an empty last line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    while (paragraph.size() > columns) {
      // The search includes position columns itself, so a space just after a full line counts:
      // "hello world" at 5 columns is cut at 5 into "hello" and, once the space is dropped,
      // "world". Without a usable space the word is cut at columns.
      size_t cut = paragraph.rfind(' ', columns);
      if (cut == std::string::npos || cut == 0) cut = columns;
      lines.push_back(paragraph.substr(0, cut));
      paragraph.erase(0, cut);
      while (!paragraph.empty() && paragraph.front() == ' ') paragraph.erase(0, 1);
    }
    lines.push_back(paragraph);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}
