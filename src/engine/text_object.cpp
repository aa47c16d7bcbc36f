// Text objects: the character grid, its cursor and scrolling, font strips split into glyphs, and
// drawing the non-blank cells.
#include "engine/text_object.h"

#include <cstring>

#include "gfx/glyph_order.h"
#include "gfx/image.h"
#include "gfx/image_set.h"

// Text is kept as bytes in a cell grid and becomes glyphs only in draw, through a map from byte to
// font member. Printing and scrolling therefore work without a font, and a new font leaves the
// text untouched. The map first gives every byte the fallback glyph, then each character in the
// glyph order its own index.
TextObject::TextObject() {
  category = CategoryText;
  collisionGroups = 0;
  std::memset(glyphMap, kFallbackGlyph, sizeof glyphMap);
  for (int32_t i = 0; i < kGlyphCount; ++i) glyphMap[glyphOrder[i]] = uint8_t(i);
  setGridSize(80, 25);
}

TextObject::~TextObject() {
  dropFont();
  cells.release();
}

void TextObject::setGridSize(int32_t columnCount, int32_t rowCount) {
  cells.resize(columnCount, rowCount);
  clear();
}

void TextObject::clear() {
  cells.fill(' ');
  setCursor(0, 0);
}

bool TextObject::setCursor(int32_t column, int32_t row) {
  if (cells.contains(column, row)) {
    cursorColumn = column;
    cursorRow = row;
    return false;
  }
  cursorColumn = 0;
  cursorRow = 0;
  return true;
}

void TextObject::print(const char* text) {
  if (!text || !cells.data) return;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      newLine();
      continue;
    }
    cells.set(cursorColumn, cursorRow, uint8_t(*p));
    // The wrap comes as soon as the last column is filled, so 80 characters and a line feed in 80
    // columns leave an empty row.
    if (++cursorColumn >= columns()) newLine();
  }
}

void TextObject::newLine() {
  if (!cells.data) return;
  cursorColumn = 0;
  if (++cursorRow < rows()) return;
  const int32_t last = rows() - 1;
  // With 25 rows, last is 24: rows 1 to 24 move onto 0 to 23. The ranges overlap, hence memmove; a
  // single row moves nothing and is only blanked.
  std::memmove(cells.row(0), cells.row(1), size_t(last) * size_t(cells.stride));
  std::memset(cells.row(last), ' ', size_t(columns()));
  cursorRow = last;
}

void TextObject::dropFont() {
  if (ownsFont) delete font;
  font = nullptr;
  ownsFont = false;
  cellWidth = 0;
  cellHeight = 0;
}

void TextObject::setFont(ImageSet* set) {
  if (set == font) return;  // re-setting the own font must not delete it first
  dropFont();
  if (!set || set->size() == 0) return;
  if (set->size() == 1) {
    const Image* strip = set->get(0);
    auto* glyphs = new ImageSet();
    for (int32_t i = 0; i < strip->width() / kGlyphWidth; ++i) {
      Image* glyph = glyphs->addBlank(kGlyphWidth, kGlyphHeight);
      glyph->fill(kTransparentIndex);
      // The negative offset brings glyph i to column 0: for i = 2, strip columns 16 to 23. A strip
      // 20 wide gives two glyphs and its last 4 columns go unused.
      glyph->blit(*strip, -kGlyphWidth * i, 0);
      glyph->scanTransparency();
    }
    if (glyphs->size() == 0) {
      delete glyphs;
      return;
    }
    set = glyphs;
    ownsFont = true;
  }
  font = set;
  const Image* first = font->get(0);
  cellWidth = first->width();
  cellHeight = first->height();
}

void TextObject::setTextColour(uint8_t index) {
  if (!font) return;
  for (int32_t i = 0; i < font->size(); ++i) {
    ByteGrid& pixels = font->get(i)->pixels;
    for (int32_t k = 0; k < pixels.byteCount; ++k)
      if (pixels.data[k] != kTransparentIndex) pixels.data[k] = index;
  }
}

void TextObject::draw() {
  if (!font || !visible) return;
  for (int32_t r = 0; r < rows(); ++r) {
    const uint8_t* row = cells.row(r);
    for (int32_t c = 0; c < columns(); ++c)
      if (row[c] != ' ')
        font->drawMember(pixelX + c * cellWidth, pixelY + r * cellHeight, glyphMap[row[c]]);
  }
}
