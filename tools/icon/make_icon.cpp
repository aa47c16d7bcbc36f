// Draws the program icon (a glossy red bubble pierced by a harpoon, as in the game) and writes it
// as a .ico file
// with 16 x 16, 32 x 32 and 48 x 48 images, 32 bits per pixel with alpha and an AND mask; with a
// PNG folder, the same pictures as PNG files, and the drawing at 192 and 512 pixels for the
// browser program's home-screen icons.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "png_writer.h"
#include "tool_files.h"

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba over(Rgba top, Rgba under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  return {(top.r * top.a + under.r * under.a * (1 - top.a)) / a,
          (top.g * top.a + under.g * under.a * (1 - top.a)) / a,
          (top.b * top.a + under.b * under.a * (1 - top.a)) / a, a};
}

float clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Colour of the icon at a point of the unit square (0..1, y down), supersampled by the caller:
// the game's red bubble, pierced from below by a harpoon with its steel cable and brass head.
Rgba shade(float x, float y) {
  Rgba out{0, 0, 0, 0};
  const float ropeX = 0.42f;
  // Bubble: a glossy red sphere lit from the upper left, dark at its rim.
  const float cx = 0.56f, cy = 0.62f, radius = 0.36f;
  float dx = (x - cx) / radius, dy = (y - cy) / radius, d2 = dx * dx + dy * dy;
  if (d2 < 1) {
    float nz = std::sqrt(1 - d2);
    float light = clamp01(0.12f + 0.88f * (-0.5f * dx - 0.62f * dy + 0.6f * nz));
    float bounce = std::pow(1 - nz, 1.5f) * clamp01(0.6f * dx + 0.8f * dy);
    float k = clamp01(light + 0.4f * bounce) * (0.55f + 0.45f * std::pow(nz, 0.35f));
    Rgba body{0.16f + 0.84f * k, 0.02f + 0.32f * k * k, 0.05f + 0.25f * k * k, 1};
    if (d2 > 0.86f) body = {0.18f, 0.01f, 0.06f, 1};  // the dark rim
    out = over(body, out);
    float hx = (dx + 0.36f) / 0.24f, hy = (dy + 0.42f) / 0.17f;
    out = over({1, 1, 1, clamp01((1 - (hx * hx + hy * hy)) * 3)}, out);
  }
  // The cable runs up through the bubble, in front of it, to the brass head.
  if (std::fabs(x - ropeX) < 0.045f && y > 0.2f) {
    bool dark = std::fabs(x - ropeX) > 0.03f;
    float twist = std::fmod((y + (x - ropeX)) * 16.0f, 1.0f) < 0.5f ? 0.9f : 0.62f;
    out = over(dark ? Rgba{0.1f, 0.08f, 0.14f, 1} : Rgba{twist, twist, twist + 0.06f, 1}, out);
  }
  float tipY = 0.02f, baseY = 0.26f;
  if (y >= tipY && y <= baseY) {
    float half = 0.15f * (y - tipY) / (baseY - tipY);
    float edge = half - std::fabs(x - ropeX);
    if (edge >= 0) {
      Rgba brass = x < ropeX ? Rgba{1.0f, 0.86f, 0.35f, 1} : Rgba{0.85f, 0.52f, 0.1f, 1};
      if (edge < 0.025f || y > baseY - 0.025f) brass = {0.16f, 0.08f, 0.04f, 1};
      out = over(brass, out);
    }
  }
  return out;
}

// The icon at one size: RGBA, rows top to bottom, each pixel the average of 4 x 4 samples.
std::vector<uint8_t> renderRgba(int size) {
  std::vector<uint8_t> out;
  const int samples = 4;
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          Rgba c =
              shade((col + (sx + 0.5f) / samples) / size, (row + (sy + 0.5f) / samples) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      float n = float(samples * samples);
      float inv = a > 0 ? 1 / a : 0;
      out.push_back(uint8_t(std::lround(255 * clamp01(r * inv))));
      out.push_back(uint8_t(std::lround(255 * clamp01(g * inv))));
      out.push_back(uint8_t(std::lround(255 * clamp01(b * inv))));
      out.push_back(uint8_t(std::lround(255 * a / n)));
    }
  }
  return out;
}

// One image of the icon file: BITMAPINFOHEADER (height doubled for the AND mask), BGRA rows
// bottom-up, then the mask.
std::vector<uint8_t> iconImage(const std::vector<uint8_t>& rgba, int size) {
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  put32(40);
  put32(uint32_t(size));
  put32(uint32_t(size * 2));
  put16(1);
  put16(32);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int row = size - 1; row >= 0; --row) {
    for (int col = 0; col < size; ++col) {
      const uint8_t* p = &rgba[size_t(row * size + col) * 4];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  int maskStride = ((size + 31) / 32) * 4;
  for (int row = size - 1; row >= 0; --row) {
    std::vector<uint8_t> line(maskStride, 0);
    for (int col = 0; col < size; ++col)
      if (rgba[size_t(row * size + col) * 4 + 3] < 128) line[col / 8] |= uint8_t(0x80 >> (col % 8));
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_icon output.ico [png-folder]\n");
    return 2;
  }
  const int sizes[] = {16, 32, 48};
  std::vector<std::vector<uint8_t>> images;
  for (int s : sizes) {
    const std::vector<uint8_t> rgba = renderRgba(s);
    images.push_back(iconImage(rgba, s));
    // The same pictures for desktops that take PNG icons (the Linux program's).
    if (argc == 3 && !writePngWithAlpha(std::string(argv[2]) + "/icon_341_" + std::to_string(s) +
                                            ".png",
                                        s, s, rgba))
      return 1;
  }
  // Drawn anew at the sizes a phone's home screen takes, not scaled up from a small one.
  for (int s : {192, 512}) {
    if (argc == 3 &&
        !writePngWithAlpha(std::string(argv[2]) + "/icon_341_" + std::to_string(s) + ".png", s, s,
                           renderRgba(s)))
      return 1;
  }
  std::vector<uint8_t> file = {0, 0, 1, 0, uint8_t(images.size()), 0};
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    uint32_t bytes = uint32_t(images[i].size());
    uint8_t entry[16] = {uint8_t(sizes[i]),
                         uint8_t(sizes[i]),
                         0,
                         0,
                         1,
                         0,
                         32,
                         0,
                         uint8_t(bytes),
                         uint8_t(bytes >> 8),
                         uint8_t(bytes >> 16),
                         uint8_t(bytes >> 24),
                         uint8_t(offset),
                         uint8_t(offset >> 8),
                         uint8_t(offset >> 16),
                         uint8_t(offset >> 24)};
    file.insert(file.end(), entry, entry + 16);
    offset += bytes;
  }
  for (auto& img : images) file.insert(file.end(), img.begin(), img.end());
  return writeBinaryFile(argv[1], file) ? 0 : 1;
}
