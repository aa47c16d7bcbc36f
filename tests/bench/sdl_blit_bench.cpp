// The reference the blitter is measured against: SDL2's RLE-accelerated colour-key blit between
// 8-bit surfaces, over the very same pixels and positions as blit_bench.cpp.
#ifdef PLIMO_HAVE_SDL2
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench_pictures.h"

namespace {

// Screens and sources all take this one palette, so SDL can copy colour indices as they are; with
// differing palettes it would have to translate each index during the blit. It is built on first
// use and kept until the program ends.
SDL_Palette* sharedPalette() {
  static SDL_Palette* palette = [] {
    SDL_Palette* made = SDL_AllocPalette(256);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 3), 255};
    SDL_SetPaletteColors(made, colours, 0, 256);
    return made;
  }();
  return palette;
}

// An INDEX8 surface over the image's own pixels, keyed on 253 and RLE-encoded; one per image.
SDL_Surface* surfaceOf(const Image& image) {
  // The cache is keyed by address and the surface borrows the image's pixels instead of copying
  // them, so an image must stay alive and in place once it has been passed in.
  static std::map<const Image*, SDL_Surface*> made;
  auto it = made.find(&image);
  if (it != made.end()) return it->second;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data, image.width(), image.height(), 8,
                                         image.pixels.stride, SDL_PIXELFORMAT_INDEX8);
  SDL_SetSurfacePalette(surface, sharedPalette());
  SDL_SetColorKey(surface, SDL_TRUE, kTransparentIndex);
  SDL_SetSurfaceRLE(surface, 1);
  made[&image] = surface;
  return surface;
}

SDL_Surface* makeScreen() {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, bench::kScreenWidth, bench::kScreenHeight,
                                                       8, SDL_PIXELFORMAT_INDEX8);
  SDL_SetSurfacePalette(screen, sharedPalette());
  return screen;
}

void blitAt(SDL_Surface* source, SDL_Surface* screen, int32_t x, int32_t y) {
  // SDL ignores the width and height here and writes the clipped position back, so x = -5 would
  // come back as 0. A fresh rectangle for each call keeps that from shifting the next blit.
  SDL_Rect place = {x, y, 0, 0};
  SDL_BlitSurface(source, nullptr, screen, &place);
}

void sdlSprite(benchmark::State& state, const bench::Subject& subject) {
  SDL_Surface* screen = makeScreen();
  SDL_Surface* source = surfaceOf(*subject.image());
  blitAt(source, screen, subject.x, subject.y);  // the first blit encodes the runs
  for (auto _ : state) {
    blitAt(source, screen, subject.x, subject.y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * subject.image()->pixels.byteCount);
  // The source stays in the cache of surfaceOf for later benchmarks, so just the screen is freed.
  SDL_FreeSurface(screen);
}

void sdlFrame(benchmark::State& state) {
  const std::vector<bench::Draw>& frame = bench::typicalFrame();
  SDL_Surface* screen = makeScreen();
  // Surfaces are looked up before timing, which keeps the map search out of the measured loop.
  std::vector<std::pair<SDL_Surface*, SDL_Rect>> draws;
  for (const bench::Draw& draw : frame)
    draws.push_back({surfaceOf(*draw.image), SDL_Rect{draw.x, draw.y, 0, 0}});
  // One untimed pass encodes the runs; SDL prepares a source for its destination, so a new screen
  // needs this even when the surfaces are cached.
  for (auto& draw : draws) blitAt(draw.first, screen, draw.second.x, draw.second.y);
  for (auto _ : state) {
    for (auto& draw : draws) blitAt(draw.first, screen, draw.second.x, draw.second.y);
    benchmark::ClobberMemory();
  }
  state.SetLabel(bench::pictures().origin);
  SDL_FreeSurface(screen);
}

const bool registered = [] {
  // The lambda holds a reference to the subject and runs after this loop has ended, so the list
  // must outlive the benchmark run.
  for (const bench::Subject& subject : bench::subjects())
    benchmark::RegisterBenchmark(
        (std::string("sdl2/") + subject.name).c_str(),
        [&subject](benchmark::State& state) { sdlSprite(state, subject); });
  benchmark::RegisterBenchmark("frame/sdl2", sdlFrame);
  return true;
}();

}  // namespace

#endif
