// The game window of the drawn front ends (the Linux and the browser programs): the picture of the
// game shown through the current palette, with the shell drawn in the same window around it: the
// menu strip above, the button column beside, dialogs and message boxes over it. The front end
// feeds it input in canvas coordinates and shows the composed canvas, scaled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_window_link.h"
#include "gfx/palette.h"
#include "platform/button_bar.h"
#include "shell/drawn_dialog.h"
#include "shell/menu_strip.h"
#include "shell/rgb_canvas.h"
#include "shell/shell_font.h"
#include "shell/shell_keys.h"
#include "sys/null/memory_menu.h"

class Image;
class MouseDevice;

// What the window needs of its front end while a dialog waits for the user.
class DrawnFront {
 public:
  virtual ~DrawnFront() = default;
  // Hands the waiting input to the window.
  virtual void pumpEvents() = 0;
  // Shows the window as it looks now.
  virtual void present() = 0;
  // The text field that takes typing in the dialog on top changed (its text, its cursor, or the
  // focus moved to it), or none takes typing any more (nullptr). A front end whose device types
  // through a keyboard of its own on the screen (a phone's) brings it up for the field here.
  virtual void typingFieldChanged(const TypingField* field) { (void)field; }
};

class DrawnWindow : public GameWindowLink {
 public:
  // The menu strip above the picture and the button column: the Windows program's 552 x 319
  // client area, with the strip where its menu bar is.
  static constexpr int32_t kMenuStripHeight = MenuStrip::kHeight;
  static constexpr int32_t kPictureWidth = 420;
  static constexpr int32_t kPictureHeight = 319;
  static constexpr int32_t kCanvasWidth = 552;
  static constexpr int32_t kCanvasHeight = kPictureHeight + kMenuStripHeight;

  // The screen is drawn from and the mouse fed; both must outlive the window.
  DrawnWindow(Image* screen, MouseDevice* mouse);
  ~DrawnWindow() override;
  DrawnWindow(const DrawnWindow&) = delete;
  DrawnWindow& operator=(const DrawnWindow&) = delete;

  // The font and the menu (from its layout, translated later by the catalogue). False when either
  // is missing: the game still runs, the shell shows what it can.
  bool loadShell(uint16_t menuLayoutId);
  void attachFront(DrawnFront* frontIn) { front = frontIn; }
  ButtonBar& buttonBar() { return bar; }
  // The handle the seams know this window by (menus, push buttons).
  void* handle() { return this; }
  const ShellFont& shellFont() const { return font; }
  DialogHost& dialogHost() { return host; }

  void setPalette(Palette* palette) override { wantedPalette = palette; }
  void postCommand(uint16_t command) override { pendingCommand = command; }
  uint16_t takeCommand();
  void quit() { quitFlag = true; }
  bool quitRequested() const { return quitFlag; }
  // The maximise of the Windows program: full screen on the desktop's own mode, and back.
  void toggleFullScreen() { wantFullScreen = !wantFullScreen; }
  bool fullScreenWanted() const { return wantFullScreen; }
  void leaveFullScreen() { wantFullScreen = false; }

  // Shows the dialog over the window until its logic ends it (or the window is closed), handing
  // it the commands the user gives; the game does not run meanwhile.
  void runDialog(DrawnDialog& dialog, DialogLogic& logic);
  // A message box over the window; the button chosen.
  sys::MessageAnswer askOver(const char* text, const char* caption, sys::MessageButtons buttons);
  bool dialogOpen() const { return !overlays.empty(); }
  // Whether the game has drawn a frame into the picture yet (it sets the palette with each).
  bool pictureDrawn() const { return wantedPalette != &defaultPalette; }

  // The whole window as it should look now.
  const RgbCanvas& compose();

  // Input from the front end. The game's own keys go to the key state seam only while
  // gameHearsKeys.
  bool gameHearsKeys() const { return overlays.empty() && !strip.isOpen(); }
  bool menuStripOpen() const { return strip.isOpen(); }
  // Whether the dialog on top has its read-only text focused, which the arrows scroll.
  bool focusScrollsText() const { return !overlays.empty() && overlays.back()->focusScrolls(); }
  void key(const ShellKeyEvent& event);
  void typed(const std::string& latin1);
  void pointerMoved(int32_t x, int32_t y);
  void pointerButton(int32_t button, bool down, int32_t x, int32_t y);
  void wheel(int32_t lines, int32_t x, int32_t y);

 private:
  void drawPicture();
  void drawButtons();
  // The caption button under the point; none for a point outside the column.
  void* buttonAt(int32_t x, int32_t y);
  void record(uint16_t command);
  uint32_t captionSignature();
  void traceDialog(const char* event, const DrawnDialog& dialog, int32_t command = -1);
  // Tells the front end when the field that takes typing in the dialog on top changed.
  void followTypingField();

  Image* screen;
  MouseDevice* mouse;
  // What the window does for its dialogs: message boxes over them, showing itself early.
  DialogHost host;
  ButtonBar bar;
  ShellFont font;
  sys::MemoryMenu menu;
  MenuStrip strip;
  RgbCanvas canvas;
  Palette defaultPalette;
  Palette* wantedPalette = nullptr;
  DrawnFront* front = nullptr;
  std::vector<DrawnDialog*> overlays;
  // The field that takes typing as the front end was last told of it.
  TypingField toldField;
  bool fieldTold = false;
  void* pressedButton = nullptr;
  int32_t pointerX = 0, pointerY = 0;
  uint16_t pendingCommand = 0;
  bool quitFlag = false;
  bool wantFullScreen = false;
  bool inputSinceShown = false;
  // What the strip and the column were last drawn from.
  bool shellDirty = true;
  bool wasCovered = false;
  int32_t seenMenuRedraws = -1;
  uint32_t seenCaptions = 0;
  static constexpr uint32_t kDialogRedrawMs = 40;
};
