// Props that more than one backdrop shows: the game pad and the briefcase that stand for the
// two audiences.
#include "images/props.h"

#include <cmath>

#include "images/bevel_painter.h"
#include "images/shape_painter.h"

namespace images {
namespace {

float gamePad(float x, float y, float cx, float cy) {
  float body = sdf::box(x, y, cx, cy, 19, 8, 7);
  float grips =
      std::fmin(sdf::circle(x, y, cx - 13, cy + 5, 7.5f), sdf::circle(x, y, cx + 13, cy + 5, 7.5f));
  return std::fmin(body, grips);
}

}  // namespace

void paintGamePad(RgbCanvas& canvas, float cx, float cy) {
  // Pale grey with a dark cross and four coloured buttons.
  BevelStyle pad;
  pad.top = hex(0xf2f4fa);
  pad.bottom = hex(0xa2aabf);
  pad.dark = hex(0x4a5068);
  pad.bevel = 3;
  pad.outlineWidth = 1.5f;
  pad.shadowX = 2;
  pad.shadowY = 2;
  paintBevelled(
      canvas, [&](float x, float y) { return gamePad(x, y, cx, cy); }, int(cx) - 22, int(cy) - 10,
      int(cx) + 23, int(cy) + 14, pad);
  BevelStyle key;
  key.top = hex(0x3a4258);
  key.bottom = hex(0x1a1e2c);
  key.bevel = 1.2f;
  key.outlineWidth = 0;
  key.shadowAlpha = 0;
  paintBevelled(
      canvas,
      [&](float x, float y) {
        return std::fmin(sdf::box(x, y, cx - 11, cy, 5.5f, 1.8f, 0.6f),
                         sdf::box(x, y, cx - 11, cy, 1.8f, 5.5f, 0.6f));
      },
      int(cx) - 18, int(cy) - 7, int(cx) - 4, int(cy) + 7, key);
  const float buttons[4][3] = {
      {9, -3.5f, 0xe8302a}, {14, 0, 0x2a68e8}, {4, 0, 0xf8c81c}, {9, 3.5f, 0x2cb84a}};
  for (const auto& b : buttons) {
    BevelStyle button = key;
    Colour c = hex(uint32_t(b[2]));
    button.top = c + Colour{0.2f, 0.2f, 0.2f};
    button.bottom = c * 0.7f;
    button.outlineWidth = 0.8f;
    float bx = cx + b[0], by = cy + b[1];
    paintBevelled(
        canvas, [&](float x, float y) { return sdf::circle(x, y, bx, by, 2.3f); }, int(bx) - 4,
        int(by) - 4, int(bx) + 5, int(by) + 5, button);
  }
}

void paintBriefcase(RgbCanvas& canvas, float cx, float cy) {
  // Brown leather, a handle, a strap and gold clasps.
  BevelStyle leather;
  leather.top = hex(0xb8743a);
  leather.bottom = hex(0x6a3a16);
  leather.dark = hex(0x301404);
  leather.bevel = 3;
  leather.outlineWidth = 1.5f;
  leather.shadowX = 2;
  leather.shadowY = 2;
  paintBevelled(
      canvas,
      [&](float x, float y) {
        float handle = std::fabs(sdf::box(x, y, cx, cy - 12, 7, 4.5f, 3.5f)) - 1.6f;
        if (y > cy - 9) handle = 1e3f;
        return std::fmin(handle, sdf::box(x, y, cx, cy, 18, 10, 3));
      },
      int(cx) - 20, int(cy) - 19, int(cx) + 21, int(cy) + 12, leather);
  BevelStyle strap = leather;
  strap.top = hex(0x7a4418);
  strap.bottom = hex(0x5a3010);
  strap.outlineWidth = 0;
  strap.shadowAlpha = 0;
  strap.bevel = 1;
  paintBevelled(
      canvas, [&](float x, float y) { return sdf::box(x, y, cx, cy - 1, 17, 1.2f, 0.5f); },
      int(cx) - 18, int(cy) - 3, int(cx) + 19, int(cy) + 2, strap);
  BevelStyle clasp = strap;
  clasp.top = hex(0xfff0a0);
  clasp.bottom = hex(0xc88a18);
  clasp.outlineWidth = 0.8f;
  for (float side : {-1.f, 1.f})
    paintBevelled(
        canvas,
        [&](float x, float y) { return sdf::box(x, y, cx + side * 10, cy - 1, 2.2f, 2.6f, 0.6f); },
        int(cx + side * 10) - 4, int(cy) - 5, int(cx + side * 10) + 5, int(cy) + 4, clasp);
}

}  // namespace images
