// The colours of the drawn shell: the grey face of menus, buttons and dialogs with its light and
// dark edges, and the dark blue of a dialog's title bar and of a highlighted menu item.
#pragma once

#include "shell/rgb_canvas.h"

constexpr Rgb kFace = rgb(192, 192, 192);
constexpr Rgb kLight = rgb(255, 255, 255);
constexpr Rgb kShadow = rgb(128, 128, 128);
constexpr Rgb kDark = rgb(0, 0, 0);
constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr Rgb kText = rgb(0, 0, 0);
constexpr Rgb kHighlight = rgb(0, 0, 128);
constexpr Rgb kHighlightText = rgb(255, 255, 255);
