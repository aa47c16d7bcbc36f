// The drawn dialog: layout in pixels, keyboard and pointer handling, drawing.
#include "shell/drawn_dialog.h"

#include <algorithm>
#include <cstring>

#include "shell/shell_colours.h"
#include "shell/shell_font.h"
#include "shell/shell_trace.h"

namespace {

// Dialog units to pixels: the game's font is 8 x 14 where the dialogs were laid out for a font
// of about 4.5 x 8 units, so one unit is 7/4 of a pixel both ways.
int32_t unitsToPixels(int32_t units) {
  // Multiplying before dividing keeps the fraction until the end; the rest is dropped, so a button
  // 14 units high becomes 98 / 4 = 24 pixels.
  return units * 7 / 4;
}

// Room for the two one-pixel frames that draw puts around the dialog.
constexpr int32_t kBorder = 2;
// Also the height of the arrow buttons at both ends of the bar, which makes them square.
constexpr int32_t kScrollBarWidth = 14;

// The values Windows gives IDOK, IDCANCEL, IDYES and IDNO.
constexpr uint16_t kOk = 1, kCancelId = 2, kYes = 6, kNo = 7;

}  // namespace

DrawnDialog::DrawnDialog(const DialogLayout& layout, const ShellFont& fontIn, DialogHost& hostIn)
    : font(fontIn),
      host(hostIn),
      style(layout.style),
      title(layout.caption),
      unitsWide(int16_t(layout.width)),
      unitsHigh(int16_t(layout.height)) {
  for (const DialogControl& c : layout.controls) {
    Control control;
    control.layout = c;
    // An edit control starts empty whatever text its layout carries; the other kinds start with
    // theirs.
    control.text = c.kind == DialogControl::Edit ? std::string() : c.text;
    controls.push_back(control);
  }
  // As in a Windows dialog, the first control that takes the focus has it at first.
  moveFocus(1);
  // This gives the controls their pixel sizes, which the cursor and scroll arithmetic divides up.
  // Centring needs another call with the canvas's real size.
  placeIn(w, h);
}

// False means the command is no answer to a box with these buttons, and answer is then left
// untouched, so it may be read only after true.
bool DrawnDialog::messageBoxAnswer(uint16_t command, sys::MessageButtons buttons,
                                   sys::MessageAnswer& answer) {
  switch (buttons) {
    case sys::MessageButtons::Ok:
      // Its only button is also what Escape and the close box mean.
      if (command != kOk && command != kCancelId) return false;
      answer = sys::MessageAnswer::Ok;
      return true;
    case sys::MessageButtons::OkCancel:
      if (command != kOk && command != kCancelId) return false;
      answer = command == kOk ? sys::MessageAnswer::Ok : sys::MessageAnswer::Cancel;
      return true;
    case sys::MessageButtons::YesNo:
      // No Cancel button: Escape and the close box do nothing.
      if (command != kYes && command != kNo) return false;
      answer = command == kYes ? sys::MessageAnswer::Yes : sys::MessageAnswer::No;
      return true;
  }
  return false;
}

std::unique_ptr<DrawnDialog> DrawnDialog::messageBox(const char* text, const char* caption,
                                                     sys::MessageButtons buttons,
                                                     const ShellFont& font, DialogHost& host) {
  // Laid out in dialog units like the templates: the text above, the buttons centred below.
  const std::vector<std::string> lines = wrapText(text ? text : "", 40);
  // Counted in characters; starting at 16 keeps a very short text from shrinking the text area
  // further.
  size_t longest = 16;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  DialogLayout layout;
  layout.caption = caption ? caption : "";
  layout.style = kStyleSystemMenu;
  // The reverse of unitsToPixels for 8-pixel characters. The 2 spare units make up for both
  // roundings: 40 characters give 182 + 2 = 184 units, which become 322 pixels and hold 40 columns
  // again. With 182 units there would be 318 pixels, 39 columns, and drawStatic would break the
  // lines anew.
  const int16_t textWidth = int16_t(longest * 8 * 4 / 7 + 2);
  // A 14-pixel line is exactly 8 units, so three lines take 24 + 2 = 26.
  const int16_t textHeight = int16_t(lines.size() * 14 * 4 / 7 + 2);
  // The text has a margin of 7 on each side. The minimum of 130 leaves room for two buttons and
  // their gap, 107 units.
  layout.width = uint16_t(std::max<int>(textWidth + 14, 130));
  // From the top: margin, text, gap, button, margin. One line of text gives 10 + 35 = 45 units and
  // puts the buttons at 24.
  layout.height = uint16_t(textHeight + 7 + 7 + 14 + 7);
  DialogControl body;
  body.kind = DialogControl::StaticText;
  // None of the buttons uses this id, so looking one of them up does not land on the text.
  body.id = 0xFFFF;
  body.x = 7;
  body.y = 7;
  body.width = int16_t(layout.width - 14);
  body.height = textHeight;
  body.text = text ? text : "";
  layout.controls.push_back(body);
  struct Button {
    uint16_t id;
    const char* text;
  };
  static const Button kOkButtons[] = {{kOk, "OK"}};
  static const Button kOkCancelButtons[] = {{kOk, "OK"}, {kCancelId, "Cancel"}};
  static const Button kYesNoButtons[] = {{kYes, "Yes"}, {kNo, "No"}};
  const Button* chosen = buttons == sys::MessageButtons::OkCancel ? kOkCancelButtons
                         : buttons == sys::MessageButtons::YesNo  ? kYesNoButtons
                                                                  : kOkButtons;
  const size_t count = buttons == sys::MessageButtons::Ok ? 1 : 2;
  const int16_t buttonWidth = 50, gap = 7;
  // The last button has no gap after it, hence the gap added back. Two buttons in 130 units: (130
  // - 114 + 7) / 2 = 11, so they stand at 11 and 68.
  int16_t bx = int16_t((layout.width - (buttonWidth + gap) * int(count) + gap) / 2);
  for (size_t i = 0; i < count; ++i) {
    DialogControl button;
    // The first button is the default and also the first tab stop, so it opens with the focus and
    // Enter answers OK or Yes.
    button.kind = i == 0 ? DialogControl::DefaultButton : DialogControl::PushButton;
    button.id = chosen[i].id;
    button.x = bx;
    button.y = int16_t(layout.height - 7 - 14);
    button.width = buttonWidth;
    button.height = 14;
    button.style = kStyleTabStop;
    button.text = chosen[i].text;
    layout.controls.push_back(button);
    bx = int16_t(bx + buttonWidth + gap);
  }
  return std::make_unique<DrawnDialog>(layout, font, host);
}

// Works from the dialog units each time, so it can be repeated for every new canvas size without
// rounding errors adding up; texts, focus and scroll positions are kept. A box 198 units wide
// becomes 346 + 4 = 350 pixels and starts at x 145 on a canvas of 640. On a canvas smaller than
// the dialog, x or y turns negative and the overhang is shared by both sides.
void DrawnDialog::placeIn(int32_t canvasWidth, int32_t canvasHeight) {
  w = unitsToPixels(unitsWide) + 2 * kBorder;
  // The layout's height covers only the client area, so the title bar comes on top of it.
  h = unitsToPixels(unitsHigh) + kTitleHeight + 2 * kBorder;
  x = (canvasWidth - w) / 2;
  y = (canvasHeight - h) / 2;
  const int32_t clientX = x + kBorder, clientY = y + kBorder + kTitleHeight;
  for (Control& c : controls) {
    c.x = clientX + unitsToPixels(c.layout.x);
    c.y = clientY + unitsToPixels(c.layout.y);
    c.w = unitsToPixels(c.layout.width);
    c.h = unitsToPixels(c.layout.height);
  }
}

bool DrawnDialog::isButton(const Control& c) const {
  return c.layout.kind == DialogControl::PushButton ||
         c.layout.kind == DialogControl::DefaultButton;
}

bool DrawnDialog::isField(const Control& c) const {
  return c.layout.kind == DialogControl::Edit && !(c.layout.style & kStyleMultiLine);
}

bool DrawnDialog::isTextBox(const Control& c) const {
  return c.layout.kind == DialogControl::Edit && (c.layout.style & kStyleMultiLine);
}

// The rule for Tab and for the opening focus. A text box without the tab stop style can still get
// the focus by a click.
bool DrawnDialog::takesFocus(const Control& c) const {
  return (isButton(c) || c.layout.kind == DialogControl::Edit) && (c.layout.style & kStyleTabStop);
}

// Where several controls share an id, the first in layout order is found. The pointer leads into
// the controls vector and would dangle if controls were added while it is held.
DrawnDialog::Control* DrawnDialog::byId(int32_t id) {
  for (Control& c : controls)
    if (c.layout.id == id) return &c;
  return nullptr;
}

DrawnDialog::Control* DrawnDialog::at(int32_t px, int32_t py) {
  // The last one drawn is the one on top.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    // A group box encloses other controls and would otherwise catch clicks in the space between
    // them.
    if (it->layout.kind == DialogControl::GroupBox || it->layout.kind == DialogControl::StaticText)
      continue;
    if (px >= it->x && px < it->x + it->w && py >= it->y && py < it->y + it->h) return &*it;
  }
  return nullptr;
}

void DrawnDialog::setItemText(int32_t id, const char* text) {
  Control* c = byId(id);
  if (!c) return;
  c->text = text ? text : "";
  if (c->layout.kind == DialogControl::Edit && !isTextBox(*c)) {
    // The same limit that onTyped keeps, so a text set by the program is never longer than one
    // that can be typed.
    if (c->text.size() > kLongestFieldText) c->text.resize(kLongestFieldText);
    c->cursor = c->text.size();
    keepCursorShown(*c);
  }
  // The old scroll position could lie past the end of a shorter new text.
  if (isTextBox(*c)) c->scroll = 0;
  // The host may leave showNow unset. Only a new button caption asks for it; other texts appear
  // with the next draw.
  if (isButton(*c) && host.showNow) host.showNow();
}

void DrawnDialog::itemText(int32_t id, char* out, int32_t size) {
  if (size <= 0) return;
  // Done before the lookup, so an unknown id leaves an empty string.
  out[0] = 0;
  const Control* c = byId(id);
  if (!c) return;
  // One byte is kept for the terminator: with size 5, "abcdefg" comes out as "abcd", and with size
  // 1 only the terminator is written.
  const size_t length = std::min(c->text.size(), size_t(size - 1));
  std::memcpy(out, c->text.data(), length);
  out[length] = 0;
}

// An unknown id leaves the focus where it was. The control is not asked whether it takes the
// focus, so the caller chooses one that does.
void DrawnDialog::setFocus(int32_t id) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].layout.id == id) {
      focus = int32_t(i);
      return;
    }
  }
}

bool DrawnDialog::nextCommand(uint16_t& id) {
  if (commands.empty()) return false;
  id = commands.front();
  commands.pop_front();
  return true;
}

// Input handlers only queue commands, and nextCommand hands them out oldest first. What a command
// does to the dialog therefore happens after the handler has finished with its control pointers.
void DrawnDialog::queueCommand(uint16_t id) {
  commands.push_back(id);
}

void DrawnDialog::moveFocus(int32_t step) {
  const int32_t count = int32_t(controls.size());
  if (count == 0) return;
  int32_t at = focus;
  for (int32_t tried = 0; tried < count; ++tried) {
    // Without a focus the start is chosen so that the first step lands on an end: with 4 controls,
    // forward gives (-1 + 1 + 4) % 4 = 0 and backward (0 - 1 + 4) % 4 = 3. Adding count keeps the
    // remainder from going negative. After count tries each control has been asked once, and if
    // none takes the focus it stays as it was.
    at = ((at < 0 ? (step > 0 ? -1 : 0) : at) + step + count) % count;
    if (takesFocus(controls[size_t(at)])) {
      focus = at;
      return;
    }
  }
}

void DrawnDialog::onKey(const ShellKeyEvent& event) {
  Control* focused = focus >= 0 ? &controls[size_t(focus)] : nullptr;
  switch (event.key) {
    case ShellKey::Tab:
      moveFocus(event.shift ? -1 : 1);
      return;
    case ShellKey::Escape:
      queueCommand(kCancel);
      return;
    case ShellKey::Enter:
      // A focused push button answers for itself, otherwise the default button does.
      if (focused && isButton(*focused)) {
        queueCommand(focused->layout.id);
        return;
      }
      for (const Control& c : controls) {
        if (c.layout.kind == DialogControl::DefaultButton) {
          queueCommand(c.layout.id);
          return;
        }
      }
      // Without a default button Enter still means OK, even if no control has that id.
      queueCommand(kOk);
      return;
    case ShellKey::Space:
      if (focused && isButton(*focused)) {
        queueCommand(focused->layout.id);
        return;
      }
      // In a field Space goes on to fieldKey, which ignores it; the character itself comes through
      // onTyped.
      break;
    default:
      break;
  }
  if (!focused) return;
  if (isField(*focused)) fieldKey(*focused, event);
  if (isTextBox(*focused)) {
    // One line less than is visible, so the last line read stays in view: 10 rows scroll by 9. A
    // box of a single row still moves by 1.
    const int32_t page = std::max(textRows(*focused) - 1, 1);
    switch (event.key) {
      case ShellKey::Up:
        scrollText(*focused, -1);
        break;
      case ShellKey::Down:
        scrollText(*focused, 1);
        break;
      case ShellKey::PageUp:
        scrollText(*focused, -page);
        break;
      case ShellKey::PageDown:
        scrollText(*focused, page);
        break;
      case ShellKey::Home:
        focused->scroll = 0;
        break;
      case ShellKey::End:
        // Deliberately too far; scrollText stops at the last full page.
        scrollText(*focused, lineCount(*focused));
        break;
      default:
        break;
    }
  }
}

void DrawnDialog::fieldKey(Control& field, const ShellKeyEvent& event) {
  switch (event.key) {
    case ShellKey::Left:
      if (field.cursor > 0) --field.cursor;
      break;
    case ShellKey::Right:
      if (field.cursor < field.text.size()) ++field.cursor;
      break;
    case ShellKey::Home:
      field.cursor = 0;
      break;
    case ShellKey::End:
      field.cursor = field.text.size();
      break;
    case ShellKey::Backspace:
      // The cursor steps back first, and the byte it then stands before is removed: "abc" with the
      // cursor at 2 becomes "ac" with the cursor at 1.
      if (field.cursor > 0) field.text.erase(--field.cursor, 1);
      break;
    case ShellKey::Delete:
      if (field.cursor < field.text.size()) field.text.erase(field.cursor, 1);
      break;
    default:
      // Space and every other character arrive as typed text.
      return;
  }
  keepCursorShown(field);
}

void DrawnDialog::onTyped(const std::string& text) {
  if (focus < 0) return;
  Control& field = controls[size_t(focus)];
  if (!isField(field) || (field.layout.style & kStyleReadOnly)) return;
  for (char ch : text) {
    // The casts matter where char is signed: an accented letter such as 0xE4 would be negative and
    // be dropped as a control character.
    if (uint8_t(ch) < 0x20 || uint8_t(ch) == 0x7F) continue;
    if (field.text.size() >= kLongestFieldText) break;
    // Inserts before the cursor and steps past the new byte: "ab" with the cursor at 1 and "x"
    // typed gives "axb" and cursor 2.
    field.text.insert(field.cursor++, 1, ch);
  }
  keepCursorShown(field);
}

// True under the same conditions in which onTyped accepts text; on false, out is not touched.
bool DrawnDialog::typingField(TypingField& out) const {
  if (focus < 0) return false;
  const Control& field = controls[size_t(focus)];
  if (!isField(field) || (field.layout.style & kStyleReadOnly)) return false;
  out.text = field.text;
  out.cursor = field.cursor;
  out.password = (field.layout.style & kStylePassword) != 0;
  return true;
}

void DrawnDialog::keepCursorShown(Control& field) const {
  // The 6 pixels are the 3-pixel inset that drawField leaves before the text, taken on both sides.
  const int32_t visible = std::max((field.w - 6) / ShellFont::kWidth, 1);
  const int32_t cursor = int32_t(field.cursor);
  if (cursor < field.scroll) field.scroll = cursor;
  // The cursor needs a column of its own even after the last character. With 10 visible columns
  // and the cursor at 12, scroll becomes 3 and the cursor stands in column 9, the last one.
  if (cursor > field.scroll + visible - 1) field.scroll = cursor - visible + 1;
  field.scroll = std::max(field.scroll, 0);
}

// Drawing and line counting both wrap to this width; if they differed, the scroll limit would not
// fit the lines shown.
int32_t DrawnDialog::textColumns(const Control& box) const {
  const int32_t bar = (box.layout.style & kStyleVerticalScroll) ? kScrollBarWidth : 0;
  return std::max((box.w - 6 - bar) / ShellFont::kWidth, 1);
}

int32_t DrawnDialog::textRows(const Control& box) const {
  return std::max((box.h - 4) / ShellFont::kHeight, 1);
}

// Counts lines after wrapping, not line feeds, and wraps the whole text at each call.
int32_t DrawnDialog::lineCount(const Control& box) const {
  return int32_t(wrapText(box.text, size_t(textColumns(box))).size());
}

void DrawnDialog::scrollText(Control& box, int32_t lines) {
  // The scroll position at which the last line stands in the bottom row: 30 lines in 10 rows give
  // 20, so a page down from 15 ends at 20. A text that fits gives 0 and cannot scroll.
  const int32_t last = std::max(lineCount(box) - textRows(box), 0);
  box.scroll = std::clamp(box.scroll + lines, 0, last);
}

// The same square that draw paints for the close box; change both together, or clicks miss the
// picture.
bool DrawnDialog::onCloseBox(int32_t px, int32_t py) const {
  if (!(style & kStyleSystemMenu)) return false;
  const int32_t size = kTitleHeight - 4;
  const int32_t bx = x + w - kBorder - 2 - size, by = y + kBorder + 2;
  return px >= bx && px < bx + size && py >= by && py < by + size;
}

// Nothing follows the pointer: a button held down stays drawn as pressed until release, even when
// the pointer has left it.
void DrawnDialog::onPointerMoved(int32_t px, int32_t py) {
  (void)px;
  (void)py;
}

void DrawnDialog::onPointerButton(bool down, int32_t px, int32_t py) {
  if (down) {
    // Comes before the control lookup, which returns early over the title bar because no control
    // is found there.
    closePressed = onCloseBox(px, py);
    Control* c = at(px, py);
    if (!c) return;
    if (takesFocus(*c) || isTextBox(*c)) focus = int32_t(c - controls.data());
    if (isButton(*c)) c->pressed = true;
    if (isField(*c)) {
      // Undoes the drawing: 30 pixels into the field with scroll 2 is (30 - 3) / 8 + 2 = 5. The
      // clamp puts a click beyond the text at its end.
      const int32_t column = (px - c->x - 3) / ShellFont::kWidth + c->scroll;
      c->cursor = size_t(std::clamp(column, 0, int32_t(c->text.size())));
    }
    if (isTextBox(*c) && (c->layout.style & kStyleVerticalScroll) &&
        px >= c->x + c->w - kScrollBarWidth) {
      // The upper half of the bar scrolls up, the lower half down, a page at a time.
      const int32_t page = std::max(textRows(*c) - 1, 1);
      scrollText(*c, py < c->y + c->h / 2 ? -page : page);
    }
    return;
  }
  // Like a button, the close box needs both press and release on it; sliding off before letting go
  // cancels the click.
  if (closePressed && onCloseBox(px, py)) queueCommand(kCancel);
  closePressed = false;
  Control* c = at(px, py);
  for (Control& control : controls) {
    // A button clicks when the pointer is let go over the button it went down on.
    if (control.pressed && &control == c) queueCommand(control.layout.id);
    // Cleared on all controls, so a release elsewhere ends the press without a command.
    control.pressed = false;
  }
}

void DrawnDialog::onWheel(int32_t lines, int32_t px, int32_t py) {
  Control* c = at(px, py);
  // A text box under the pointer comes first; otherwise the wheel goes to the focused control,
  // which may be no text box either.
  if ((!c || !isTextBox(*c)) && focus >= 0) c = &controls[size_t(focus)];
  if (c && isTextBox(*c)) scrollText(*c, lines);
}

void DrawnDialog::draw(RgbCanvas& canvas) const {
  canvas.fillRect(x, y, w, h, kFace);
  canvas.frameRect(x, y, w, h, kLight, kDark);
  canvas.frameRect(x + 1, y + 1, w - 2, h - 2, kFace, kShadow);
  const int32_t barX = x + kBorder, barY = y + kBorder, barW = w - 2 * kBorder;
  canvas.fillRect(barX, barY, barW, kTitleHeight, kHighlight);
  // The clip ends a title bar's height before the right edge, so a long title does not run under
  // the close box.
  font.draw(canvas, barX + 4, barY + 2, title, kHighlightText, barX, barY,
            barX + barW - kTitleHeight, barY + kTitleHeight);
  if (style & kStyleSystemMenu) {
    const int32_t size = kTitleHeight - 4;
    const int32_t bx = barX + barW - 2 - size, by = barY + 2;
    canvas.fillRect(bx, by, size, size, kFace);
    canvas.frameRect(bx, by, size, size, kLight, kDark);
    font.draw(canvas, bx + (size - ShellFont::kWidth) / 2, by, "x", kText, bx, by, bx + size,
              by + size);
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    const bool focused = int32_t(i) == focus;
    switch (c.layout.kind) {
      case DialogControl::PushButton:
      case DialogControl::DefaultButton:
        drawButton(canvas, c, focused);
        break;
      case DialogControl::Edit:
        if (isTextBox(c))
          drawTextBox(canvas, c);
        else
          drawField(canvas, c, focused);
        break;
      case DialogControl::GroupBox:
        drawGroupBox(canvas, c);
        break;
      case DialogControl::StaticText:
        drawStatic(canvas, c);
        break;
    }
  }
}

void DrawnDialog::drawButton(RgbCanvas& canvas, const Control& c, bool focused) const {
  int32_t bx = c.x, by = c.y, bw = c.w, bh = c.h;
  canvas.fillRect(bx, by, bw, bh, kFace);
  if (c.layout.kind == DialogControl::DefaultButton || focused) {
    canvas.frameRect(bx, by, bw, bh, kDark, kDark);
    // The dark outline takes one pixel on each side, and the rest of the button is drawn within
    // the smaller rectangle, so the control keeps its outer size.
    ++bx, ++by, bw -= 2, bh -= 2;
  }
  if (c.pressed) {
    canvas.frameRect(bx, by, bw, bh, kShadow, kShadow);
  } else {
    canvas.frameRect(bx, by, bw, bh, kLight, kDark);
    canvas.frameRect(bx + 1, by + 1, bw - 2, bh - 2, kFace, kShadow);
  }
  // Moves the caption a pixel right and down, so the button looks pushed in.
  const int32_t shift = c.pressed ? 1 : 0;
  const int32_t tx = bx + (bw - ShellFont::width(c.text.size())) / 2 + shift;
  const int32_t ty = by + (bh - ShellFont::kHeight) / 2 + shift;
  font.draw(canvas, tx, ty, c.text, kText, bx + 2, by + 1, bx + bw - 2, by + bh - 1);
  if (focused) canvas.frameRect(bx + 3, by + 3, bw - 6, bh - 6, kShadow, kShadow);
}

void DrawnDialog::drawField(RgbCanvas& canvas, const Control& c, bool focused) const {
  canvas.fillRect(c.x, c.y, c.w, c.h, kWhite);
  canvas.frameRect(c.x, c.y, c.w, c.h, kShadow, kLight);
  canvas.frameRect(c.x + 1, c.y + 1, c.w - 2, c.h - 2, kDark, kFace);
  std::string shown = c.text;
  // One star for each byte keeps the cursor column and the scroll position valid for the masked
  // text.
  if (c.layout.style & kStylePassword) shown.assign(c.text.size(), '*');
  // substr throws when the start lies past the end, hence the limit.
  shown = shown.substr(std::min(size_t(c.scroll), shown.size()));
  const int32_t tx = c.x + 3, ty = c.y + (c.h - ShellFont::kHeight) / 2;
  font.draw(canvas, tx, ty, shown, kText, c.x + 2, c.y + 2, c.x + c.w - 2, c.y + c.h - 2);
  if (focused) {
    const int32_t cx = tx + (int32_t(c.cursor) - c.scroll) * ShellFont::kWidth;
    canvas.fillRect(cx, ty, 1, ShellFont::kHeight, kText);
  }
}

void DrawnDialog::drawTextBox(RgbCanvas& canvas, const Control& c) const {
  // A read-only text: its cells white on the light grey of the control, black writing.
  canvas.fillRect(c.x, c.y, c.w, c.h, kFace);
  canvas.frameRect(c.x, c.y, c.w, c.h, kShadow, kLight);
  canvas.frameRect(c.x + 1, c.y + 1, c.w - 2, c.h - 2, kDark, kFace);
  const bool bar = c.layout.style & kStyleVerticalScroll;
  const int32_t right = c.x + c.w - 2 - (bar ? kScrollBarWidth : 0);
  const std::vector<std::string> lines = wrapText(c.text, size_t(textColumns(c)));
  const int32_t rows = textRows(c);
  for (int32_t row = 0; row < rows && c.scroll + row < int32_t(lines.size()); ++row) {
    const std::string& line = lines[size_t(c.scroll + row)];
    const int32_t ty = c.y + 2 + row * ShellFont::kHeight;
    // White goes only behind the characters of the line, cut off at the scroll bar; the rest of
    // the row keeps the grey.
    canvas.fillRect(c.x + 3, ty, std::min(ShellFont::width(line.size()), right - c.x - 3),
                    ShellFont::kHeight, kWhite);
    font.draw(canvas, c.x + 3, ty, line, kText, c.x + 2, c.y + 2, right, c.y + c.h - 2);
  }
  if (!bar) return;
  const int32_t bx = right, by = c.y + 2, bh = c.h - 4;
  canvas.fillRect(bx, by, kScrollBarWidth, bh, rgb(224, 224, 224));
  canvas.frameRect(bx, by, kScrollBarWidth, kScrollBarWidth, kLight, kDark);
  canvas.frameRect(bx, by + bh - kScrollBarWidth, kScrollBarWidth, kScrollBarWidth, kLight, kDark);
  // Arrow heads: rows of growing width, pointing up on the top button and down on the bottom one.
  for (int32_t row = 0; row < 4; ++row) {
    const int32_t half = row, mid = bx + kScrollBarWidth / 2;
    // The rows are 1, 3, 5 and 7 pixels wide; the next line mirrors them from the bottom edge.
    canvas.fillRect(mid - half, by + 5 + row, 2 * half + 1, 1, kText);
    canvas.fillRect(mid - half, by + bh - 5 - row - 1, 2 * half + 1, 1, kText);
  }
  const int32_t total = int32_t(lines.size());
  if (total > rows) {
    const int32_t track = bh - 2 * kScrollBarWidth;
    // The thumb's share of the track is the visible share of the text, but at least 8 pixels. With
    // a track of 72, 7 rows and 28 lines it is 18 high; at the last scroll position, 21, it starts
    // 54 down and ends exactly with the track.
    const int32_t thumb = std::max(track * rows / total, 8);
    const int32_t top =
        by + kScrollBarWidth + (track - thumb) * c.scroll / std::max(total - rows, 1);
    canvas.fillRect(bx, top, kScrollBarWidth, thumb, kFace);
    canvas.frameRect(bx, top, kScrollBarWidth, thumb, kLight, kDark);
  }
}

void DrawnDialog::drawGroupBox(RgbCanvas& canvas, const Control& c) const {
  // The frame starts half a text line down, so that its top edge runs through the middle of the
  // caption.
  const int32_t top = c.y + ShellFont::kHeight / 2;
  canvas.frameRect(c.x, top, c.w, c.h - ShellFont::kHeight / 2, kShadow, kLight);
  canvas.frameRect(c.x + 1, top + 1, c.w - 2, c.h - ShellFont::kHeight / 2 - 2, kLight, kShadow);
  // The caption is drawn without a clip rectangle, so it is cut to the whole characters that fit.
  const int32_t room = std::max((c.w - 16) / ShellFont::kWidth, 0);
  const std::string caption = c.text.substr(0, size_t(room));
  // Wipes the frame behind the caption, with 2 pixels to spare on either side.
  canvas.fillRect(c.x + 6, c.y, ShellFont::width(caption.size()) + 4, ShellFont::kHeight, kFace);
  font.draw(canvas, c.x + 8, c.y, caption, kText);
}

void DrawnDialog::drawStatic(RgbCanvas& canvas, const Control& c) const {
  const int32_t columns = std::max(c.w / ShellFont::kWidth, 1);
  const std::vector<std::string> lines = wrapText(c.text, size_t(columns));
  // Lines below the control's height are not skipped but cut off by the clip rectangle, so the
  // last one may show in part.
  for (size_t row = 0; row < lines.size(); ++row)
    font.draw(canvas, c.x, c.y + int32_t(row) * ShellFont::kHeight, lines[row], kText, c.x, c.y,
              c.x + c.w, c.y + c.h);
}

// Gives the dialog's state as JSON: the title, the texts keyed by control id, and the focused id
// or -1, as in "items":{"1":"OK"},"focus":1. A password shows only its length, as stars.
std::string DrawnDialog::describe() const {
  std::string out = "{\"title\":" + jsonText(title) + ",\"items\":{";
  bool first = true;
  for (const Control& c : controls) {
    if (!first) out += ",";
    first = false;
    std::string shown = c.text;
    if (c.layout.style & kStylePassword) shown.assign(c.text.size(), '*');
    out += "\"" + std::to_string(c.layout.id) + "\":" + jsonText(shown);
  }
  const int32_t focusedId = focus >= 0 ? controls[size_t(focus)].layout.id : -1;
  return out + "},\"focus\":" + std::to_string(focusedId) + "}";
}
