// TEMPORARY placeholders while the real generators are written.
#include "images/picture_generators.h"

namespace images {
namespace {
IndexedImage box(int w, int h, uint8_t c) { return IndexedImage(w, h, c); }
RgbCanvas grey() { return RgbCanvas(423, 319, {0.3f, 0.3f, 0.4f}); }
}  // namespace

IndexedImage drawSpark(const ArtContext&) { return box(12, 12, 10); }
std::vector<IndexedImage> drawPlatformTiles(const ArtContext&) { return std::vector<IndexedImage>(6, box(12, 12, 70)); }
std::vector<IndexedImage> drawHarpoonSegments(const ArtContext&) { return std::vector<IndexedImage>(4, box(12, 12, 5)); }
IndexedImage drawLadder(const ArtContext&) { return box(36, 12, 52); }
std::vector<IndexedImage> drawItems(const ArtContext&) { return std::vector<IndexedImage>(5, box(30, 23, 75)); }
std::vector<IndexedImage> drawPointers(const ArtContext&) { return std::vector<IndexedImage>(2, box(28, 21, 14)); }
RgbCanvas paintPlayBackdrop(const ArtContext&) { return grey(); }
RgbCanvas paintGamerInterlude(const ArtContext&) { return grey(); }
RgbCanvas paintBusinessInterlude(const ArtContext&) { return grey(); }
RgbCanvas paintTitleBackdrop(const ArtContext&) { return grey(); }

}  // namespace images
