// The interlude texts on the play field: each must fit the field from the position it is drawn
// at, and a picture of the font and of every interlude text goes to the build folder for review
// (artefacts/text_render.png), with the real font, palette and backdrops when the assets exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/font_strip.h"
#include "app/services.h"
#include "engine/text_object.h"
#include "gfx/palette.h"
#include "png_writer.h"
#include "text/built_in_catalogue.h"
#include "text/text_catalogue.h"

namespace {

// Measures the interlude texts against the play field and paints them into panels that are joined
// into one PNG. The fixture loads catalogue, font, palette and backdrops; boxOf() does the
// measuring from character counts alone, while drawPanel() renders through the shared screen and
// keeps a copy of its pixels. writeSheet() must run last, since it lays out the panels collected
// so far and turns their palette indices into RGB.
constexpr int32_t kFieldWidth = 420;
constexpr int32_t kFieldHeight = 319;

struct Placement {
  int32_t x, y;
  uint8_t colour;
};

// Message numbers run from 0 to messages - 1 and replace %d in both key patterns. The two footers
// have separate positions because the score line takes the place of the prompt on the last
// message.
struct Audience {
  const char* headKey;  // patterns with the message number
  const char* bodyKey;
  int messages;
  Placement head, body, footer, gameOverFooter;
  int32_t backdropFrame;
};

// clang-format off
const Audience kAudiences[] = {
    {"[admsg_business_head_%d]", "[admsg_business_body_%d]", 5,
     {125, 30, 251}, {76, 90, 251}, {160, 230, 10}, {160, 230, 10}, 1},
    {"[admsg_gamer_head_%d]", "[admsg_gamer_body_%d]", 4,
     {130, 70, 10}, {70, 110, 10}, {150, 160, 10}, {105, 150, 10}, 0},
};
// clang-format on

std::string keyFor(const char* pattern, int n) {
  char key[64];
  std::snprintf(key, sizeof key, pattern, n);
  return key;
}

// The box a text covers on the field from its position, in pixels.
struct Box {
  int32_t right, bottom;
};

// Right and bottom are exclusive edges, so they may equal the field size. "ab\nc" has widest 2 and
// 2 lines. Blanks count towards the width, a CR would too, and an empty text still takes one line.
Box boxOf(const std::string& text, const Placement& at) {
  int32_t lines = 1, column = 0, widest = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      column = 0;
    } else {
      widest = std::max(widest, ++column);
    }
  }
  return {at.x + widest * kGlyphWidth, at.y + lines * kGlyphHeight};
}

class TextRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue.load(builtInCatalogue);
    const std::string assets = PLIMO_ASSET_DIR;
    // Without the font asset the generated strip stands in, so the fit checks and drawing still
    // run.
    if (!font.load((assets + "/rcdata_261.bin").c_str())) addFontStrip(font);
    palette.loadFromBitmap((assets + "/bitmap_141.bmp").c_str());
    backdrops.load((assets + "/rcdata_258.bin").c_str());
  }

  // One panel: the backdrop of the audience (or grey), then the texts at their places.
  void drawPanel(int32_t backdropFrame,
                 const std::vector<std::pair<std::string, Placement>>& texts) {
    Image& screen = services().screen;
    // draw() paints onto this shared screen, so it must have the field's size before any text is
    // drawn.
    screen.create(kFieldWidth, kFieldHeight);
    screen.fill(128);
    if (backdrops.size() > 0) screen.blit(*backdrops.get(backdropFrame), 0, 0);
    for (const auto& [text, at] : texts) {
      // A new object per text starts with a blank grid and its cursor at home, so the texts do not
      // run into each other.
      TextObject object;
      object.setFont(&font);
      object.setTextColour(at.colour);
      object.setXY(float(at.x), float(at.y));
      object.print(text.c_str());
      object.draw();
    }
    // The next panel reuses the screen, hence the copy. writeSheet() reads it as y * kFieldWidth +
    // x, which needs rows without padding.
    panels.emplace_back(screen.pixels.data, screen.pixels.data + screen.pixels.byteCount);
  }

  void writeSheet(const std::string& path) {
    constexpr int32_t kColumns = 2, kGap = 4;
    // Rounds up so that an odd last panel gets its own row: 10 panels need (10 + 1) / 2 = 5 rows.
    const int32_t rows = int32_t(panels.size() + kColumns - 1) / kColumns;
    const int32_t width = kColumns * kFieldWidth + (kColumns - 1) * kGap;
    const int32_t height = rows * kFieldHeight + (rows - 1) * kGap;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 40);
    for (size_t p = 0; p < panels.size(); ++p) {
      // Panel 3 goes to column 1, row 1: left 424, top 323.
      const int32_t left = int32_t(p % kColumns) * (kFieldWidth + kGap);
      const int32_t top = int32_t(p / kColumns) * (kFieldHeight + kGap);
      for (int32_t y = 0; y < kFieldHeight; ++y)
        for (int32_t x = 0; x < kFieldWidth; ++x) {
          const sys::PaletteColour& c = palette.colours()[panels[p][size_t(y * kFieldWidth + x)]];
          uint8_t* out = &rgb[(size_t(top + y) * size_t(width) + size_t(left + x)) * 3];
          out[0] = c.red;
          out[1] = c.green;
          out[2] = c.blue;
        }
    }
    EXPECT_TRUE(writePng(path, width, height, rgb)) << path;
  }

  TextCatalogue catalogue;
  ImageSet font;
  ImageSet backdrops;
  Palette palette;
  std::vector<std::vector<uint8_t>> panels;
};

TEST_F(TextRenderTest, InterludeTextsFitTheFieldAndRenderForReview) {
  std::string glyphs;
  for (int32_t i = 0; i < kGlyphCount; ++i) glyphs += char(glyphOrder[i]);
  // With 8-pixel glyphs, 47 of them take 376 pixels and end at x = 396; a single row of 94 would
  // leave the field.
  glyphs.insert(47, "\n");
  drawPanel(0, {{glyphs, {20, 40, 10}}, {glyphs, {20, 120, 251}}, {glyphs, {20, 200, 0}}});

  const std::string gameOver = std::string(catalogue.lookup("[game_over_score]")) + "1234567";
  for (const Audience& audience : kAudiences) {
    for (int n = 0; n < audience.messages; ++n) {
      const std::string head = catalogue.lookup(keyFor(audience.headKey, n).c_str());
      const std::string body = catalogue.lookup(keyFor(audience.bodyKey, n).c_str());
      const Box headBox = boxOf(head, audience.head);
      const Box bodyBox = boxOf(body, audience.body);
      const Box footerBox = boxOf(catalogue.lookup("[space_continue]"), audience.footer);
      const Box gameOverBox = boxOf(gameOver, audience.gameOverFooter);
      for (const Box& box : {headBox, bodyBox, footerBox, gameOverBox}) {
        EXPECT_LE(box.right, kFieldWidth) << head;
        EXPECT_LE(box.bottom, kFieldHeight) << head;
      }
      // The texts are stacked, so each must end before the next begins. The body is held to both
      // footer positions for every message, though a panel shows only one of them.
      EXPECT_LE(headBox.bottom, audience.body.y) << head;
      EXPECT_LE(bodyBox.bottom, audience.footer.y) << head;
      EXPECT_LE(bodyBox.bottom, audience.gameOverFooter.y) << head;

      // The last message of each audience shows the game-over footer instead of the prompt.
      const bool last = n == audience.messages - 1;
      drawPanel(audience.backdropFrame, {{head, audience.head},
                                         {body, audience.body},
                                         {last ? gameOver : catalogue.lookup("[space_continue]"),
                                          last ? audience.gameOverFooter : audience.footer}});
    }
  }
  const std::filesystem::path folder = std::filesystem::path(PLIMO_BINARY_DIR) / "artefacts";
  std::error_code error;
  // The error_code overload does not throw; if the folder cannot be made, the check in
  // writeSheet() reports it.
  std::filesystem::create_directories(folder, error);
  writeSheet((folder / "text_render.png").string());
}

}  // namespace
