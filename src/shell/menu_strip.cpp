// The drawn menu bar.
#include "shell/menu_strip.h"

#include <algorithm>
#include <cstring>

#include "shell/command_keys.h"
#include "shell/shell_colours.h"
#include "shell/shell_font.h"
#include "sys/menu_bar.h"

namespace {

constexpr int32_t kItemHeight = 16;
constexpr int32_t kPadding = 8;

// Folds A to Z only; other Latin-1 letters stay as they are, whatever the locale.
std::string lower(std::string text) {
  for (char& c : text) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The key beside an item, unless the item's own text names it already ("New game (F1)").
std::string labelFor(const std::string& text, uint16_t command) {
  const std::string label = keyLabelOf(command);
  if (label.empty() || lower(text).find(lower(label)) != std::string::npos) return "";
  return label;
}

}  // namespace

// Rebuilds the list from the menu bar seam. openIndex is not touched, which is why itemAt, covers
// and draw check it against the list's size before indexing.
void MenuStrip::refresh() {
  menus.clear();
  sys::MenuBar& bar = sys::use<sys::MenuBar>();
  const sys::MenuHandle menu = bar.menuOf(window);
  if (!bar.isMenu(menu)) return;
  char text[200];
  int32_t x = 0;
  for (int32_t i = 0; i < bar.itemCount(menu); ++i) {
    DropDown dropDown;
    bar.itemText(menu, i, text, sizeof text);
    dropDown.text = text;
    dropDown.x = x;
    // Headings stand edge to edge: one 60 pixels wide at x 0 puts the next at x 60, so topAt finds
    // no gap between them.
    dropDown.width = ShellFont::width(dropDown.text.size()) + 2 * kPadding;
    x += dropDown.width;
    const sys::MenuHandle sub = bar.subMenu(menu, i);
    // A heading without a drop-down of its own gets no entries, as the test fails before the first
    // round.
    for (int32_t k = 0; bar.isMenu(sub) && k < bar.itemCount(sub); ++k) {
      Entry entry;
      bar.itemText(sub, k, text, sizeof text);
      entry.text = text;
      entry.command = uint16_t(bar.itemId(sub, k));
      dropDown.items.push_back(entry);
    }
    menus.push_back(dropDown);
  }
}

// Worked out anew from the entries each time, so drawing and hit tests share one geometry. The
// width takes the longest text and the longest key label, with three characters between them if
// there is a label. Three items are 3 * 16 + 4 = 52 pixels high, the 4 being the frame's two
// pixels above and below.
MenuStrip::Box MenuStrip::boxOf(const DropDown& dropDown) const {
  size_t textWidth = 0, labelWidth = 0;
  for (const Entry& e : dropDown.items) {
    textWidth = std::max(textWidth, e.text.size());
    labelWidth = std::max(labelWidth, labelFor(e.text, e.command).size());
  }
  Box box;
  box.x = dropDown.x;
  box.y = kHeight;
  box.width = ShellFont::width(textWidth + labelWidth + (labelWidth ? 3 : 0)) + 2 * kPadding + 4;
  box.height = int32_t(dropDown.items.size()) * kItemHeight + 4;
  return box;
}

void MenuStrip::open(int32_t index) {
  openIndex = index;
  hot = -1;
  pressedItem = -1;
}

void MenuStrip::close() {
  openIndex = -1;
  hot = -1;
  pressedItem = -1;
}

int32_t MenuStrip::topAt(int32_t x, int32_t y) const {
  if (y < 0 || y >= kHeight) return -1;
  for (size_t i = 0; i < menus.size(); ++i)
    if (x >= menus[i].x && x < menus[i].x + menus[i].width) return int32_t(i);
  return -1;
}

int32_t MenuStrip::itemAt(int32_t x, int32_t y) const {
  if (openIndex < 0 || size_t(openIndex) >= menus.size()) return -1;
  const Box box = boxOf(menus[size_t(openIndex)]);
  if (x < box.x || x >= box.x + box.width || y < box.y + 2 || y >= box.y + box.height - 2)
    return -1;
  // The frame's two pixels are taken off first: 20 pixels below the box's top is (20 - 2) / 16 =
  // 1, the second item.
  const int32_t item = (y - box.y - 2) / kItemHeight;
  return item < int32_t(menus[size_t(openIndex)].items.size()) ? item : -1;
}

bool MenuStrip::covers(int32_t x, int32_t y) const {
  // The whole width of the bar counts, also right of the last heading, so a click there does not
  // reach the game.
  if (y >= 0 && y < kHeight) return true;
  if (openIndex < 0 || size_t(openIndex) >= menus.size()) return false;
  const Box box = boxOf(menus[size_t(openIndex)]);
  return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

uint16_t MenuStrip::key(const ShellKeyEvent& event) {
  // Without menus there is nothing to open, and the remainders by count below would divide by
  // zero.
  if (menus.empty()) return 0;
  if (!isOpen()) {
    if (event.key == ShellKey::F10 || event.key == ShellKey::Alt) open(0);
    return 0;
  }
  const int32_t count = int32_t(menus.size());
  const int32_t items = int32_t(menus[size_t(openIndex)].items.size());
  switch (event.key) {
    case ShellKey::Escape:
    case ShellKey::F10:
    case ShellKey::Alt:
      close();
      break;
    case ShellKey::Left:
      // Adding count keeps the remainder from going negative: from the first of three menus, (0 +
      // 3 - 1) % 3 = 2, the last.
      open((openIndex + count - 1) % count);
      break;
    case ShellKey::Right:
      open((openIndex + 1) % count);
      break;
    case ShellKey::Down:
      // With nothing highlighted hot is -1, so Down lands on 0; from the last item it wraps to the
      // first.
      if (items) hot = (hot + 1) % items;
      break;
    case ShellKey::Up:
      // Both -1 and 0 go to the last item: with four items, 4 - 1 = 3.
      if (items) hot = (hot <= 0 ? items : hot) - 1;
      break;
    case ShellKey::Enter:
    case ShellKey::Space:
      if (hot >= 0 && hot < items) {
        // The command is copied before close, which sets openIndex to -1 and so takes away the
        // index used here.
        const uint16_t command = menus[size_t(openIndex)].items[size_t(hot)].command;
        close();
        return command;
      }
      // Enter or Space with nothing highlighted highlights the first item and gives no command
      // yet.
      if (items) hot = 0;
      break;
    default:
      break;
  }
  return 0;
}

// A choice needs the press and the release on the same item. Pressing a heading opens its
// drop-down, or closes it if it is the open one, and a press elsewhere closes the strip.
uint16_t MenuStrip::pointerButton(bool down, int32_t x, int32_t y) {
  const int32_t top = topAt(x, y);
  const int32_t item = itemAt(x, y);
  if (down) {
    if (top >= 0) {
      if (top == openIndex)
        close();
      else
        open(top);
    } else if (item >= 0) {
      pressedItem = item;
      hot = item;
    } else {
      close();
    }
    return 0;
  }
  if (pressedItem >= 0 && item == pressedItem) {
    const uint16_t command = menus[size_t(openIndex)].items[size_t(item)].command;
    close();
    return command;
  }
  // Let go off the item: the press is forgotten, but the drop-down stays open.
  pressedItem = -1;
  return 0;
}

void MenuStrip::pointerMoved(int32_t x, int32_t y) {
  if (!isOpen()) return;
  const int32_t top = topAt(x, y);
  // Moving along the bar with a drop-down open switches to the heading under the pointer. The test
  // against openIndex keeps a move within one heading from resetting the highlight.
  if (top >= 0 && top != openIndex) {
    open(top);
    return;
  }
  const int32_t item = itemAt(x, y);
  // Off the items the last highlight stays, so the arrow keys go on from there.
  if (item >= 0) hot = item;
}

void MenuStrip::draw(RgbCanvas& canvas) const {
  canvas.fillRect(0, 0, canvas.width(), kHeight, kFace);
  canvas.fillRect(0, kHeight - 1, canvas.width(), 1, kShadow);
  for (size_t i = 0; i < menus.size(); ++i) {
    const DropDown& d = menus[i];
    const bool isOpenOne = int32_t(i) == openIndex;
    if (isOpenOne) canvas.frameRect(d.x, 0, d.width, kHeight - 1, kShadow, kLight);
    font.draw(canvas, d.x + kPadding, 1, d.text, kText);
  }
  if (openIndex < 0 || size_t(openIndex) >= menus.size()) return;
  const DropDown& d = menus[size_t(openIndex)];
  const Box box = boxOf(d);
  canvas.fillRect(box.x, box.y, box.width, box.height, kFace);
  canvas.frameRect(box.x, box.y, box.width, box.height, kLight, kDark);
  canvas.frameRect(box.x + 1, box.y + 1, box.width - 2, box.height - 2, kFace, kShadow);
  for (size_t k = 0; k < d.items.size(); ++k) {
    const Entry& e = d.items[k];
    const int32_t iy = box.y + 2 + int32_t(k) * kItemHeight;
    const bool isHot = int32_t(k) == hot;
    if (isHot) canvas.fillRect(box.x + 2, iy, box.width - 4, kItemHeight, kHighlight);
    const Rgb colour = isHot ? kHighlightText : kText;
    font.draw(canvas, box.x + kPadding, iy + 1, e.text, colour);
    const std::string label = labelFor(e.text, e.command);
    // Labels are right-aligned: each starts its own width before the right padding, so they end in
    // one line.
    font.draw(canvas, box.x + box.width - kPadding - ShellFont::width(label.size()), iy + 1, label,
              colour);
  }
}
