// Resource 253: platform tiles, 12 x 12: 0 left end, 1 right end, 2 middle of a solid platform;
// 3, 4, 5 the same in glass. A platform is its left end, middle tiles, and the right end drawn
// over the last middle tile. Every tile is one block with its corner pixels left out, so the
// joints show as small notches; the ends round their outer corners off further. Because the
// right end lies over a middle tile, the middle tile's own corners must be empty too, or they
// would fill the right end's corners.
#include "images/picture_generators.h"

namespace images {
namespace {

enum class End { Left, Right, Middle };

bool insideBlock(int x, int y, End end) {
  auto corner = [](int cx, int cy) { return cx + cy; };  // taxicab distance from a corner
  // Outer corners of the ends are cut by three pixels, every other corner by one.
  int left = end == End::Left ? 1 : 0, right = end == End::Right ? 1 : 0;
  if (corner(x, y) <= left || corner(x, 11 - y) <= left) return false;
  if (corner(11 - x, y) <= right || corner(11 - x, 11 - y) <= right) return false;
  return true;
}

bool edgeOfBlock(int x, int y, End end) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int nx = x + dx, ny = y + dy;
      if (dx != 0 && dy != 0) continue;
      if (ny < 0 || ny > 11) return true;
      if ((nx < 0 && end == End::Left) || (nx > 11 && end == End::Right)) return true;
      if (nx >= 0 && nx <= 11 && !insideBlock(nx, ny, end)) return true;
    }
  return false;
}

// One tile: the block's shape with an ink edge, filled by colourAt (x, y) inside.
template <typename ColourAt>
IndexedImage tile(const ArtContext& art, End end, ColourAt colourAt) {
  const uint8_t ink = art.colour("ink");
  IndexedImage out(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (insideBlock(x, y, end)) out.at(x, y) = edgeOfBlock(x, y, end) ? ink : colourAt(x, y);
  return out;
}

// Riveted steel plates: a lit top face and left side, a shadowed underside.
IndexedImage solidTile(const ArtContext& art, End end) {
  const Ramp r = art.sprites.ramp("slate");
  return tile(art, end, [&](int x, int y) {
    int shade = 3;
    if (y == 1)
      shade = 5;
    else if (y == 2)
      shade = 4;
    else if (y >= 9)
      shade = 1;
    else if (x == 0 || (x == 1 && end == End::Left))
      shade = 4;
    else if (x == 11 || (x == 10 && end == End::Right))
      shade = 2;
    // Rivets near the corners of the plate: a bright dot with its shadow below.
    bool rivetX = x == 2 || x == 9, rivetY = y == 3 || y == 7;
    if (rivetX && rivetY) shade = 5;
    if (rivetX && (y == 4 || y == 8)) shade = 1;
    return uint8_t(r.first + shade);
  });
}

// Panes of glass with diagonal reflections that repeat from tile to tile.
IndexedImage glassTile(const ArtContext& art, End end) {
  const Ramp r = art.sprites.ramp("cyan");
  const uint8_t white = art.colour("white");
  return tile(art, end, [&](int x, int y) {
    int shade = y == 1 ? 5 : (y >= 9 ? 1 : (y == 8 ? 2 : 3));
    int d = (x + 12 - y) % 12;
    if (y > 1 && y < 8) {
      if (d == 0) return white;
      if (d == 1) return uint8_t(r.first + 5);
      if (d == 4) return uint8_t(r.first + 4);
    }
    return uint8_t(r.first + shade);
  });
}

}  // namespace

std::vector<IndexedImage> drawPlatformTiles(const ArtContext& art) {
  return {solidTile(art, End::Left), solidTile(art, End::Right), solidTile(art, End::Middle),
          glassTile(art, End::Left), glassTile(art, End::Right), glassTile(art, End::Middle)};
}

}  // namespace images
