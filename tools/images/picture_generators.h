// The generators of the game's pictures. Sprites come out in the shared sprite colours; the
// backdrops are painted in true colour and fitted to their scene's palette by the image tool.
#pragma once

#include <vector>

#include "images/art_context.h"
#include "images/rgb_canvas.h"

namespace images {

// Digits 0 to 9, the lives icon and the unshown label (resource 247).
std::vector<IndexedImage> drawDigits(const ArtContext& art);
IndexedImage drawSpark(const ArtContext& art);              // 248
std::vector<IndexedImage> drawHero(const ArtContext& art);  // 249
// The hero's head and shoulders, for the lives icon.
IndexedImage drawHeroPortrait(const ArtContext& art, int width, int height);
// The hero waving, scale pixels to a model unit, for the title backdrop.
IndexedImage drawHeroPoster(const ArtContext& art, float scale);
std::vector<IndexedImage> drawBubbles(const ArtContext& art);  // 250
// One bubble of any size, as the bubbles of resource 250 are drawn.
IndexedImage drawBubble(const ArtContext& art, int size);
std::vector<IndexedImage> drawPlatformTiles(const ArtContext& art);    // 253
std::vector<IndexedImage> drawHarpoonSegments(const ArtContext& art);  // 254
IndexedImage drawLadder(const ArtContext& art);                        // 256
std::vector<IndexedImage> drawItems(const ArtContext& art);            // 257
std::vector<IndexedImage> drawPointers(const ArtContext& art);         // 259
IndexedImage drawFontStrip(const ArtContext& art);                     // 261

RgbCanvas paintPlayBackdrop(const ArtContext& art);       // 255
RgbCanvas paintGamerInterlude(const ArtContext& art);     // 258, frame 0
RgbCanvas paintBusinessInterlude(const ArtContext& art);  // 258, frame 1
RgbCanvas paintTitleBackdrop(const ArtContext& art);      // 260

}  // namespace images
