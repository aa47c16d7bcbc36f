// The program's only top-level window: class and window, menu and icon, the 8-bit back buffer
// shown through the scene's palette, the button column, the command the user chose, the mouse,
// and switching between windowed and full-screen display.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "engine/game_window_link.h"
#include "gfx/palette.h"
#include "platform/button_bar.h"

class Image;
class MouseDevice;
class SoundDevice;

class GameWindow : public GameWindowLink {
 public:
  // The back buffer is sized and drawn from, the sound device attached to the window and the
  // mouse fed; all three must outlive the window.
  GameWindow(Image* screen, SoundDevice* sound, MouseDevice* mouse, HINSTANCE instance,
             const char* title);
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // These three complete the set-up and are ignored once the window exists.
  void setMenu(int resourceId);
  void setIcon(int resourceId);
  void setBackBufferSize(int32_t width, int32_t height);
  ButtonBar& buttonBar() { return bar; }

  void create();
  HWND handle() const { return window; }
  void pumpMessages();
  // Full-screen changes, palette and back buffer, and an immediate repaint.
  void present();
  uint16_t takeCommand();
  void postCommand(uint16_t command) override { pendingCommand = command; }
  void setPalette(Palette* palette) override { wantedPalette = palette; }
  void quit();
  bool quitRequested() const { return quitFlag; }
  bool isFullScreenNow() const { return isFullScreen; }
  // How many times the back buffer's DIB section has been made; it should change only with the
  // shown palette.
  int backBufferRebuilds() const { return rebuildCount; }

 private:
  static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void paintPicture();
  void selectWantedPalette();
  void rebuildBackBuffer();
  void leaveFullScreen();
  bool setDisplayMode(DWORD width, DWORD height, DWORD depth);
  bool trySetDisplayMode(DWORD width, DWORD height, DWORD depth, DWORD refresh);

  Image* screen;
  SoundDevice* sound;
  MouseDevice* mouse;
  bool paletteDirty = false;
  bool wantFullScreen = false;
  bool isFullScreen = false;
  bool fullScreenBeforeMinimize = false;
  uint16_t pendingCommand = 0;
  ButtonBar bar;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  int32_t pictureX = 0;
  int32_t pictureY = 0;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } backBufferInfo;
  char title[128];
  bool quitFlag = false;
  HINSTANCE instance;
  HWND window = nullptr;
  HDC dc = nullptr;
  WNDCLASSA windowClass;
  MSG message;
  HBITMAP backBufferBitmap = nullptr;
  int rebuildCount = 0;
  Palette defaultPalette;
  Palette* shownPalette = nullptr;
  Palette* wantedPalette = nullptr;
  HPALETTE savedDcPalette = nullptr;
  bool dcPaletteSaved = false;
  int desktopWidth = 0;
  int desktopHeight = 0;
  DEVMODEA currentMode;
  std::vector<DEVMODEA> displayModes;
};
