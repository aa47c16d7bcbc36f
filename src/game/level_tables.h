// The five level layouts: bubbles, platforms and ladders, each list ended by its first empty
// entry.
#pragma once

#include <cstdint>

struct BubbleEntry {
  int32_t x, y, size;  // x 0 ends the list
};
struct PlatformEntry {
  int32_t x, y, widthTiles, heightTiles;  // height 0 ends the list
  bool glass;
};
struct LadderEntry {
  int32_t x, y, segments;  // 0 segments ends the list
};

constexpr int32_t kLayoutCount = 5;
constexpr int32_t kLayoutEntries = 5;

extern const BubbleEntry kBubbleLayouts[kLayoutCount][kLayoutEntries];
extern const PlatformEntry kPlatformLayouts[kLayoutCount][kLayoutEntries];
extern const LadderEntry kLadderLayouts[kLayoutCount][kLayoutEntries];
