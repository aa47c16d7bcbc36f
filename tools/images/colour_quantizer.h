// Fitting painted scenery into a palette: choosing the free entries of a scene's palette for its
// backdrops, and mapping a painted picture to palette indices with a light ordered dither.
#pragma once

#include <vector>

#include "images/indexed_image.h"
#include "images/palette_table.h"
#include "images/rgb_canvas.h"

namespace images {

// Fills the palette's free entries with colours chosen for the given pictures (median cut,
// refined by a few rounds of k-means in which the entries already defined take part unchanged).
void fillFreeEntries(PaletteTable& palette, const std::vector<const RgbCanvas*>& pictures);

// Maps each pixel to the nearest usable palette colour after adding an ordered dither of the
// given strength (0 for none). Usable: every defined index except the transparent one.
IndexedImage quantise(const RgbCanvas& picture, const PaletteTable& palette, float dither);

}  // namespace images
