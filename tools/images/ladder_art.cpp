// Resource 256: one ladder segment, 36 x 12: two round wooden rails and a rung. Segments stack
// without a seam; the backdrop shows between the rungs.
#include "images/picture_generators.h"

namespace images {

IndexedImage drawLadder(const ArtContext& art) {
  const Ramp wood = art.sprites.ramp("wood");
  const uint8_t ink = art.colour("ink");
  IndexedImage ladder(36, 12);
  auto w = [&](int shade) { return uint8_t(wood.first + shade); };
  // The rung, lit from above, with a peg showing where it goes into each rail.
  const int rungTop = 4;
  const uint8_t rung[4] = {ink, w(4), w(2), ink};
  for (int x = 6; x <= 29; ++x)
    for (int k = 0; k < 4; ++k) ladder.at(x, rungTop + k) = rung[k];
  for (int x = 9; x <= 26; x += 6) ladder.at(x, rungTop + 1) = w(5);  // grain highlights
  // The rails: a rounded pole each, light on the left, dark on the right, outlined.
  const uint8_t rail[6] = {ink, w(4), w(3), w(2), w(1), ink};
  for (int y = 0; y < 12; ++y)
    for (int k = 0; k < 6; ++k) {
      ladder.at(1 + k, y) = rail[k];
      ladder.at(29 + k, y) = rail[k];
    }
  for (int x : {3, 31}) {
    ladder.at(x, 2) = w(5);  // knots in the wood
    ladder.at(x + 1, 9) = w(1);
  }
  for (int x : {5, 29}) {
    ladder.at(x, rungTop + 1) = w(3);  // pegs through the rails
    ladder.at(x, rungTop + 2) = w(2);
  }
  return ladder;
}

}  // namespace images
