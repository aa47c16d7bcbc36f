// A dialog of the drawn front ends: laid out from the Windows program's dialog layout, drawn over
// the window with the game's font, with push buttons, text fields (cursor, Backspace, a masked
// password), a scrolling read-only text, group boxes and static texts, keyboard focus moving with
// Tab, Enter for the default button and Escape for Cancel, as a Windows dialog behaves.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_view.h"
#include "shell/rgb_canvas.h"
#include "shell/shell_keys.h"
#include "shell/shell_layout.h"

class ShellFont;

// What a dialog needs of the window it is shown in, handed to it as functions (the window shows
// the dialog; the dialog does not know the window): a message box over it, and showing the window
// as it is now within a command, since a button's new text ("Sending...") must show before the
// logic blocks, as a Windows button repaints when its text is set. Without them a message box
// answers Cancel and nothing is shown early.
struct DialogHost {
  std::function<sys::MessageAnswer(const char* text, const char* caption,
                                   sys::MessageButtons buttons)>
      messageBoxOver;
  std::function<void()> showNow;
};

// The text field of a dialog that has the keyboard focus and takes typing, as a front end that
// shows a keyboard of the device's own for it needs to know it: its text and cursor, and whether
// it is a password.
struct TypingField {
  std::string text;  // Latin-1
  size_t cursor = 0;
  bool password = false;

  bool operator==(const TypingField& other) const {
    return text == other.text && cursor == other.cursor && password == other.password;
  }
  bool operator!=(const TypingField& other) const { return !(*this == other); }
};

class DrawnDialog : public DialogView {
 public:
  // The command a Windows dialog gets from Escape and from its close box.
  static constexpr uint16_t kCancel = 2;
  // The longest text a field takes, typed or set.
  static constexpr size_t kLongestFieldText = 255;
  static constexpr int32_t kTitleHeight = 18;

  DrawnDialog(const DialogLayout& layout, const ShellFont& font, DialogHost& host);
  // A message box: the text wrapped, the buttons the system's message box would have, with their
  // commands (OK 1, Cancel 2, Yes 6, No 7), the first one the default.
  static std::unique_ptr<DrawnDialog> messageBox(const char* text, const char* caption,
                                                 sys::MessageButtons buttons, const ShellFont& font,
                                                 DialogHost& host);
  // A message box's answer to a command of its buttons; false while the box stays open (any
  // other command, and Escape or the close box where the box has no Cancel).
  static bool messageBoxAnswer(uint16_t command, sys::MessageButtons buttons,
                               sys::MessageAnswer& answer);

  void setTitle(const char* text) override { title = text ? text : ""; }
  void setItemText(int32_t id, const char* text) override;
  void itemText(int32_t id, char* out, int32_t size) override;
  void setFocus(int32_t id) override;
  void end() override { ended_ = true; }
  sys::MessageAnswer ask(const char* text, const char* caption,
                         sys::MessageButtons buttons) override {
    return host.messageBoxOver ? host.messageBoxOver(text, caption, buttons)
                               : sys::MessageAnswer::Cancel;
  }

  bool ended() const { return ended_; }
  // The next command the user gave (a button, Enter, Escape, the close box); false when none
  // is waiting.
  bool nextCommand(uint16_t& command);

  // Centres the dialog in a canvas of that size.
  void placeIn(int32_t canvasWidth, int32_t canvasHeight);
  int32_t left() const { return x; }
  int32_t top() const { return y; }
  int32_t width() const { return w; }
  int32_t height() const { return h; }

  void onKey(const ShellKeyEvent& event);
  // Whether the focused control is a read-only text that Up and Down scroll.
  bool focusScrolls() const { return focus >= 0 && isTextBox(controls[size_t(focus)]); }
  // Latin-1 characters typed into the focused field.
  void onTyped(const std::string& text);
  // Pointer input in canvas coordinates.
  void onPointerMoved(int32_t px, int32_t py);
  void onPointerButton(bool down, int32_t px, int32_t py);
  // Scrolls the read-only text under the pointer (or the focused one) by lines.
  void onWheel(int32_t lines, int32_t px, int32_t py);

  // The focused field if it takes typing (a single-line field that is not read-only).
  bool typingField(TypingField& out) const;

  void draw(RgbCanvas& canvas) const;
  // The dialog as a JSON object: title, every control's id and text as shown (a password
  // masked), the focused control's id.
  std::string describe() const;
  const std::string& titleText() const { return title; }

 private:
  struct Control {
    DialogControl layout;
    int32_t x = 0, y = 0, w = 0, h = 0;  // canvas pixels, set by placeIn
    std::string text;
    size_t cursor = 0;     // fields: the insertion point
    int32_t scroll = 0;    // fields: the first character shown; read-only texts: the first line
    bool pressed = false;  // buttons: held down under the pointer
  };

  bool isButton(const Control& c) const;
  bool isField(const Control& c) const;
  bool isTextBox(const Control& c) const;  // a multi-line read-only text
  bool takesFocus(const Control& c) const;
  Control* byId(int32_t id);
  Control* at(int32_t px, int32_t py);
  void moveFocus(int32_t step);
  void queueCommand(uint16_t id);
  void fieldKey(Control& field, const ShellKeyEvent& event);
  void keepCursorShown(Control& field) const;
  void scrollText(Control& box, int32_t lines);
  int32_t textColumns(const Control& box) const;
  int32_t textRows(const Control& box) const;
  int32_t lineCount(const Control& box) const;
  bool onCloseBox(int32_t px, int32_t py) const;

  void drawButton(RgbCanvas& canvas, const Control& c, bool focused) const;
  void drawField(RgbCanvas& canvas, const Control& c, bool focused) const;
  void drawTextBox(RgbCanvas& canvas, const Control& c) const;
  void drawGroupBox(RgbCanvas& canvas, const Control& c) const;
  void drawStatic(RgbCanvas& canvas, const Control& c) const;

  const ShellFont& font;
  DialogHost& host;
  uint32_t style;
  std::string title;
  int16_t unitsWide, unitsHigh;
  std::vector<Control> controls;
  int32_t focus = -1;  // index into controls
  int32_t x = 0, y = 0, w = 0, h = 0;
  std::deque<uint16_t> commands;
  bool ended_ = false;
  bool closePressed = false;
};
