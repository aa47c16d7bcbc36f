// The game window's presentation under Wine: the back buffer shown through a palette loaded from
// a palette bitmap comes out in exactly the palette's colours, and the DIB section is remade
// only when the shown palette changes.
#include <gtest/gtest.h>

#include <windows.h>
#include <array>

#include <cstdio>
#include <string>
#include <vector>

#include "app/services.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "images/palette_bitmap.h"
#include "front/windows/game_window.h"

namespace {

// Compares what the game window puts on screen with the palette it was given, and counts how often
// its back buffer is rebuilt. The colour test writes a palette bitmap, loads it into a Palette,
// hands that to the window and draws a pattern of indexes into the shared screen image, which
// present() then shows. The pixels are read back from the window and checked one by one. A new
// palette takes effect at the next present(), which replaces the back buffer, so drawing has to
// come after that call.
constexpr int32_t kWidth = 420;
constexpr int32_t kHeight = 319;

// Writes a palette bitmap as bitmap_<id>.bmp in a fresh folder that becomes the current one, so
// the palette is found through the loose-file stand-in for a bitmap resource.
void writePaletteBitmap(uint16_t id, const std::array<images::Rgb, 256>& colours) {
  char temp[MAX_PATH];
  ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
  const std::string folder = std::string(temp) + "plimo_palette_test";
  // The result is ignored because the folder may be left from an earlier run; entering it on the
  // next line is the real check.
  CreateDirectoryA(folder.c_str(), nullptr);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  const std::vector<uint8_t> bytes = images::paletteBitmap(colours);
  char name[32];
  std::snprintf(name, sizeof name, "bitmap_%u.bmp", unsigned(id));
  // Binary mode matters: text mode would turn each 0x0A byte of the bitmap into two bytes.
  FILE* file = std::fopen(name, "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fclose(file);
}

// The client area's pixels where the picture is painted, as 0x00RRGGBB.
std::vector<uint32_t> picturePixels(GameWindow& window) {
  HWND hwnd = window.handle();
  RECT client;
  GetClientRect(hwnd, &client);
  // The picture is centred in the width the button bar leaves free. This has to agree with where
  // the window paints, or the capture is shifted and every comparison is off.
  const int x = (client.right - kWidth - window.buttonBar().width()) / 2;
  const int y = (client.bottom - kHeight) / 2;
  HDC windowDc = GetDC(hwnd);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  // A negative height makes the rows run from the top down, so pixel x, y is found at y * kWidth +
  // x.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP capture = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(windowDc);
  HGDIOBJ old = SelectObject(memory, capture);
  BitBlt(memory, 0, 0, kWidth, kHeight, windowDc, x, y, SRCCOPY);
  // GDI may batch the blit; flushing finishes it before the bits are read directly.
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> out(pixels, pixels + kWidth * kHeight);
  for (uint32_t& p : out) p &= 0xFFFFFF;
  // The bitmap must leave the device context before it is deleted. Its bits go with it, which is
  // why they were copied to out first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(capture);
  ReleaseDC(hwnd, windowDc);
  return out;
}

// Packs a colour the way picturePixels() returns it: entry 200 of the test palette, 200, 232, 103,
// becomes 0xC8E867.
uint32_t rgb(const sys::PaletteColour& c) {
  return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

void pumpFor(GameWindow& window, DWORD milliseconds) {
  const DWORD until = GetTickCount() + milliseconds;
  while (GetTickCount() < until) {
    window.pumpMessages();
    Sleep(10);
  }
}

TEST(GameWindowPaletteTest, ThePictureShowsExactlyThePaletteColours) {
  std::array<images::Rgb, 256> colours;
  // Red equals the index, so no two entries share a colour and a wrong index cannot pass
  // unnoticed.
  for (int i = 0; i < 256; ++i)
    colours[i] = {uint8_t(i), uint8_t((i * 37) & 0xFF), uint8_t(255 - (i * 11 & 0xFF))};
  writePaletteBitmap(900, colours);
  Palette scene;
  scene.loadFromBitmap(uint16_t(900));
  // A fatal assertion in writePaletteBitmap() leaves only that helper, so the loaded palette is
  // checked here too: 200 * 37 = 7400, and its low byte is 232.
  ASSERT_EQ(scene.colours()[200].green, (200 * 37) & 0xFF) << "palette bitmap not read";

  GameWindow window(&services().screen, &services().sound, &services().mouse,
                    GetModuleHandleA(nullptr), "Plimo palette test");
  window.setBackBufferSize(kWidth, kHeight);
  window.create();
  pumpFor(window, 300);

  // The first picture is the fresh back buffer (index 0) in the default ramp: white.
  window.present();
  for (uint32_t p : picturePixels(window)) ASSERT_EQ(p, 0xFFFFFFu);

  window.setPalette(&scene);
  window.present();  // a new back buffer: draw after it
  Image& screen = services().screen;
  // The pattern reaches all 256 indexes: row 0 covers 0 to 209 and row 20 covers the rest. At x
  // 10, y 100 it gives 5 + 300 = 305, which wraps to 49.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) screen.pixels.set(x, y, uint8_t((x / 2 + 3 * y) % 256));
  window.present();
  pumpFor(window, 100);

  const std::vector<uint32_t> shown = picturePixels(window);
  int wrong = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t expected = rgb(scene.colours()[screen.pixels.get(x, y)]);
      // Every mismatch is counted, but only the first five are printed.
      if (shown[size_t(y * kWidth + x)] != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex
                      << shown[size_t(y * kWidth + x)] << " instead of " << expected;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(GameWindowPaletteTest, TheBackBufferIsRemadeOnlyWhenTheShownPaletteChanges) {
  Palette title, play;
  play.setGradient(0, 256, 0, 0, 0, 255, 0, 0);
  GameWindow window(&services().screen, &services().sound, &services().mouse,
                    GetModuleHandleA(nullptr), "Plimo rebuild test");
  window.setBackBufferSize(kWidth, kHeight);
  window.create();
  EXPECT_EQ(window.backBufferRebuilds(), 0);

  window.present();  // the default palette
  EXPECT_EQ(window.backBufferRebuilds(), 1);
  EXPECT_FALSE(services().screen.pixels.ownsData) << "the screen draws into the DIB section";
  EXPECT_EQ(services().screen.width(), kWidth);
  EXPECT_EQ(services().screen.height(), kHeight);

  window.setPalette(&title);
  window.present();
  EXPECT_EQ(window.backBufferRebuilds(), 2);
  window.present();
  // Setting the palette that is already shown must not mark the buffer for a rebuild.
  window.setPalette(&title);
  window.present();
  EXPECT_EQ(window.backBufferRebuilds(), 2) << "the palette already shown";

  // SendMessageA returns after the window has handled the message, so the count can be read at
  // once. The first present() after it rebuilds, the second does not.
  SendMessageA(window.handle(), WM_QUERYNEWPALETTE, 0, 0);
  EXPECT_EQ(window.backBufferRebuilds(), 2) << "only marked";
  window.present();
  window.present();
  EXPECT_EQ(window.backBufferRebuilds(), 3);

  // Play makes the fourth rebuild and the return to title the fifth, as the earlier title buffer
  // is not kept; the last present() adds none.
  window.setPalette(&play);
  window.present();
  window.setPalette(&title);
  window.present();
  window.present();
  EXPECT_EQ(window.backBufferRebuilds(), 5);
}

}  // namespace
