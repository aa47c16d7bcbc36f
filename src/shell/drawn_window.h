// The game window of the drawn front ends (the Linux and the browser programs): the picture of the
// game shown through the current palette, with the shell drawn in the same window around it. The
// front end feeds it input in canvas coordinates and shows the composed canvas, scaled.
#pragma once

#include <cstdint>

#include "engine/game_window_link.h"
#include "gfx/palette.h"
#include "platform/button_bar.h"
#include "shell/rgb_canvas.h"

class Image;
class MouseDevice;

class DrawnWindow : public GameWindowLink {
 public:
  // The menu strip above the picture and the button column: the same 552 x 319 as the Windows
  // program's client area, with the strip where its menu bar is.
  static constexpr int32_t kMenuStripHeight = 16;
  static constexpr int32_t kPictureWidth = 420;
  static constexpr int32_t kPictureHeight = 319;
  static constexpr int32_t kCanvasWidth = 552;
  static constexpr int32_t kCanvasHeight = kPictureHeight + kMenuStripHeight;

  // The screen is drawn from and the mouse fed; both must outlive the window.
  DrawnWindow(Image* screen, MouseDevice* mouse);
  ~DrawnWindow() override;
  DrawnWindow(const DrawnWindow&) = delete;
  DrawnWindow& operator=(const DrawnWindow&) = delete;

  ButtonBar& buttonBar() { return bar; }
  // The handle the seams know this window by (menus, push buttons, message boxes).
  void* handle() { return this; }

  void setPalette(Palette* palette) override { wantedPalette = palette; }
  void postCommand(uint16_t command) override { pendingCommand = command; }
  uint16_t takeCommand();
  void quit() { quitFlag = true; }
  bool quitRequested() const { return quitFlag; }
  // The maximise command of the drawn window: full screen on the desktop's own mode.
  void toggleFullScreen() { wantFullScreen = !wantFullScreen; }
  bool fullScreenWanted() const { return wantFullScreen; }
  void leaveFullScreen() { wantFullScreen = false; }

  // The whole window as it should look now.
  const RgbCanvas& compose();

  // Pointer input in canvas coordinates: the game's mouse hears it over the picture.
  void pointerMoved(int32_t x, int32_t y);
  void pointerButton(int32_t button, bool down, int32_t x, int32_t y);

 private:
  void drawPicture();
  void drawButtons();

  Image* screen;
  MouseDevice* mouse;
  ButtonBar bar;
  RgbCanvas canvas;
  Palette defaultPalette;
  Palette* wantedPalette = nullptr;
  uint16_t pendingCommand = 0;
  bool quitFlag = false;
  bool wantFullScreen = false;
};
