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

IndexedImage solidTile(const ArtContext& art, End end) {
  const Ramp r = art.sprites.ramp("slate");
  const uint8_t ink = art.colour("ink");
  IndexedImage tile(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      if (!insideBlock(x, y, end)) continue;
      int shade = 3;
      if (y == 1)
        shade = 5;  // lit top face
      else if (y == 2)
        shade = 4;
      else if (y >= 9)
        shade = 1;  // shadowed underside
      else if (x == 0 || (x == 1 && end == End::Left))
        shade = 4;  // lit left side of the block
      else if (x == 11 || (x == 10 && end == End::Right))
        shade = 2;
      // Rivets near the corners of the plate: a bright dot with its shadow below.
      bool rivetX = x == 2 || x == 9, rivetY = y == 3 || y == 7;
      if (rivetX && rivetY) shade = 5;
      if (rivetX && (y == 4 || y == 8)) shade = 1;
      tile.at(x, y) = edgeOfBlock(x, y, end) ? ink : uint8_t(r.first + shade);
    }
  return tile;
}

IndexedImage glassTile(const ArtContext& art, End end) {
  const Ramp r = art.sprites.ramp("cyan");
  const uint8_t ink = art.colour("ink"), white = art.colour("white");
  IndexedImage tile(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      if (!insideBlock(x, y, end)) continue;
      int shade = 3;
      if (y == 1)
        shade = 5;
      else if (y >= 9)
        shade = 1;
      else if (y == 8)
        shade = 2;
      // Diagonal reflections across the pane, repeating with the tiles.
      int d = (x + 12 - y) % 12;
      uint8_t v = uint8_t(r.first + shade);
      if (y > 1 && y < 9 && (d == 0 || d == 1)) v = (d == 0) ? white : uint8_t(r.first + 5);
      if (y > 1 && y < 9 && d == 4) v = uint8_t(r.first + 4);
      tile.at(x, y) = edgeOfBlock(x, y, end) ? ink : v;
    }
  return tile;
}

}  // namespace

std::vector<IndexedImage> drawPlatformTiles(const ArtContext& art) {
  return {solidTile(art, End::Left), solidTile(art, End::Right), solidTile(art, End::Middle),
          glassTile(art, End::Left), glassTile(art, End::Right), glassTile(art, End::Middle)};
}

}  // namespace images
