// The layouts as data; an entry left out is zero and so ends its list.
#include "game/level_tables.h"

const BubbleEntry kBubbleLayouts[kLayoutCount][kLayoutEntries] = {
    {{200, 50, 3}},
    {{52, 45, 3}, {368, 45, 3}},
    {{52, 45, 1}, {368, 45, 1}, {120, 100, 3}},
    {{52, 45, 2}, {157, 45, 2}, {262, 45, 2}, {368, 45, 2}},
    {{200, 50, 3}},
};

const PlatformEntry kPlatformLayouts[kLayoutCount][kLayoutEntries] = {
    {},
    {{55, 90, 8, 1, true}, {368, 90, 8, 1, true}},
    {{55, 80, 8, 1, false}, {220, 150, 8, 1, false}, {220, 6, 6, 1, true}},
    {{138, 140, 6, 1, false}, {210, 140, 6, 1, true}, {282, 140, 6, 1, false}},
    {},
};

const LadderEntry kLadderLayouts[kLayoutCount][kLayoutEntries] = {
    {}, {}, {{50, 74, 20}}, {}, {},
};
