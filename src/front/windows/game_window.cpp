// The game window: creation, the window procedure, presentation and full-screen switching.
#include "front/windows/game_window.h"

#include <cstddef>
#include <cstring>

#include "audio/sound_device.h"
#include "engine/mouse_device.h"
#include "gfx/image.h"
#include "sys/win32/game_window_handle.h"

namespace {
// The size of DEVMODEA the display-mode calls are made with: the structure without the
// panning fields that later versions of Windows appended (148 bytes in both builds).
constexpr WORD kDevModeSize = offsetof(DEVMODEA, dmPanningWidth);
}  // namespace

// Only prepares: it fills the window class, the bitmap header and the list of display modes, and
// makes no window. The class is registered by create(), so setMenu and setIcon can still change it
// until then.
GameWindow::GameWindow(Image* screenIn, SoundDevice* soundIn, MouseDevice* mouseIn,
                       HINSTANCE instanceIn, const char* titleIn)
    : screen(screenIn), sound(soundIn), mouse(mouseIn), instance(instanceIn) {
  // strncpy writes no terminator when the title fills the space, so the last byte is set
  // separately; a longer title is cut.
  std::strncpy(title, titleIn, sizeof title - 1);
  title[sizeof title - 1] = 0;
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);

  std::memset(&windowClass, 0, sizeof windowClass);
  windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 4;
  windowClass.hInstance = instance;
  windowClass.hIcon = nullptr;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = nullptr;
  // The class keeps a pointer into this object's title and no copy, so the title must stay
  // unchanged until create() has registered the class and made the window by that same name.
  windowClass.lpszClassName = title;

  wantedPalette = &defaultPalette;

  // The header describes an uncompressed picture of one byte a pixel with 256 colours. The width,
  // height and colours are filled in by rebuildBackBuffer; a zero image size is allowed for
  // BI_RGB.
  std::memset(&backBufferInfo, 0, sizeof backBufferInfo);
  backBufferInfo.header.biSize = sizeof(BITMAPINFOHEADER);
  backBufferInfo.header.biPlanes = 1;
  backBufferInfo.header.biBitCount = 8;
  backBufferInfo.header.biCompression = BI_RGB;
  backBufferInfo.header.biSizeImage = 0;
  backBufferInfo.header.biClrUsed = 256;
  backBufferInfo.header.biClrImportant = 256;

  // Read before any mode switch, because these metrics follow the current display mode.
  // leaveFullScreen needs the desktop's own size later.
  desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  desktopHeight = GetSystemMetrics(SM_CYSCREEN);
  std::memset(&currentMode, 0, sizeof currentMode);
  std::memset(&message, 0, sizeof message);

  // The modes are numbered from 0 and the first failing call ends the list. dmSize has to be set
  // before each call, as it tells Windows how much of the structure it may fill.
  for (DWORD i = 0;; ++i) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = kDevModeSize;
    if (EnumDisplaySettingsA(nullptr, i, &mode) != 1) break;
    displayModes.push_back(mode);
  }
}

GameWindow::~GameWindow() {
  if (window) {
    // The window still exists after the Quit command; it goes without calling back into us.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    leaveFullScreen();
    // The device context gets back the palette it had before our first one, while the window still
    // exists.
    if (dcPaletteSaved) SelectPalette(dc, savedDcPalette, TRUE);
    DestroyWindow(window);
    sys::setGameWindowHandle(nullptr);
  }
  // The screen image must not keep pointing into the bitmap about to be deleted.
  if (screen->pixels.data && !screen->pixels.ownsData)
    screen->create(screen->width(), screen->height());
  if (backBufferBitmap) DeleteObject(backBufferBitmap);
}

// Has an effect only before create(): the menu is read from the class when the window is made.
// setIcon has the same limit.
void GameWindow::setMenu(int resourceId) {
  if (!window) windowClass.lpszMenuName = MAKEINTRESOURCEA(resourceId);
}

void GameWindow::setIcon(int resourceId) {
  if (!window) windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(resourceId));
}

void GameWindow::setBackBufferSize(int32_t width, int32_t height) {
  if (window) return;
  screen->create(width, height);
  screen->fill(0);
}

// Makes the window once; further calls do nothing. The client area is meant to hold the picture
// and the bar side by side, so the screen's size must be settled before.
void GameWindow::create() {
  if (window) return;
  clientWidth = screen->width() + bar.width();
  clientHeight = screen->height();
  RegisterClassA(&windowClass);
  window = CreateWindowExA(
      0, title, title,
      WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
      CW_USEDEFAULT, CW_USEDEFAULT, clientWidth + 6, clientHeight + 44, nullptr, nullptr, instance,
      nullptr);
  ShowWindow(window, SW_SHOWDEFAULT);
  // From here on messages reach handleMessage. Those sent during creation and the first ShowWindow
  // found no pointer and took the short path in windowProcedure.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  sys::setGameWindowHandle(window);
  bar.createButtons(window);
  // CS_OWNDC gives the window a device context of its own, so it can be kept between frames and
  // holds on to the palette selected into it.
  dc = GetDC(window);
  sound->openDirectSound(window);
}

// Empties the queue without waiting: the peek leaves the message in place, so GetMessage is called
// only when there is one to take.
void GameWindow::pumpMessages() {
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) == 1) {
    GetMessageA(&message, nullptr, 0, 0);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// There is one slot, and 0 means no command. Reading clears it, so a command is handed out once; a
// newer command replaces one not yet taken.
uint16_t GameWindow::takeCommand() {
  uint16_t command = pendingCommand;
  pendingCommand = 0;
  return command;
}

void GameWindow::quit() {
  leaveFullScreen();
  quitFlag = true;
}

// Brings the window in line with the full-screen wish, then the palette, then paints. The order
// matters: a mode switch marks the palette dirty, and selectWantedPalette must deal with that
// before the picture is shown.
void GameWindow::present() {
  if (!window) return;
  if (wantFullScreen && !isFullScreen) {
    SetWindowPos(window, nullptr, -3, -3, desktopWidth + 6, desktopHeight + 6, SWP_SHOWWINDOW);
    if (setDisplayMode(640, 480, 8)) {
      // The metrics now give the new mode's size: at 640 by 480 the window becomes 646 by 486,
      // placed 3 pixels beyond the top left corner.
      SetWindowPos(window, nullptr, -3, -3, GetSystemMetrics(SM_CXSCREEN) + 6,
                   GetSystemMetrics(SM_CYSCREEN) + 6, SWP_SHOWWINDOW);
      isFullScreen = true;
      paletteDirty = true;
    }
  } else if (isFullScreen && !wantFullScreen) {
    leaveFullScreen();
    paletteDirty = true;
    bar.moveAll(0, 0);
  }
  selectWantedPalette();
  if (!quitFlag) {
    // UpdateWindow sends WM_PAINT straight to the window procedure, so paintPicture has run before
    // present() returns.
    InvalidateRgn(window, nullptr, FALSE);
    UpdateWindow(window);
  }
}

void GameWindow::selectWantedPalette() {
  if (paletteDirty) {
    // Forgetting the shown palette makes the comparison below fail, so even an unchanged palette
    // is selected and realized again.
    shownPalette = nullptr;
    paletteDirty = false;
  }
  if (wantedPalette == shownPalette) return;
  shownPalette = wantedPalette;
  HPALETTE previous = SelectPalette(dc, static_cast<HPALETTE>(shownPalette->handle()), FALSE);
  // Only the first call returns the context's original palette; later ones return a palette of
  // ours, which must not overwrite it.
  if (!dcPaletteSaved) {
    savedDcPalette = previous;
    dcPaletteSaved = true;
  }
  RealizePalette(dc);
  rebuildBackBuffer();
}

// Makes a new bitmap for the screen's size and the shown palette, and lets the screen draw
// straight into its bits. It needs shownPalette and dc to be set.
void GameWindow::rebuildBackBuffer() {
  ++rebuildCount;
  const int32_t w = screen->width();
  const int32_t h = screen->height();
  backBufferInfo.header.biWidth = w;
  backBufferInfo.header.biHeight = -(h < 0 ? -h : h);  // rows run from top to bottom
  // The screen lets go of the old bits before they are freed.
  if (backBufferBitmap) {
    screen->create(w, h);
    DeleteObject(backBufferBitmap);
    backBufferBitmap = nullptr;
  }
  const sys::PaletteColour* colours = shownPalette->colours();
  for (int i = 0; i < 256; ++i) {
    backBufferInfo.colours[i].rgbRed = colours[i].red;
    backBufferInfo.colours[i].rgbGreen = colours[i].green;
    backBufferInfo.colours[i].rgbBlue = colours[i].blue;
    backBufferInfo.colours[i].rgbReserved = 0;
  }
  void* bits = nullptr;
  backBufferBitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&backBufferInfo),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
  // If no bitmap could be made, the screen keeps the memory it has.
  if (backBufferBitmap && bits) screen->pixels.attach(static_cast<uint8_t*>(bits), w, h);
}

void GameWindow::paintPicture() {
  if (!screen->pixels.data) return;
  const int32_t w = screen->width();
  const int32_t h = screen->height();
  RECT client;
  GetClientRect(window, &client);
  // Picture and bar are centred together: a client 800 wide with a 640 picture and a 40 bar gives
  // x = 60. The mouse handling subtracts the same offset, so it is kept in pictureX and pictureY.
  int32_t x = (client.right - w - bar.width()) / 2;
  int32_t y = (client.bottom - h) / 2;
  StretchDIBits(dc, x, y, w, h, 0, 0, w, h, screen->pixels.data,
                reinterpret_cast<BITMAPINFO*>(&backBufferInfo), DIB_RGB_COLORS, SRCCOPY);
  if (x != pictureX || y != pictureY) bar.moveAll(x, y);
  pictureX = x;
  pictureY = y;
}

// Both flags are cleared first, since the calls below can send messages back into handleMessage; a
// nested call then returns at once, and the next present() does not switch back.
void GameWindow::leaveFullScreen() {
  if (!isFullScreen) return;
  isFullScreen = false;
  wantFullScreen = false;
  SetWindowPos(window, nullptr, -3, -3, desktopWidth + 6, desktopHeight + 6, SWP_NOZORDER);
  // A null mode brings back the display settings stored in the registry.
  ChangeDisplaySettingsA(nullptr, 0);
  SetWindowPos(window, nullptr, 10, 10, clientWidth + 6, clientHeight + 44, SWP_NOZORDER);
}

// Tries 60 Hz first, then 0 and 1, the two values by which Windows means the hardware's default
// rate.
bool GameWindow::setDisplayMode(DWORD width, DWORD height, DWORD depth) {
  return trySetDisplayMode(width, height, depth, 60) ||
         trySetDisplayMode(width, height, depth, 0) || trySetDisplayMode(width, height, depth, 1);
}

// Takes only listed modes that match in all four values. When a match cannot be set in any way,
// the search goes on to the next.
bool GameWindow::trySetDisplayMode(DWORD width, DWORD height, DWORD depth, DWORD refresh) {
  for (DEVMODEA& mode : displayModes) {
    if (mode.dmBitsPerPel != depth || mode.dmPelsWidth != width || mode.dmPelsHeight != height ||
        mode.dmDisplayFrequency != refresh)
      continue;
    bool success = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
    DEVMODEA adjusted;
    if (!success) {
      std::memset(&adjusted, 0, sizeof adjusted);
      adjusted.dmSize = kDevModeSize;
      // The first listed mode serves as a filled-in base; dmFields then names the members that
      // count in the change.
      EnumDisplaySettingsA(nullptr, 0, &adjusted);
      adjusted.dmBitsPerPel = depth;
      adjusted.dmPelsWidth = width;
      adjusted.dmPelsHeight = height;
      adjusted.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
      success = ChangeDisplaySettingsA(&adjusted, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
      if (!success) {
        // The last attempt sets the size alone, and asks for the depth in a second call once the
        // size was accepted.
        adjusted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        success = ChangeDisplaySettingsA(&adjusted, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
        if (success) {
          adjusted.dmFields = DM_BITSPERPEL;
          ChangeDisplaySettingsA(&adjusted, CDS_FULLSCREEN);
        }
      }
    }
    if (!success) continue;
    currentMode = mode;
    SetWindowPos(window, nullptr, -3, -2, 646, 486, SWP_NOZORDER);
    return true;
  }
  return false;
}

LRESULT CALLBACK GameWindow::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  auto* self = reinterpret_cast<GameWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self) return self->handleMessage(hwnd, message, wParam, lParam);
  // Before the object is stored (creation, the first ShowWindow) only what needs no object.
  switch (message) {
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_QUERYNEWPALETTE:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Even with nothing to draw, the begin and end pair marks the area as painted; otherwise
      // Windows would keep sending WM_PAINT.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTSYSMENU) return 0;
      break;
    case WM_SYSCOMMAND:
      if (wParam == SC_MAXIMIZE || wParam == SC_SIZE) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A case that returns 0 ends the message here; one that breaks also gets the default handling
// below.
LRESULT GameWindow::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      quit();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && GetForegroundWindow() != window) leaveFullScreen();
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      paintPicture();
      EndPaint(hwnd, &paint);
      return 0;
    }
    // The display mode is put back first; the default handling then destroys the window, and
    // WM_DESTROY leads to quit().
    case WM_CLOSE:
      leaveFullScreen();
      break;
    // The minimized window is about to be restored: the wish saved at minimizing returns, and the
    // next present() makes the switch.
    case WM_QUERYOPEN:
      isFullScreen = false;
      wantFullScreen = fullScreenBeforeMinimize;
      break;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTSYSMENU) return 0;
      break;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTSYSMENU || wParam == HTCAPTION) return 0;
      break;
    case WM_COMMAND: {
      // A bar button is known by its control handle in lParam; for 0 the identifier in wParam is
      // used, as for a menu entry.
      uint16_t command = bar.commandFor(reinterpret_cast<sys::WindowHandle>(lParam));
      if (command == 0) command = LOWORD(wParam);
      // Clicking a button can move the keyboard focus to it, so the window takes it back.
      SetFocus(window);
      pendingCommand = command;
      return 0;
    }
    case WM_SYSCOMMAND:
      if (wParam == SC_MAXIMIZE) {
        // Only the wish is turned round here; present() carries it out.
        wantFullScreen = !wantFullScreen;
        return 0;
      }
      if (wParam == SC_SIZE) return 0;
      if (wParam == SC_MINIMIZE) {
        // Must be saved before leaveFullScreen clears the flag.
        fullScreenBeforeMinimize = isFullScreen;
        leaveFullScreen();
      }
      break;
    case WM_MOUSEMOVE:
      if (wParam == MK_LBUTTON)
        mouse->button1Held = 1;
      else if (wParam == MK_RBUTTON)
        mouse->button2Held = 1;
      // Window position to picture position: with the picture at 60, a pointer at 100 gives 40 and
      // one at 10 gives -50.
      mouse->pointerX = static_cast<int16_t>(LOWORD(lParam) - pictureX);
      mouse->pointerY = static_cast<int16_t>(HIWORD(lParam) - pictureY);
      return 0;
    case WM_LBUTTONDOWN:
      mouse->button1Held = 1;
      return 0;
    case WM_LBUTTONUP:
      mouse->button1Held = 0;
      return 0;
    case WM_RBUTTONDOWN:
      mouse->button2Held = 1;
      return 0;
    case WM_RBUTTONUP:
      mouse->button2Held = 0;
      return 0;
    case WM_MOVING:
      // lParam points to the rectangle the window is about to move to; writing the present one
      // into it keeps the window in place.
      if (isFullScreen) GetWindowRect(window, reinterpret_cast<RECT*>(lParam));
      break;
    case WM_QUERYNEWPALETTE:
      paletteDirty = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
