// The drawn game window: composition of picture and shell, the routing of input, and the modal
// loop of its dialogs.
#include "shell/drawn_window.h"

#include <algorithm>

#include "engine/mouse_device.h"
#include "gfx/image.h"
#include "platform/caption_button.h"
#include "shell/command_keys.h"
#include "shell/shell_colours.h"
#include "shell/shell_layout.h"
#include "shell/shell_trace.h"
#include "sys/clock.h"

DrawnWindow::DrawnWindow(Image* screenIn, MouseDevice* mouseIn)
    : screen(screenIn), mouse(mouseIn), strip(font), canvas(kCanvasWidth, kCanvasHeight) {
  // pictureDrawn compares this address, so it answers false until setPalette hands in another
  // palette. The pointer is never null here, which drawPicture relies on.
  wantedPalette = &defaultPalette;
  // Both functions capture this, so the host serves only as long as the window lives at the same
  // address; copying the window is deleted.
  host.messageBoxOver = [this](const char* text, const char* caption, sys::MessageButtons buttons) {
    return askOver(text, caption, buttons);
  };
  host.showNow = [this] {
    if (front && !overlays.empty()) front->present();
  };
}

DrawnWindow::~DrawnWindow() {
  // The seam was given the address of the member menu, which dies with the window, so it is
  // detached first.
  sys::attachMemoryMenu(handle(), nullptr);
}

bool DrawnWindow::loadShell(uint16_t menuLayoutId) {
  // The two results are combined only at the return, so a font that fails to load does not keep
  // the menu from being built.
  const bool fontLoaded = font.load();
  MenuLayout layout;
  const bool menuLoaded = loadMenuLayout(menuLayoutId, layout);
  for (const MenuLayout::DropDown& dropDown : layout.dropDowns) {
    sys::MemoryMenu& sub = menu.addDropDown(dropDown.text);
    for (const MenuLayout::Item& item : dropDown.items) sub.addCommand(item.text, item.command);
  }
  sys::attachMemoryMenu(handle(), &menu);
  strip.attach(handle());
  return fontLoaded && menuLoaded;
}

// Reading clears the command, so each one is handed out once; 0 means that none is waiting.
uint16_t DrawnWindow::takeCommand() {
  const uint16_t command = pendingCommand;
  pendingCommand = 0;
  return command;
}

void DrawnWindow::record(uint16_t command) {
  // As the Windows window records a menu or button command: the latest one of a pass wins.
  pendingCommand = command;
  if (shellTracing())
    shellTrace("{\"event\":\"command\",\"command\":" + std::to_string(command) + "}");
}

// A modal loop that can nest: a logic that asks a message box from its command comes back here
// through host.messageBoxOver, and the inner loop finishes before the outer one goes on. The
// dialog is held by pointer in overlays, so it must live until the call returns.
void DrawnWindow::runDialog(DrawnDialog& dialog, DialogLogic& logic) {
  dialog.placeIn(kCanvasWidth, kCanvasHeight);
  strip.close();
  // From here on the dialog gets the pointer, so the release of a button pressed in the column
  // would not arrive and the button would stay drawn as pressed.
  pressedButton = nullptr;
  // The dialog is on the stack before its logic opens it, so a showNow during open finds an
  // overlay and presents, and a message box asked there lies above it.
  overlays.push_back(&dialog);
  logic.open(dialog);
  traceDialog("dialog-open", dialog);
  followTypingField();
  sys::Clock& clock = sys::use<sys::Clock>();
  // Input is taken every 10 ms so typing keeps up; the window is shown again when input came
  // and otherwise at the game's 25 frames a second, so an open dialog costs little.
  uint32_t shownAt = clock.now() - kDialogRedrawMs;
  while (!dialog.ended() && !quitFlag) {
    inputSinceShown = false;
    // The front end calls key, typed and the pointer methods from within this call. They set
    // inputSinceShown and feed the top dialog, whose commands are drained just below.
    if (front) front->pumpEvents();
    uint16_t command;
    // The end is tested before each command, so commands still queued after the one that ended the
    // dialog do not reach its logic.
    while (!dialog.ended() && dialog.nextCommand(command)) {
      logic.command(dialog, command);
      traceDialog("dialog-command", dialog, command);
    }
    if (dialog.ended() || quitFlag) break;
    followTypingField();
    const uint32_t now = clock.now();
    // shownAt starts one interval in the past, so the first pass presents at once. The unsigned
    // difference stays right when the millisecond count wraps.
    if (front && (inputSinceShown || now - shownAt >= kDialogRedrawMs)) {
      front->present();
      shownAt = now;
    }
    clock.sleep(10);
  }
  overlays.pop_back();
  // With this dialog gone, the front end hears of the typing field of the dialog beneath, or
  // nullptr if there is none.
  followTypingField();
  traceDialog("dialog-closed", dialog);
}

void DrawnWindow::followTypingField() {
  TypingField field;
  const bool typing = !overlays.empty() && overlays.back()->typingField(field);
  // The same state is not told twice: text "ab" with the cursor at 2 on two passes sends one call,
  // and moving the cursor to 1 sends another. While nothing takes typing, the field's contents do
  // not matter.
  if (typing == fieldTold && (!typing || field == toldField)) return;
  fieldTold = typing;
  toldField = field;
  if (front) front->typingFieldChanged(typing ? &toldField : nullptr);
}

sys::MessageAnswer DrawnWindow::askOver(const char* text, const char* caption,
                                        sys::MessageButtons buttons) {
  // A box that closes with the window answers with its refusing button, as one that cannot be
  // shown does.
  sys::MessageAnswer answer = buttons == sys::MessageButtons::YesNo ? sys::MessageAnswer::No
                              : buttons == sys::MessageButtons::Ok  ? sys::MessageAnswer::Ok
                                                                    : sys::MessageAnswer::Cancel;
  auto box = DrawnDialog::messageBox(text, caption, buttons, font, host);
  struct Answering : DialogLogic {
    sys::MessageButtons buttons;
    sys::MessageAnswer* answer;
    void open(DialogView&) override {}
    void command(DialogView& view, int32_t id) override {
      // The answer is written through the pointer into askOver's local. A command that gives no
      // answer, such as Escape in a Yes/No box, leaves the box open and the preset answer stands.
      if (DrawnDialog::messageBoxAnswer(uint16_t(id), buttons, *answer)) view.end();
    }
  } logic;
  logic.buttons = buttons;
  logic.answer = &answer;
  runDialog(*box, logic);
  return answer;
}

void DrawnWindow::traceDialog(const char* event, const DrawnDialog& dialog, int32_t command) {
  // Returns before describe builds its JSON, so a run without tracing does not pay for it. A
  // negative command leaves that member out of the line.
  if (!shellTracing()) return;
  std::string line = std::string("{\"event\":\"") + event + "\",";
  if (command >= 0) line += "\"command\":" + std::to_string(command) + ",";
  shellTrace(line + "\"dialog\":" + dialog.describe() + "}");
}

// A 32-bit FNV-1a hash over the captions in bar order. compose compares it with the last one, so a
// changed caption is noticed without keeping copies of the texts.
uint32_t DrawnWindow::captionSignature() {
  uint32_t hash = 2166136261u;
  for (SceneObject* object = bar.first(); object; object = bar.next())
    for (const char* c = static_cast<const CaptionButton*>(object)->caption(); *c; ++c)
      hash = (hash ^ uint8_t(*c)) * 16777619u;
  return hash;
}

const RgbCanvas& DrawnWindow::compose() {
  // The strip and the column change seldom (a translation, a press): they are drawn again only
  // then, so a frame of play costs the picture's conversion alone. A drop-down or a dialog lies
  // over the picture, so while one shows everything is drawn each time.
  if (menu.redraws != seenMenuRedraws) {
    seenMenuRedraws = menu.redraws;
    strip.refresh();
    shellDirty = true;
  }
  const uint32_t captions = captionSignature();
  if (captions != seenCaptions) {
    seenCaptions = captions;
    shellDirty = true;
  }
  const bool covered = strip.isOpen() || !overlays.empty();
  // wasCovered forces one more full drawing after a drop-down or dialog has closed, which wipes
  // what it left outside the picture.
  const bool redrawShell = covered || shellDirty || wasCovered;
  if (redrawShell) {
    canvas.fillRect(0, 0, kCanvasWidth, kCanvasHeight, kFace);
    drawButtons();
  }
  // The order makes the layers: background and column, picture, strip with its drop-down, then the
  // dialogs from the bottom of the stack to the top.
  drawPicture();
  if (redrawShell) strip.draw(canvas);
  shellDirty = false;
  for (const DrawnDialog* dialog : overlays) dialog->draw(canvas);
  wasCovered = covered;
  return canvas;
}

void DrawnWindow::drawPicture() {
  if (!screen || screen->width() <= 0 || screen->height() <= 0) return;
  // One table lookup a pixel: the palette's 256 colours as canvas colours.
  Rgb table[256];
  const sys::PaletteColour* colours = wantedPalette->colours();
  for (int i = 0; i < 256; ++i) table[i] = rgb(colours[i].red, colours[i].green, colours[i].blue);
  // The smaller of the two sizes is copied, so a larger screen is cut at the picture's edge and
  // never writes into the column.
  const int32_t w = std::min(screen->width(), kPictureWidth);
  const int32_t h = std::min(screen->height(), kPictureHeight);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* source = screen->pixels.row(y);
    Rgb* target = canvas.row(kMenuStripHeight + y);
    for (int32_t x = 0; x < w; ++x) target[x] = table[source[x]];
  }
}

void DrawnWindow::drawButtons() {
  for (SceneObject* object = bar.first(); object; object = bar.next()) {
    const auto* button = static_cast<const CaptionButton*>(object);
    // Button positions count from below the strip, so its height is added here and in buttonAt
    // alike; the two must agree for clicks to hit what is drawn.
    const int32_t x = button->pixelX, y = button->pixelY + kMenuStripHeight;
    const int32_t w = button->width, h = button->height;
    const bool pressed = pressedButton == button;
    canvas.fillRect(x, y, w, h, kFace);
    if (pressed) {
      canvas.frameRect(x, y, w, h, kDark, kLight);
    } else {
      canvas.frameRect(x, y, w, h, kLight, kDark);
      canvas.frameRect(x + 1, y + 1, w - 2, h - 2, kFace, kShadow);
    }
    // Left-aligned, as the Windows buttons are; a multi-line one wraps its words.
    const int32_t columns = std::max((w - 8) / ShellFont::kWidth, 1);
    std::vector<std::string> lines;
    const std::string caption = button->caption();
    if (button->multiLine || caption.find('\n') != std::string::npos)
      lines = wrapText(caption, size_t(columns));
    else
      lines.push_back(caption);
    const int32_t shift = pressed ? 1 : 0;
    // The block of lines is centred in the button's height. A pressed button moves its text one
    // pixel right and down.
    int32_t ty = y + (h - int32_t(lines.size()) * ShellFont::kHeight) / 2 + shift;
    for (const std::string& line : lines) {
      font.draw(canvas, x + 4 + shift, ty, line, kText, x + 2, y + 2, x + w - 2, y + h - 2);
      ty += ShellFont::kHeight;
    }
  }
}

// The search goes on after a hit, so of overlapping buttons the last one wins, which is also the
// one drawButtons paints on top.
void* DrawnWindow::buttonAt(int32_t x, int32_t y) {
  void* found = nullptr;
  for (SceneObject* object = bar.first(); object; object = bar.next()) {
    auto* button = static_cast<CaptionButton*>(object);
    const int32_t bx = button->pixelX, by = button->pixelY + kMenuStripHeight;
    if (x >= bx && x < bx + button->width && y >= by && y < by + button->height) found = button;
  }
  return found;
}

void DrawnWindow::key(const ShellKeyEvent& event) {
  inputSinceShown = true;
  shellDirty = true;
  if (!overlays.empty()) {
    overlays.back()->onKey(event);
    return;
  }
  // An open strip takes every key, so full screen and the command keys work only while it is
  // closed. A command of 0 from the strip means nothing was chosen.
  if (strip.isOpen() || event.key == ShellKey::F10 || event.key == ShellKey::Alt) {
    if (const uint16_t command = strip.key(event)) record(command);
    return;
  }
  if (isFullScreenKey(event)) {
    toggleFullScreen();
    return;
  }
  if (const uint16_t command = commandForKey(event)) record(command);
}

void DrawnWindow::typed(const std::string& latin1) {
  inputSinceShown = true;
  if (!overlays.empty()) overlays.back()->onTyped(latin1);
}

void DrawnWindow::pointerMoved(int32_t x, int32_t y) {
  inputSinceShown = true;
  // compose watches menu redraws and captions only, so input that may move the strip's highlight
  // or change a pressed button marks the shell itself.
  shellDirty = true;
  pointerX = x;
  pointerY = y;
  if (!overlays.empty()) {
    overlays.back()->onPointerMoved(x, y);
    return;
  }
  strip.pointerMoved(x, y);
  mouse->pointerX = int16_t(x);
  // The mouse device counts from the picture's top, so a pointer in the strip gives it a negative
  // y.
  mouse->pointerY = int16_t(y - kMenuStripHeight);
}

void DrawnWindow::pointerButton(int32_t button, bool down, int32_t x, int32_t y) {
  // The position is brought up to date first, so a press counts at its own place even if no move
  // was reported before it.
  pointerMoved(x, y);
  if (!overlays.empty()) {
    if (button == 1) overlays.back()->onPointerButton(down, x, y);
    return;
  }
  if (button == 1 && (strip.isOpen() || strip.covers(x, y))) {
    if (const uint16_t command = strip.pointerButton(down, x, y)) record(command);
    return;
  }
  if (button == 1) {
    void* under = buttonAt(x, y);
    // A press that lands on a column button is kept from the game, and so is its release, wherever
    // that happens.
    if (down && under) {
      pressedButton = under;
      return;
    }
    if (!down && pressedButton) {
      // A click: let go over the button it went down on. The blank button gives command 0.
      if (under == pressedButton)
        record(bar.commandFor(static_cast<CaptionButton*>(under)->child()));
      pressedButton = nullptr;
      return;
    }
  }
  // Reached only when no dialog, strip or column button took the event.
  if (button == 1) mouse->button1Held = down ? 1 : 0;
  if (button == 2) mouse->button2Held = down ? 1 : 0;
}

void DrawnWindow::wheel(int32_t lines, int32_t x, int32_t y) {
  inputSinceShown = true;
  if (!overlays.empty()) overlays.back()->onWheel(lines, x, y);
}
