// Props that more than one backdrop shows: the game pad and the briefcase that stand for the
// two audiences.
#include "images/props.h"

#include <cmath>

#include "images/bevel_painter.h"
#include "images/shape_painter.h"

namespace images {
namespace {

// Paints each prop as a stack of bevelled parts, later parts covering earlier ones. Every part
// hands paintBevelled a distance function, a box around it and a style; fmin joins shapes into one
// outline, as here for the pad's body and grips. All positions derive from cx and cy, so a prop
// moves as a whole.
float gamePad(float x, float y, float cx, float cy) {
  float body = sdf::box(x, y, cx, cy, 19, 8, 7);
  float grips =
      std::fmin(sdf::circle(x, y, cx - 13, cy + 5, 7.5f), sdf::circle(x, y, cx + 13, cy + 5, 7.5f));
  return std::fmin(body, grips);
}

}  // namespace

void paintGamePad(RgbCanvas& canvas, float cx, float cy) {
  // Pale grey with a dark cross and four coloured buttons.
  paintBevelled(
      canvas, [&](float x, float y) { return gamePad(x, y, cx, cy); },
      {cx - 22, cy - 10, cx + 22, cy + 13},
      filled(hex(0xf2f4fa), hex(0xa2aabf)).rim(3, hex(0x4a5068)).edge(1.5f).shadow(2, 2));
  const BevelStyle key = filled(hex(0x3a4258), hex(0x1a1e2c)).rim(1.2f, {}).flat();
  paintBevelled(
      canvas,
      [&](float x, float y) {
        // A wide bar and a tall bar with the same centre join into the cross.
        return std::fmin(sdf::box(x, y, cx - 11, cy, 5.5f, 1.8f, 0.6f),
                         sdf::box(x, y, cx - 11, cy, 1.8f, 5.5f, 0.6f));
      },
      {cx - 18, cy - 7, cx - 4, cy + 7}, key);
  // Each row is x offset, y offset and colour. A float holds 24-bit integers exactly, so the
  // colour survives the cast back.
  const float buttons[4][3] = {
      {9, -3.5f, 0xe8302a}, {14, 0, 0x2a68e8}, {4, 0, 0xf8c81c}, {9, 3.5f, 0x2cb84a}};
  for (const auto& b : buttons) {
    Colour c = hex(uint32_t(b[2]));
    float bx = cx + b[0], by = cy + b[1];
    paintBevelled(
        canvas, [&](float x, float y) { return sdf::circle(x, y, bx, by, 2.3f); },
        {bx - 4, by - 4, bx + 4, by + 4},
        filled(c + Colour{0.2f, 0.2f, 0.2f}, c * 0.7f).rim(1.2f, {}).flat().edge(0.8f));
  }
}

void paintBriefcase(RgbCanvas& canvas, float cx, float cy) {
  // Brown leather, a handle, a strap and gold clasps.
  paintBevelled(
      canvas,
      [&](float x, float y) {
        // The absolute distance less 1.6 turns the solid box into a ring 3.2 thick along its
        // outline.
        float handle = std::fabs(sdf::box(x, y, cx, cy - 12, 7, 4.5f, 3.5f)) - 1.6f;
        // Cuts off the ring's lower part, leaving an arch. The case starts at cy - 10, so the two
        // overlap by a pixel and no gap shows.
        if (y > cy - 9) handle = 1e3f;
        return std::fmin(handle, sdf::box(x, y, cx, cy, 18, 10, 3));
      },
      {cx - 20, cy - 19, cx + 20, cy + 11},
      filled(hex(0xb8743a), hex(0x6a3a16)).rim(3, hex(0x301404)).edge(1.5f).shadow(2, 2));
  paintBevelled(
      canvas, [&](float x, float y) { return sdf::box(x, y, cx, cy - 1, 17, 1.2f, 0.5f); },
      {cx - 18, cy - 3, cx + 18, cy + 1},
      filled(hex(0x7a4418), hex(0x5a3010)).rim(1, hex(0x301404)).flat());
  for (float side : {-1.f, 1.f}) {
    float x0 = cx + side * 10;
    paintBevelled(
        canvas, [&](float x, float y) { return sdf::box(x, y, x0, cy - 1, 2.2f, 2.6f, 0.6f); },
        {x0 - 4, cy - 5, x0 + 4, cy + 3},
        filled(hex(0xfff0a0), hex(0xc88a18)).rim(1, hex(0x301404)).flat().edge(0.8f));
  }
}

}  // namespace images
