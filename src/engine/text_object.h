// A scene object that writes text on the play field with a bitmap font: a character grid that
// behaves like a small terminal (cursor, line feeds, wrapping, scrolling), drawn glyph by glyph.
#pragma once

#include <cstdint>

#include "engine/scene_object.h"
#include "gfx/byte_grid.h"

class ImageSet;

class TextObject : public SceneObject {
 public:
  TextObject();  // 80 x 25 cells of blanks, cursor (0, 0), no font
  ~TextObject() override;

  // Reallocates the cells, then clear. A size that cannot be allocated leaves no cells, and
  // printing then stores nothing.
  void setGridSize(int32_t columns, int32_t rows);
  // Every cell blank, cursor (0, 0).
  void clear();
  // Moves the cursor when the cell exists and answers false; otherwise the cursor goes to
  // (0, 0) and the answer is true.
  bool setCursor(int32_t column, int32_t row);
  // Stores each character at the cursor; a line feed starts a new row, a full row wraps. No
  // other control character is interpreted.
  void print(const char* text);
  // Column 0 of the next row; below the last row the grid scrolls up by one row.
  void newLine();
  // A set with exactly one image is a font strip: it is split into glyphs of 8 x 14 that this
  // object owns. Any other set is borrowed as it is. A null or empty set (or a strip narrower
  // than one glyph) leaves the object without a font.
  void setFont(ImageSet* set);
  // Every opaque pixel of every glyph becomes the index; a borrowed font changes for all users.
  void setTextColour(uint8_t index);
  void draw() override;

  int32_t columns() const { return cells.width; }
  int32_t rows() const { return cells.height; }

  ByteGrid cells;
  bool visible = true;
  int32_t cursorColumn = 0;
  int32_t cursorRow = 0;
  ImageSet* font = nullptr;
  bool ownsFont = false;
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  uint8_t glyphMap[256];

 private:
  void dropFont();
};
