// Median cut and k-means over a histogram of 6-bit colours, then nearest-colour mapping with a
// cache keyed by the 6-bit colour.
#include "images/colour_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

namespace images {
namespace {

// Fits painted pictures to a 256-entry palette in two steps. fillFreeEntries gathers all pictures
// into one weighted histogram, seeds the free entries with medianCut, refines the seeds against
// the colours already defined and writes them to the palette. quantise then maps one picture to
// indices, so the palette has to be filled first if the new colours are to take part. Both steps
// share one weighted distance and one 18-bit key, six bits per channel with red on top.
struct Bin {
  float r, g, b;  // 0..255
  float weight;
};

// A squared distance with green weighted most; no root is taken because results are only compared
// with each other.
float distance(float r0, float g0, float b0, float r1, float g1, float b1) {
  float dr = r0 - r1, dg = g0 - g1, db = b0 - b1;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

std::vector<Bin> histogram(const std::vector<const RgbCanvas*>& pictures) {
  std::map<uint32_t, Bin> bins;
  for (const RgbCanvas* picture : pictures)
    for (const Colour& c : picture->pixels) {
      // Clamping keeps each rounded channel within 0 to 63; a larger value would spill into the
      // neighbouring channel's bits of the key.
      Colour k = clamp(c);
      uint32_t key = uint32_t(k.r * 63.f + .5f) << 12 | uint32_t(k.g * 63.f + .5f) << 6 |
                     uint32_t(k.b * 63.f + .5f);
      Bin& bin = bins[key];
      // Sums the unrounded colour, so a bin ends up at the mean of its pixels and not at the grid
      // point of its key. A new map entry starts at zero.
      bin.r += k.r * 255.f;
      bin.g += k.g * 255.f;
      bin.b += k.b * 255.f;
      bin.weight += 1;
    }
  std::vector<Bin> out;
  out.reserve(bins.size());
  for (auto& entry : bins) {
    Bin b = entry.second;
    out.push_back({b.r / b.weight, b.g / b.weight, b.b / b.weight, b.weight});
  }
  return out;
}

// Splits the bins into count boxes, always the box with the largest weighted spread, at the
// weighted median of its widest channel. Returns the box means.
std::vector<Bin> medianCut(std::vector<Bin> bins, size_t count) {
  struct Box {
    size_t begin, end;
    float score;
    int channel;
  };
  auto channelOf = [](const Bin& b, int c) { return c == 0 ? b.r : (c == 1 ? b.g : b.b); };
  auto measure = [&](Box& box) {
    float lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0}, weight = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], channelOf(bins[i], c));
        hi[c] = std::max(hi[c], channelOf(bins[i], c));
      }
      weight += bins[i].weight;
    }
    // Close to the square roots of the weights 3, 4 and 2 in distance, so a channel's width is
    // judged on the same scale.
    const float scale[3] = {1.7f, 2.0f, 1.4f};
    box.channel = 0;
    float widest = -1;
    for (int c = 0; c < 3; ++c)
      if ((hi[c] - lo[c]) * scale[c] > widest) {
        widest = (hi[c] - lo[c]) * scale[c];
        box.channel = c;
      }
    // A box of one bin cannot be split, and -1 ranks it below every box that can.
    box.score = box.end - box.begin > 1 ? widest * std::sqrt(weight) : -1;
  };
  std::vector<Box> boxes = {{0, bins.size(), 0, 0}};
  measure(boxes[0]);
  while (boxes.size() < count) {
    size_t pick = 0;
    for (size_t i = 1; i < boxes.size(); ++i)
      if (boxes[i].score > boxes[pick].score) pick = i;
    Box box = boxes[pick];
    // The best score is negative only when no box can be split, so fewer than count means may come
    // back.
    if (box.score < 0) break;
    int c = box.channel;
    std::sort(bins.begin() + long(box.begin), bins.begin() + long(box.end),
              [&](const Bin& a, const Bin& b) {
                float x = channelOf(a, c), y = channelOf(b, c);
                // The tie-break orders bins that are equal in the split channel by their other
                // channels too.
                return x != y ? x < y : (a.r + 2 * a.g + 3 * a.b) < (b.r + 2 * b.g + 3 * b.b);
              });
    float total = 0, half = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += bins[i].weight;
    size_t split = box.begin + 1;
    // Stopping short of the last bin keeps the right half from being empty. Weights 1, 1, 6 never
    // reach half of 8 within the loop, so the split falls before the 6.
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      half += bins[i].weight;
      split = i + 1;
      if (half * 2 >= total) break;
    }
    Box left{box.begin, split, 0, 0}, right{split, box.end, 0, 0};
    measure(left);
    measure(right);
    boxes[pick] = left;
    boxes.push_back(right);
  }
  std::vector<Bin> means;
  for (const Box& box : boxes) {
    Bin m{0, 0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i) {
      m.r += bins[i].r * bins[i].weight;
      m.g += bins[i].g * bins[i].weight;
      m.b += bins[i].b * bins[i].weight;
      m.weight += bins[i].weight;
    }
    means.push_back({m.r / m.weight, m.g / m.weight, m.b / m.weight, m.weight});
  }
  return means;
}

// The 8 x 8 ordered-dither matrix, built by the usual doubling rule, as thresholds in (-0.5, 0.5).
const std::array<float, 64>& bayer8() {
  static const std::array<float, 64> table = [] {
    int m[8][8] = {{0}};
    for (int size = 1; size < 8; size *= 2)
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          // v is taken before its cell is overwritten, as all four quadrants derive from it. The
          // first pass gives 0, 2 over 3, 1; the last leaves 0 to 63, each once.
          int v = m[y][x] * 4;
          m[y][x] = v;
          m[y][x + size] = v + 2;
          m[y + size][x] = v + 3;
          m[y + size][x + size] = v + 1;
        }
    std::array<float, 64> t{};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) t[size_t(y * 8 + x)] = (float(m[y][x]) + 0.5f) / 64.f - 0.5f;
    return t;
  }();
  return table;
}

}  // namespace

void fillFreeEntries(PaletteTable& palette, const std::vector<const RgbCanvas*>& pictures) {
  std::vector<int> free = palette.freeIndices();
  if (free.empty()) return;
  std::vector<Bin> bins = histogram(pictures);
  std::vector<Bin> chosen = medianCut(bins, free.size());
  std::vector<Bin> fixed;
  for (int i = 0; i < 256; ++i)
    if (palette.defined(i) && i != kClear) {
      Rgb c = palette.colour(i);
      fixed.push_back({float(c.r), float(c.g), float(c.b), 0});
    }
  for (int round = 0; round < 6; ++round) {
    std::vector<Bin> sums(chosen.size(), Bin{0, 0, 0, 0});
    for (const Bin& bin : bins) {
      float best = 1e30f;
      long nearest = -1;  // index into chosen, or -1 for a fixed colour
      // Fixed colours are measured first and a chosen one must be strictly nearer, so bins the
      // palette already serves do not pull on the new entries.
      for (const Bin& f : fixed)
        best = std::min(best, distance(bin.r, bin.g, bin.b, f.r, f.g, f.b));
      for (size_t k = 0; k < chosen.size(); ++k) {
        float d = distance(bin.r, bin.g, bin.b, chosen[k].r, chosen[k].g, chosen[k].b);
        if (d < best) {
          best = d;
          nearest = long(k);
        }
      }
      if (nearest < 0) continue;
      Bin& s = sums[size_t(nearest)];
      s.r += bin.r * bin.weight;
      s.g += bin.g * bin.weight;
      s.b += bin.b * bin.weight;
      s.weight += bin.weight;
    }
    for (size_t k = 0; k < chosen.size(); ++k)
      if (sums[k].weight > 0)
        chosen[k] = {sums[k].r / sums[k].weight, sums[k].g / sums[k].weight,
                     sums[k].b / sums[k].weight, sums[k].weight};
  }
  // Dark to light, so the free block reads as ramps in a palette viewer.
  std::sort(chosen.begin(), chosen.end(), [](const Bin& a, const Bin& b) {
    float la = a.r * 3 + a.g * 6 + a.b, lb = b.r * 3 + b.g * 6 + b.b;
    return la != lb ? la < lb : a.b < b.b;
  });
  for (size_t k = 0; k < free.size(); ++k) {
    // With fewer colours than free entries, the remaining entries repeat the last and lightest
    // one, so none stays undefined.
    const Bin& c = k < chosen.size() ? chosen[k] : chosen.back();
    palette.set(free[k], {uint8_t(c.r + .5f), uint8_t(c.g + .5f), uint8_t(c.b + .5f)});
  }
}

IndexedImage quantise(const RgbCanvas& picture, const PaletteTable& palette, float dither) {
  std::vector<int> usable;
  for (int i = 0; i < 256; ++i)
    if (palette.defined(i) && i != kClear) usable.push_back(i);
  // One slot for each 18-bit key; -1 marks a key not looked up yet, hence a signed type wider than
  // a palette index.
  std::vector<int16_t> cache(size_t(1) << 18, -1);
  IndexedImage out(picture.width, picture.height);
  const auto& matrix = bayer8();
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // The same shift goes to all three channels and repeats every 8 pixels; a dither of 0.1
      // moves them by less than 0.05 either way.
      float t = matrix[size_t((y & 7) * 8 + (x & 7))] * dither;
      Colour c = clamp(picture.at(x, y) + Colour{t, t, t});
      uint32_t key = uint32_t(c.r * 63.f + .5f) << 12 | uint32_t(c.g * 63.f + .5f) << 6 |
                     uint32_t(c.b * 63.f + .5f);
      int16_t& hit = cache[key];
      if (hit < 0) {
        // The search starts from the key's own colour, not the pixel's, so the cached answer does
        // not depend on which pixel came first.
        float r = float(key >> 12) * 255.f / 63.f, g = float((key >> 6) & 63) * 255.f / 63.f,
              b = float(key & 63) * 255.f / 63.f;
        float best = 1e30f;
        for (int i : usable) {
          Rgb p = palette.colour(i);
          float d = distance(r, g, b, p.r, p.g, p.b);
          // On equal distances the lower index wins, because usable is in ascending order.
          if (d < best) {
            best = d;
            hit = int16_t(i);
          }
        }
      }
      out.at(x, y) = uint8_t(hit);
    }
  return out;
}

}  // namespace images
