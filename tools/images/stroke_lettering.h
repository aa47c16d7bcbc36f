// Large lettering for the backdrops (the game's name, the two audience choices): capitals drawn
// as thick strokes with round ends, as a distance field so that they can be outlined, bevelled
// and given a shadow at any size.
#pragma once

#include <string>
#include <vector>

#include "images/bevel_painter.h"

namespace images {

class StrokeLettering {
 public:
  // text in capitals and spaces; the letters' top-left at (x, y), height pixels high, strokes
  // weight x height thick, spacing x height between letters.
  StrokeLettering(const std::string& text, float x, float y, float height, float weight,
                  float spacing = 0.12f);
  // Signed distance to the lettering (negative inside the strokes).
  float distance(float px, float py) const;
  float width() const { return width_; }
  // The left edge that centres the text on cx.
  static float leftForCentre(const std::string& text, float cx, float height, float weight,
                             float spacing = 0.12f);

 private:
  struct Segment {
    float ax, ay, bx, by;
  };
  std::vector<Segment> segments_;
  float radius_;
  float width_ = 0;
  float left_, top_, right_, bottom_;
};

// Paints text centred on cx, its letters' top at top, in the given style.
void paintLettering(RgbCanvas& canvas, const std::string& text, float cx, float top, float height,
                    float weight, float spacing, const BevelStyle& style);

}  // namespace images
