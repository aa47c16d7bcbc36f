// The SDL window of the Linux program.
#include "front/linux/sdl_display.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "front/linux/sdl_keys.h"
#include "shell/canvas_placement.h"
#include "shell/shell_trace.h"
#include "sys/drawn/event_keys.h"
#include "sys/key_state.h"

namespace {

// Whether the renderer's OpenGL is Mesa's emulation on the processor (no graphics card, as under
// Xvfb). Only the GL itself names it; SDL's name of the renderer says "opengl" either way.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kRendererName = 0x1F01;  // GL_RENDERER
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kRendererName)) : nullptr;
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                  std::strstr(name, "Software"));
}

// The largest whole factor up to 2 that leaves the window inside the usable desktop; 1 at least.
int32_t chooseScale() {
  SDL_Rect usable;
  int32_t scale = 2;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (DrawnWindow::kCanvasWidth * scale > usable.w ||
                         DrawnWindow::kCanvasHeight * scale > usable.h))
      --scale;
  }
  return scale;
}

}  // namespace

SdlDisplay::SdlDisplay(DrawnWindow& windowIn)
    : window(windowIn), keys(windowIn, sys::reportKey), pads(windowIn) {}

SdlDisplay::~SdlDisplay() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (sdlWindow) SDL_DestroyWindow(sdlWindow);
  // The video subsystem itself stays up until the process ends, which is right after: closing it
  // unloads the X libraries SDL opened, and the leak checker of the test build could then no
  // longer tell what they keep for the process from our own allocations.
}

bool SdlDisplay::open(const char* title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "plimo: no display: %s\n", SDL_GetError());
    return false;
  }
  scale_ = chooseScale();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  sdlWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               DrawnWindow::kCanvasWidth * scale_,
                               DrawnWindow::kCanvasHeight * scale_, SDL_WINDOW_RESIZABLE);
  if (!sdlWindow) {
    std::fprintf(stderr, "plimo: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  // Without a graphics card OpenGL is emulated on the processor, at several times the cost of
  // scaling the canvas ourselves into the window's own surface (and loading the emulation takes
  // half a second): then the canvas goes to the surface. A machine without a render device has
  // no card; one with a device may still only emulate, which the GL itself tells.
  if (access("/dev/dri", F_OK) == 0) {
    renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
    if (renderer && drawsOnTheProcessor(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  // SDL would otherwise make the window's surface through OpenGL too.
  if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (renderer) {
    // The canvas keeps its aspect in any window size and in full screen, centred, in whole
    // factors; SDL also turns pointer positions into canvas positions.
    SDL_RenderSetLogicalSize(renderer, DrawnWindow::kCanvasWidth, DrawnWindow::kCanvasHeight);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                DrawnWindow::kCanvasWidth, DrawnWindow::kCanvasHeight);
    if (!texture) {
      std::fprintf(stderr, "plimo: cannot make the picture texture: %s\n", SDL_GetError());
      return false;
    }
  } else if (!SDL_GetWindowSurface(sdlWindow)) {
    std::fprintf(stderr, "plimo: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_StartTextInput();
  testPad.open();
  pads.open();
  return true;
}

void SdlDisplay::pumpEvents() {
  testPad.apply();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        pads.handle(event);
        break;
      case SDL_QUIT:
        window.leaveFullScreen();
        window.quit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode sym = event.key.keysym.sym;
        keys.key(event.type == SDL_KEYDOWN, virtualKeyOf(sym), shellKeyOf(event.key.keysym),
                 sym == SDLK_LALT || sym == SDLK_RALT);
        break;
      }
      case SDL_TEXTINPUT:
        window.typed(latin1Of(event.text.text));
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        if (renderer) {
          float lx = 0, ly = 0;
          SDL_RenderWindowToLogical(renderer, x, y, &lx, &ly);
          x = int(lx);
          y = int(ly);
        } else {
          x = placement.canvasX(x);
          y = placement.canvasY(y);
        }
        window.wheel(-event.wheel.y * 3, x, y);
        break;
      }
      case SDL_MOUSEMOTION:
        window.pointerMoved(canvasX(event.motion.x), canvasY(event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int32_t button = event.button.button == SDL_BUTTON_LEFT    ? 1
                               : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                         : 0;
        if (button)
          window.pointerButton(button, event.type == SDL_MOUSEBUTTONDOWN, canvasX(event.button.x),
                               canvasY(event.button.y));
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sys::reportWindowInFront(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          sys::reportWindowInFront(false);
          sys::releaseAllKeys();
        }
        break;
      default:
        break;
    }
  }
  pads.poll();
}

void SdlDisplay::followFullScreenWish() {
  if (window.fullScreenWanted() == fullScreen) return;
  fullScreen = window.fullScreenWanted();
  // The desktop's own mode: the canvas is scaled and centred in it, no mode is switched.
  SDL_SetWindowFullscreen(sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  shellTrace(std::string("{\"event\":\"fullscreen\",\"on\":") + (fullScreen ? "true" : "false") +
             "}");
}

void SdlDisplay::present() {
  if (!sdlWindow) return;
  followFullScreenWish();
  const RgbCanvas& canvas = window.compose();
  if (renderer) {
    SDL_UpdateTexture(texture, nullptr, canvas.pixels(), int(canvas.width() * sizeof(Rgb)));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  } else {
    presentOnSurface(canvas);
  }
  if (!presentedOnce) {
    presentedOnce = true;
    shellTrace("{\"event\":\"first-present\"}");
  }
}

void SdlDisplay::presentOnSurface(const RgbCanvas& canvas) {
  // The surface is made anew when the window changes size.
  SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
  if (!surface) return;
  const bool xrgb = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                    surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
  if (!xrgb) {
    // Another pixel layout: let SDL convert while it scales.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgb*>(canvas.pixels()), canvas.width(), canvas.height(), 32,
        canvas.width() * int(sizeof(Rgb)), SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect where = {placement.left, placement.top, canvas.width() * placement.scale,
                      canvas.height() * placement.scale};
    if (source) SDL_BlitScaled(source, nullptr, surface, &where);
    SDL_FreeSurface(source);
  } else {
    if (surface->w != surfaceWidth || surface->h != surfaceHeight) {
      surfaceWidth = surface->w;
      surfaceHeight = surface->h;
      placement = placeCanvas(canvas.width(), canvas.height(), surfaceWidth, surfaceHeight);
      SDL_FillRect(surface, nullptr, 0);  // the margins, once
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    drawScaled(canvas, placement, static_cast<uint8_t*>(surface->pixels), surface->pitch,
               surface->w, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
  SDL_UpdateWindowSurface(sdlWindow);
}
