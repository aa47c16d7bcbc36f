// The Linux program's window: an SDL window showing the drawn window's canvas scaled by a whole
// factor with crisp pixels, and the events that reach the game and the shell.
#pragma once

#include <cstdint>

#include "front/linux/sdl_pads.h"
#include "front/linux/test_pad.h"
#include "shell/canvas_placement.h"
#include "shell/drawn_window.h"
#include "shell/key_routing.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class SdlDisplay : public DrawnFront {
 public:
  explicit SdlDisplay(DrawnWindow& window);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // Opens the window; false (with the reason on standard error) when there is no display.
  bool open(const char* title);
  // Hands every waiting event to the drawn window and the key state, then the pads' state.
  void pumpEvents() override;
  // Follows the full-screen wish, then shows the composed canvas.
  void present() override;
  // The whole factor the window was opened with.
  int32_t scale() const { return scale_; }

 private:
  void followFullScreenWish();
  // Without a renderer: the canvas scaled into the window's own surface.
  void presentOnSurface(const RgbCanvas& canvas);
  // Pointer positions as canvas positions (SDL converts them itself when a renderer scales).
  int32_t canvasX(int32_t x) const { return renderer ? x : placement.canvasX(x); }
  int32_t canvasY(int32_t y) const { return renderer ? y : placement.canvasY(y); }

  DrawnWindow& window;
  KeyRouting keys;
  SdlPads pads;
  TestPad testPad;
  SDL_Window* sdlWindow = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int32_t scale_ = 2;
  bool fullScreen = false;
  bool presentedOnce = false;
  CanvasPlacement placement;
  int32_t surfaceWidth = 0, surfaceHeight = 0;
};
