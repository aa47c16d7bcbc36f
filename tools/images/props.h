// Props that more than one backdrop shows: the game pad and the briefcase that stand for the
// two audiences, centred on (cx, cy), about 45 x 25 pixels.
#pragma once

#include "images/rgb_canvas.h"

namespace images {

void paintGamePad(RgbCanvas& canvas, float cx, float cy);
void paintBriefcase(RgbCanvas& canvas, float cx, float cy);

}  // namespace images
