// Presenting one frame of the Linux program at scale 2: the game's 8-bit picture converted through
// its palette into the window's canvas and the canvas scaled into the window's surface, next to
// SDL2 doing both itself (the 8-bit surface blitted onto a 32-bit one, then a scaled blit).
#ifdef PLIMO_HAVE_SDL2
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/services.h"
#include "headless_session.h"
#include "shell/canvas_placement.h"
#include "shell/drawn_window.h"
#include "sys/null/null_resources.h"

namespace {

constexpr int kScale = 2;
constexpr int kWindowWidth = DrawnWindow::kCanvasWidth * kScale;
constexpr int kWindowHeight = DrawnWindow::kCanvasHeight * kScale;

// The window's own surface at scale 2, as the program draws into it without a graphics card.
SDL_Surface* windowSurface() {
  return SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32,
                                        SDL_PIXELFORMAT_RGB888);
}

// The game in play, its picture drawn once, with its palette.
struct PlayPicture {
  HeadlessSession session{HeadlessSession::Options{}};
  const Palette* palette = nullptr;
  PlayPicture() {
    for (int frame = 0; frame < 60; ++frame) {
      session.keys().set(Key::Space, frame < 2);
      session.step();
    }
    palette = session.shownPalette();
  }
};

void presentDrawn(benchmark::State& state) {
  sys::setResourceDir(PLIMO_ASSET_DIR);
  PlayPicture play;
  if (!play.palette) {
    state.SkipWithError("no picture");
    return;
  }
  DrawnWindow window(&services().screen, &services().mouse);
  window.loadShell(128);
  window.setPalette(const_cast<Palette*>(play.palette));
  SDL_Surface* target = windowSurface();
  const CanvasPlacement placement = placeCanvas(
      DrawnWindow::kCanvasWidth, DrawnWindow::kCanvasHeight, kWindowWidth, kWindowHeight);
  for (auto _ : state) {
    const RgbCanvas& canvas = window.compose();
    drawScaled(canvas, placement, static_cast<uint8_t*>(target->pixels), target->pitch, target->w,
               target->h);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(target);
}
BENCHMARK(presentDrawn)->Name("present/ours")->Unit(benchmark::kMicrosecond);

void presentSdl(benchmark::State& state) {
  sys::setResourceDir(PLIMO_ASSET_DIR);
  PlayPicture play;
  if (!play.palette) {
    state.SkipWithError("no picture");
    return;
  }
  Image& screen = services().screen;
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(screen.pixels.data, screen.width(), screen.height(), 8,
                                         screen.pixels.stride, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colours[256];
  for (int i = 0; i < 256; ++i) {
    const sys::PaletteColour& c = play.palette->colours()[i];
    colours[i] = {c.red, c.green, c.blue, 255};
  }
  SDL_SetPaletteColors(picture->format->palette, colours, 0, 256);
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(
      0, DrawnWindow::kCanvasWidth, DrawnWindow::kCanvasHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* target = windowSurface();
  SDL_Rect place = {0, DrawnWindow::kMenuStripHeight, 0, 0};
  for (auto _ : state) {
    SDL_BlitSurface(picture, nullptr, canvas, &place);
    SDL_BlitScaled(canvas, nullptr, target, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(target);
  SDL_FreeSurface(canvas);
  SDL_FreeSurface(picture);
}
BENCHMARK(presentSdl)->Name("present/sdl2")->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
