// Scene previews: the pictures placed where the game places them (sprites by their centre,
// pictures and texts by their top-left corner), drawn with Image::blit.
#include "images/scene_previews.h"

#include <cstring>
#include <vector>

#include "gfx/glyph_order.h"
#include "gfx/image.h"
#include "gfx/image_set.h"
#include "png_writer.h"
#include "text/built_in_catalogue.h"
#include "text/text_catalogue.h"

namespace images {
namespace {

// Composes sample scenes and writes each as a PNG. writeScenePreviews loads the picture sets once;
// each preview function then starts a fresh Preview, draws from back to front, and calls write.
// The screen holds palette indices, so colours are settled only in write, by the palette passed
// there. Small helpers assemble platforms, ropes and the turned pointer as separate pictures
// before placing them.
class Preview {
 public:
  Preview() : screen(420, 319) { screen.fill(0); }

  void picture(ImageSet& set, int frame, int x, int y) { screen.blit(*set.get(frame), x, y); }
  void sprite(ImageSet& set, int frame, int x, int y) {
    Image* image = set.get(frame);
    screen.blit(*image, x - image->hotX, y - image->hotY);
  }
  // Centres by half the size instead of the hot spot, for pictures assembled here: a platform of 8
  // tiles is 96 wide, so at x 55 its left edge is at 7.
  void sprite(const Image& image, int x, int y) {
    screen.blit(image, x - image.width() / 2, y - image.height() / 2);
  }
  // Text as a text object draws it: one glyph per character cell, spaces skipped.
  void text(ImageSet& font, int x, int y, const char* s, uint8_t colour) {
    // Frame 0 holds all glyphs side by side, 8 pixels each, so glyph 5 starts at column 40.
    Image* strip = font.get(0);
    int column = 0, row = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
      if (*p == '\n') {
        column = 0;
        ++row;
        continue;
      }
      // The strip follows glyphOrder, so a byte's position there is its glyph number; a byte not
      // found takes the fallback glyph.
      const uint8_t* at = static_cast<const uint8_t*>(std::memchr(glyphOrder, *p, kGlyphCount));
      const int glyph = at ? int(at - glyphOrder) : kFallbackGlyph;
      if (*p != ' ')
        for (int r = 0; r < 14; ++r)
          for (int c = 0; c < 8; ++c) {
            int px = x + column * 8 + c, py = y + row * 14 + r;
            // The strip gives only the shape: any pixel that is not transparent is drawn in the
            // requested colour, and pixels off the screen are dropped.
            if (strip->pixels.get(glyph * 8 + c, r) != kTransparentIndex &&
                screen.pixels.contains(px, py))
              screen.pixels.set(px, py, colour);
          }
      // Reached for spaces too, so they keep the width of a cell.
      ++column;
    }
  }
  // A number display: digits 1 pixel apart, right edge at x.
  void number(ImageSet& digits, int right, int y, int value) {
    std::string s = std::to_string(value);
    // Each digit takes 16 pixels: 1234 with its right edge at 400 starts at 336. The value must
    // not be negative, since a minus sign has no digit frame.
    int x = right - 16 * int(s.size());
    for (char d : s) {
      screen.blit(*digits.get(d - '0'), x, y);
      x += 16;
    }
  }
  bool write(const Palette& palette, const std::string& path) {
    const int scale = 2;
    // 12 is three bytes times the scale squared, so it must change along with scale.
    std::vector<uint8_t> rgb(size_t(screen.width()) * size_t(screen.height()) * 12);
    for (int y = 0; y < screen.height() * scale; ++y)
      for (int x = 0; x < screen.width() * scale; ++x) {
        const sys::PaletteColour& c = palette.colours()[screen.pixels.get(x / scale, y / scale)];
        uint8_t* p = &rgb[(size_t(y) * size_t(screen.width() * scale) + size_t(x)) * 3];
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
      }
    return writePng(path, screen.width() * scale, screen.height() * scale, rgb);
  }

  Image screen;
};

// The platform picture a level builds: end tiles and middle tiles of one kind.
void platform(Preview& preview, ImageSet& tiles, int x, int y, int width, bool glass) {
  Image picture(12 * width, 12);
  picture.fill(kTransparentIndex);
  // Three tiles per kind: left end, right end, middle. Glass starts at frame 3.
  int t = glass ? 3 : 0;
  picture.blit(*tiles.get(t), 0, 0);
  // This also fills the last cell, so the right end has to be drawn afterwards.
  for (int k = 1; k < width; ++k) picture.blit(*tiles.get(t + 2), 12 * k, 0);
  picture.blit(*tiles.get(t + 1), 12 * (width - 1), 0);
  // Here and in the helpers below, the scan comes after the pixels are final and before the
  // picture is drawn elsewhere.
  picture.scanTransparency();
  preview.sprite(picture, x, y);
}

// The rope picture of a harpoon kind, cut to a rope length as the play rules redraw it.
void harpoon(Preview& preview, ImageSet& segments, int kind, int x, int heroY, int ropeLength) {
  Image rope(12, 360);
  rope.fill(kTransparentIndex);
  rope.blit(*segments.get(2 * kind), 0, 0);
  for (int i = 0; i <= 28; ++i) rope.blit(*segments.get(2 * kind + 1), 0, 12 * i);
  rope.scanTransparency();
  Image working(12, 360);
  working.fill(kTransparentIndex);
  // Shifting the full rope down keeps only its top ropeLength rows; the rest falls below the
  // picture. A length of 200 puts the tip at row 160.
  working.blit(rope, 0, 360 - ropeLength);
  working.scanTransparency();
  // The picture is 360 high, so its bottom lies 36 below heroY. For heroY 279 it spans -45 to 315,
  // and a rope of 200 begins at y 115.
  preview.sprite(working, x, heroY - 144);
}

// The title pointer: the picture in a 28 x 28 square, turned a quarter clockwise.
void turnPointer(ImageSet& pointers, int frame, Image& turned) {
  // A square keeps its size when turned, so the wider-than-tall pointer still fits.
  turned.create(28, 28);
  turned.fill(kTransparentIndex);
  turned.blit(*pointers.get(frame), 0, 0);
  turned.rotateQuarterTurn();
  turned.scanTransparency();
}

// The catalogue is ready after construction, but the picture sets need load to succeed first.
// Loading stops at the first failure, leaving later sets unloaded.
struct Sets {
  Sets() { catalogue.load(builtInCatalogue); }
  const char* text(const char* key) const { return catalogue.lookup(key); }
  bool load() {
    return digits.load(247) && spark.load(248) && hero.load(249) && bubbles.load(250) &&
           tiles.load(253) && segments.load(254) && play.load(255) && ladder.load(256) &&
           items.load(257) && interlude.load(258) && pointers.load(259) && title.load(260) &&
           font.load(261);
  }
  ImageSet digits, spark, hero, bubbles, tiles, segments, play, ladder, items, interlude, pointers,
      title, font;
  TextCatalogue catalogue;
};

bool playPreview(Sets& s, const Palette& palette, const std::string& folder) {
  Preview p;
  p.picture(s.play, 0, 0, 0);
  platform(p, s.tiles, 55, 80, 8, false);
  platform(p, s.tiles, 220, 150, 8, false);
  platform(p, s.tiles, 220, 6, 6, true);
  platform(p, s.tiles, 340, 230, 5, true);
  // Twenty pieces 12 apart, with centres from y 80 to 308 at x 68, the column where the climbing
  // hero is placed.
  for (int j = 0; j < 20; ++j) p.sprite(s.ladder, 0, 50 + 18, 74 + 6 + 12 * j);
  // Items resting on the floor and on a platform, bubbles of every size.
  const struct {
    ImageSet& set;
    int frame, x, y;
  } sprites[] = {{s.items, 2, 330, 299},   {s.items, 0, 250, 133},  {s.bubbles, 0, 300, 200},
                 {s.bubbles, 1, 120, 150}, {s.bubbles, 2, 180, 60}, {s.bubbles, 3, 368, 100},
                 {s.bubbles, 3, 385, 90}};
  for (const auto& sprite : sprites) p.sprite(sprite.set, sprite.frame, sprite.x, sprite.y);
  harpoon(p, s.segments, 1, 160, 279, 200);
  harpoon(p, s.segments, 0, 240, 279, 120);
  // A spark, and the hero standing, walking and on the ladder.
  const struct {
    ImageSet& set;
    int frame, x, y;
  } front[] = {
      {s.spark, 0, 185, 60}, {s.hero, 1, 160, 279}, {s.hero, 3, 240, 279}, {s.hero, 5, 68, 200}};
  // Drawn after the ropes so that the heroes at x 160 and 240 stand in front of the harpoons fired
  // there.
  for (const auto& sprite : front) p.sprite(sprite.set, sprite.frame, sprite.x, sprite.y);
  p.picture(s.digits, 10, 43, 13);
  p.number(s.digits, 73, 15, 3);
  p.number(s.digits, 400, 15, 1234);
  return p.write(palette, folder + "/preview_play.png");
}

bool titlePreview(Sets& s, const Palette& palette, const std::string& folder, bool business) {
  Preview p;
  p.picture(s.title, 0, 0, 0);
  Image pointer;
  turnPointer(s.pointers, 0, pointer);
  // The two title previews differ only in the pointer's x and the file name.
  p.sprite(pointer, business ? 298 : 190, 145);
  p.text(s.font, 10, 4, s.text("[choose_team]"), 0);
  return p.write(palette,
                 folder + (business ? "/preview_title_business.png" : "/preview_title_gamer.png"));
}

// The game-over footer: the catalogue text followed directly by the score.
std::string gameOver(const Sets& s) {
  // Starting from a std::string makes + join the texts; two character pointers cannot be added.
  return std::string(s.text("[game_over_score]")) + "12345";
}

bool gamerPreview(Sets& s, const Palette& palette, const std::string& folder, bool over) {
  Preview p;
  p.picture(s.interlude, 0, 0, 0);
  p.sprite(s.pointers, 0, 400, 146);
  p.text(s.font, 130, 70, s.text("[admsg_gamer_head_0]"), 10);
  p.text(s.font, 70, 110, s.text("[admsg_gamer_body_0]"), 10);
  if (over)
    p.text(s.font, 105, 150, gameOver(s).c_str(), 10);
  else
    p.text(s.font, 150, 160, s.text("[space_continue]"), 10);
  return p.write(palette, folder + (over ? "/preview_interlude_gamer_over.png"
                                         : "/preview_interlude_gamer.png"));
}

bool businessPreview(Sets& s, const Palette& palette, const std::string& folder) {
  Preview p;
  p.picture(s.interlude, 1, 0, 0);
  p.text(s.font, 125, 30, s.text("[admsg_business_head_3]"), 251);
  p.text(s.font, 76, 90, s.text("[admsg_business_body_3]"), 251);
  // The temporary string lives until the call returns, so its c_str pointer stays valid while the
  // text is drawn.
  p.text(s.font, 160, 230, gameOver(s).c_str(), 10);
  return p.write(palette, folder + "/preview_interlude_business.png");
}

}  // namespace

bool writeScenePreviews(ScenePalettes& palettes, const std::string& folder) {
  Sets sets;
  if (!sets.load()) return false;
  // The first failed write skips the remaining previews, while files already written stay. The
  // folder must exist, as opening a file does not create it.
  return playPreview(sets, palettes.play, folder) &&
         titlePreview(sets, palettes.title, folder, false) &&
         titlePreview(sets, palettes.title, folder, true) &&
         gamerPreview(sets, palettes.interlude, folder, false) &&
         gamerPreview(sets, palettes.interlude, folder, true) &&
         businessPreview(sets, palettes.interlude, folder);
}

}  // namespace images
