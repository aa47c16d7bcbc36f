// The game's own bitmap font (the strip of 94 glyphs of 8 x 14 pixels) for the drawn shell:
// menus, buttons and dialogs are written with it in any colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/glyph_order.h"
#include "shell/rgb_canvas.h"

class ShellFont {
 public:
  static constexpr int32_t kWidth = kGlyphWidth;
  static constexpr int32_t kHeight = kGlyphHeight;

  // Reads the font resource; false (the shell then writes nothing) when it cannot.
  bool load();
  bool loaded() const { return !shapes.empty(); }
  static int32_t width(size_t characters) { return int32_t(characters) * kWidth; }

  // Writes the Latin-1 text from (x, y), one glyph a character, clipped to the clip rectangle;
  // characters the font lacks show as the number sign, as on the play field.
  void draw(RgbCanvas& canvas, int32_t x, int32_t y, const std::string& text, Rgb colour,
            int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom) const;
  void draw(RgbCanvas& canvas, int32_t x, int32_t y, const std::string& text, Rgb colour) const {
    draw(canvas, x, y, text, colour, 0, 0, canvas.width(), canvas.height());
  }

 private:
  // One byte a pixel, 1 where the glyph is drawn, glyph after glyph.
  std::vector<uint8_t> shapes;
  uint8_t glyphOf[256] = {};
};

// Breaks text into lines of at most columns characters: at line feeds, and between words where a
// line would be too long (a word longer than a line is cut).
std::vector<std::string> wrapText(const std::string& text, size_t columns);
