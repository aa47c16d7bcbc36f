// Text objects: the character grid as a small terminal, font strips split into glyphs, colours
// and drawing.
#include <gtest/gtest.h>

#include <string>

#include "../support/font_strip.h"
#include "app/services.h"
#include "engine/text_object.h"

namespace {

// Prints into a TextObject and reads its cell grid, cursor, glyphs and drawn pixels back. Text
// goes from print() into the cells, and draw() paints those cells with the font's glyphs onto the
// shared services().screen. The strip paints glyph i in index i + 1, so one pixel identifies a
// glyph. Rows are copied by column count, blanks included.
std::string rowText(const TextObject& text, int32_t row) {
  return std::string(reinterpret_cast<const char*>(text.cells.row(row)), size_t(text.columns()));
}

// For a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole string is erased.
// Only spaces are trimmed; a CR or tab stays.
std::string trimmed(std::string s) {
  return s.erase(s.find_last_not_of(' ') + 1);
}

TEST(TextObjectTest, PrintWrapsAtTheLastColumnAndScrollsBelowTheLastRow) {
  TextObject text;
  text.print("ab\ncd");
  EXPECT_EQ(trimmed(rowText(text, 0)), "ab");
  EXPECT_EQ(trimmed(rowText(text, 1)), "cd");
  EXPECT_EQ(text.cursorColumn, 2);
  EXPECT_EQ(text.cursorRow, 1);

  text.clear();
  // The 80 x's fill row 0 and y wraps to row 1. CR and tab take a cell each, which puts the cursor
  // at column 3.
  text.print(std::string(80, 'x').append("y\r\t").c_str());
  EXPECT_EQ(rowText(text, 0), std::string(80, 'x'));
  EXPECT_EQ(trimmed(rowText(text, 1)), "y\r\t");  // stored, not interpreted
  EXPECT_EQ(text.cursorColumn, 3);

  EXPECT_FALSE(text.setCursor(0, 24));
  // The newline on the last row scrolls the grid up by one: "bottom" moves from row 24 to 23 and
  // the cursor stays on row 24.
  text.print("bottom\n");
  EXPECT_EQ(trimmed(rowText(text, 0)), "y\r\t");  // the old row 0 scrolled away
  EXPECT_EQ(trimmed(rowText(text, 23)), "bottom");
  EXPECT_EQ(trimmed(rowText(text, 24)), "");
  EXPECT_EQ(text.cursorColumn, 0);
  EXPECT_EQ(text.cursorRow, 24);
}

TEST(TextObjectTest, SetCursorOutsideTheGridAnswersTrueAndGoesHome) {
  const struct {
    int32_t column, row;
    bool outside;
  } cases[] = {{80, 0, true}, {0, 25, true}, {-1, 3, true}, {79, 24, false}, {5, 6, false}};
  for (const auto& c : cases) {
    TextObject text;
    // Starting away from home makes the jump to 0,0 visible.
    text.setCursor(1, 1);
    EXPECT_EQ(text.setCursor(c.column, c.row), c.outside) << c.column << "," << c.row;
    EXPECT_EQ(text.cursorColumn, c.outside ? 0 : c.column);
    EXPECT_EQ(text.cursorRow, c.outside ? 0 : c.row);
  }
}

TEST(TextObjectTest, AStripIsSplitIntoOwnedGlyphsThatTakeTheTextColour) {
  ImageSet strip;
  addFontStrip(strip);
  TextObject text;
  text.setFont(&strip);
  ASSERT_NE(text.font, nullptr);
  EXPECT_TRUE(text.ownsFont);
  ASSERT_EQ(text.font->size(), 94);
  EXPECT_EQ(text.cellWidth, 8);
  EXPECT_EQ(text.cellHeight, 14);
  for (int32_t i : {0, 1, 46, 93}) {
    const Image* glyph = text.font->get(i);
    ASSERT_EQ(glyph->width(), 8);
    ASSERT_EQ(glyph->height(), 14);
    EXPECT_EQ(glyph->pixels.get(0, 0), kTransparentIndex);
    EXPECT_EQ(glyph->pixels.get(1, 2), i + 1) << i;
    EXPECT_EQ(glyph->pixels.get(6, 11), i + 1) << i;
    EXPECT_EQ(glyph->pixels.get(7, 11), kTransparentIndex);
  }

  text.setTextColour(10);
  const Image* glyph = text.font->get(93);
  EXPECT_EQ(glyph->pixels.get(3, 5), 10);
  EXPECT_EQ(glyph->pixels.get(7, 13), kTransparentIndex);
  EXPECT_EQ(strip.get(0)->pixels.get(8 * 93 + 3, 5), 94);  // the strip itself is left alone
}

TEST(TextObjectTest, DrawsEachNonBlankCellWithItsGlyphAtItsCell) {
  ImageSet strip;
  addFontStrip(strip);
  Image& screen = services().screen;
  screen.create(420, 319);
  screen.fill(0);

  TextObject text;
  text.setFont(&strip);
  text.setXY(16, 28);
  // Z is not a hex digit, so it ends the \xE5 escape and is printed as its own character.
  text.print("% a\n\xE5Z");
  text.draw();
  // Glyph i paints index i + 1 at (1..6, 2..11) of its cell; blanks leave the screen alone.
  const auto glyphAt = [&](int32_t column, int32_t row) {
    // The sample lies inside the painted part of the cell. For 'a' at column 2, row 0 it is pixel
    // (35, 33), which holds 21 and gives glyph 20; an untouched 0 gives -1.
    return int(screen.pixels.get(16 + 8 * column + 3, 28 + 14 * row + 5)) - 1;
  };
  EXPECT_EQ(glyphAt(0, 0), 11);  // '%' is not in the font: the number sign
  EXPECT_EQ(glyphAt(1, 0), -1);
  EXPECT_EQ(glyphAt(2, 0), 20);
  EXPECT_EQ(glyphAt(0, 1), 46);
  EXPECT_EQ(glyphAt(1, 1), 90);

  screen.fill(0);
  text.visible = false;
  text.draw();
  EXPECT_EQ(glyphAt(0, 0), -1);
}

}  // namespace
