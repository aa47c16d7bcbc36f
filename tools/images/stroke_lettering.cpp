// The stroke alphabet: each capital a few polylines in a box one unit high, x to the right and y
// downwards; curves are polylines fine enough for letters up to about a hundred pixels.
#include "images/stroke_lettering.h"

#include <cmath>
#include <map>
#include <vector>

#include "images/shape_painter.h"

namespace images {
namespace {

// Lays out text as line segments and answers how far a point is from the nearest one. The
// constructor scales each letter's polylines from the alphabet into segments_, moving the pen by
// advance, and distance takes the minimum over them. paintLettering first measures the text to
// centre it, then passes that distance to paintBevelled.
struct Letter {
  float width;
  std::vector<std::vector<float>> lines;
};

// Angles are in degrees and, as y runs downwards, -90 is the top, 0 the right and 90 the bottom.
// The result has steps + 1 points, both ends included.
std::vector<float> arc(float cx, float cy, float rx, float ry, float from, float to, int steps) {
  std::vector<float> out;
  for (int i = 0; i <= steps; ++i) {
    float a = (from + (to - from) * float(i) / float(steps)) * 3.14159265f / 180.f;
    out.push_back(cx + rx * std::cos(a));
    out.push_back(cy + ry * std::sin(a));
  }
  return out;
}

// The last point of a and the first of b become neighbours in one polyline, so a straight stroke
// links them if they differ.
std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::map<char, Letter>& alphabet() {
  static const std::map<char, Letter> letters = {
      {'A', {0.66f, {{0, 1, 0.33f, 0, 0.66f, 1}, {0.13f, 0.66f, 0.53f, 0.66f}}}},
      {'B',
       {0.6f,
        {join({0.3f, 0.5f, 0, 0.5f, 0, 0, 0.28f, 0}, arc(0.28f, 0.25f, 0.27f, 0.25f, -90, 90, 10)),
         join({0, 0.5f, 0, 1, 0.3f, 1}, arc(0.3f, 0.75f, 0.3f, 0.25f, 90, -90, 10))}}},
      {'D',
       {0.62f, {join({0.2f, 0, 0, 0, 0, 1, 0.2f, 1}, arc(0.2f, 0.5f, 0.42f, 0.5f, 90, -90, 16))}}},
      {'E', {0.54f, {{0.54f, 0, 0, 0, 0, 1, 0.54f, 1}, {0, 0.5f, 0.42f, 0.5f}}}},
      {'G',
       {0.64f, {join(arc(0.34f, 0.5f, 0.34f, 0.5f, -40, -320, 24), {0.68f, 0.55f, 0.38f, 0.55f})}}},
      {'I', {0.0f, {{0, 0, 0, 1}}}},
      {'L', {0.52f, {{0, 0, 0, 1, 0.52f, 1}}}},
      {'M', {0.74f, {{0, 1, 0, 0, 0.37f, 0.6f, 0.74f, 0, 0.74f, 1}}}},
      {'N', {0.6f, {{0, 1, 0, 0, 0.6f, 1, 0.6f, 0}}}},
      {'O', {0.7f, {arc(0.35f, 0.5f, 0.35f, 0.5f, 0, 360, 28)}}},
      {'P',
       {0.58f,
        {join({0, 1, 0, 0, 0.3f, 0},
              join(arc(0.3f, 0.26f, 0.28f, 0.26f, -90, 90, 10), {0, 0.52f}))}}},
      {'R',
       {0.6f,
        {join({0, 1, 0, 0, 0.3f, 0}, join(arc(0.3f, 0.26f, 0.28f, 0.26f, -90, 90, 10), {0, 0.52f})),
         {0.3f, 0.52f, 0.6f, 1}}}},
      {'S',
       {0.56f,
        {join(arc(0.28f, 0.25f, 0.28f, 0.25f, -20, -270, 14),
              arc(0.28f, 0.75f, 0.28f, 0.25f, -90, 160, 14))}}},
      {'T', {0.62f, {{0, 0, 0.62f, 0}, {0.31f, 0, 0.31f, 1}}}},
      {'U', {0.6f, {join({0, 0}, join(arc(0.3f, 0.7f, 0.3f, 0.3f, 180, 0, 14), {0.6f, 0}))}}},
      {'V', {0.66f, {{0, 0, 0.33f, 1, 0.66f, 0}}}},
  };
  return letters;
}

// A space takes 0.4 of the height without stroke thickness or spacing. A character with no entry
// in the alphabet draws nothing but still takes half the height plus both.
float advance(char c, float height, float spacing, float radius) {
  if (c == ' ') return 0.4f * height;
  auto found = alphabet().find(c);
  float w = found == alphabet().end() ? 0.5f : found->second.width;
  return w * height + 2 * radius + spacing * height;
}

}  // namespace

StrokeLettering::StrokeLettering(const std::string& text, float x, float y, float height,
                                 float weight, float spacing)
    : radius_(weight * height / 2) {
  // Strokes keep their full thickness inside the box: the centre lines are inset by the radius.
  const float inner = height - 2 * radius_;
  float pen = x;
  for (char c : text) {
    auto found = alphabet().find(c);
    // Consecutive points share an end: i moves on by one point while each segment takes two, and a
    // polyline needs at least two points to draw anything.
    if (found != alphabet().end())
      for (const auto& line : found->second.lines)
        for (size_t i = 0; i + 3 < line.size(); i += 2)
          segments_.push_back({pen + radius_ + line[i] * inner, y + radius_ + line[i + 1] * inner,
                               pen + radius_ + line[i + 2] * inner,
                               y + radius_ + line[i + 3] * inner});
    // advance multiplies spacing by the height it is given, here inner, so the ratio restores a
    // gap of spacing x the full height.
    pen += advance(c, inner, spacing * height / inner, radius_);
  }
  // Takes off the gap after the last letter. For "I" at height 56, weight 0.2 and spacing 0.14,
  // the pen moves 11.2 + 7.84 and the width is 11.2, the stroke's thickness.
  width_ = pen - x - spacing * height;
  left_ = x - radius_;
  top_ = y - radius_;
  right_ = x + width_ + radius_;
  bottom_ = y + height + radius_;
}

// Lays the text out once at the origin just to measure it. The weight and spacing must match those
// of the real lettering, or the text ends up off centre.
float StrokeLettering::leftForCentre(const std::string& text, float cx, float height, float weight,
                                     float spacing) {
  StrokeLettering probe(text, 0, 0, height, weight, spacing);
  return cx - probe.width() / 2;
}

float StrokeLettering::distance(float px, float py) const {
  // Far from the box the exact distance does not matter, only that it is large.
  if (px < left_ - 40 || px > right_ + 40 || py < top_ - 40 || py > bottom_ + 40) return 50;
  // Text without any strokes keeps this huge value, so near its box every point counts as far
  // outside.
  float best = 1e30f;
  for (const Segment& s : segments_)
    best = std::fmin(best, sdf::segment(px, py, s.ax, s.ay, s.bx, s.by, radius_));
  return best;
}

void paintLettering(RgbCanvas& canvas, const std::string& text, float cx, float top, float height,
                    float weight, float spacing, const BevelStyle& style) {
  StrokeLettering letters(text, StrokeLettering::leftForCentre(text, cx, height, weight, spacing),
                          top, height, weight, spacing);
  // Leaves a margin of one letter height on either side of the text; above and below, the margin
  // is one stroke thickness.
  const float half = letters.width() / 2 + height;
  paintBevelled(
      canvas, [&](float x, float y) { return letters.distance(x, y); },
      {cx - half, top - height * weight, cx + half, top + height * (1 + weight)}, style);
}

}  // namespace images
