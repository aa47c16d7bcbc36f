// The text catalogue: parsing catalogue strings, the table of owned keys and texts, and lookup.
#include "text/text_catalogue.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "engine/scene_object.h"
#include "platform/button_bar.h"
#include "platform/caption_button.h"
#include "sys/menu_bar.h"

namespace {

constexpr std::string_view kKeyMark = "|key|";
constexpr std::string_view kTextMark = "|str|";
const char kMissing[] = "[translation missing]";
// Menu texts are read into buffers of this size, so at most 199 bytes of an item are kept.
constexpr int32_t kMenuTextSize = 200;

}  // namespace

TextCatalogue::~TextCatalogue() {
  // The window may already be gone: nothing may be written back into it from here on.
  closing = true;
  reset();
}

const char* TextCatalogue::lookup(const char* key) const {
  if (!key) return kMissing;
  for (size_t i = keys.size(); i-- > 0;)
    if (std::strcmp(keys[i].get(), key) == 0) return texts[i].get();
  return kMissing;
}

void TextCatalogue::load(const char* catalogue) {
  reset();
  if (catalogue) parse(catalogue);
  translateMenu();
  translateCaptions();
  if (window) sys::use<sys::MenuBar>().redraw(window);
}

void TextCatalogue::parse(const char* catalogue) {
  const std::string_view all(catalogue);
  constexpr size_t npos = std::string_view::npos;
  size_t cursor = all.find(kKeyMark);
  while (cursor != npos) {
    const size_t keyStart = cursor + kKeyMark.size();
    const size_t mark = all.find(kTextMark, keyStart);
    size_t next = all.find(kKeyMark, keyStart);
    if (mark == npos || (next != npos && next < mark)) {
      // No text follows this key: the record is dropped, the next one is read as usual.
      cursor = next;
      continue;
    }
    const size_t textStart = mark + kTextMark.size();
    next = all.find(kKeyMark, textStart);
    const size_t textEnd = next == npos ? all.size() : next;
    const size_t keyLength = mark - keyStart;
    const size_t textLength = textEnd - textStart;
    if (keyLength <= kMaxKeyLength && textLength <= kMaxTextLength)
      addCopy(catalogue + keyStart, keyLength, catalogue + textStart, textLength);
    cursor = next;
  }
}

void TextCatalogue::addEntry(const char* key, const char* text) {
  if (!key) key = "";
  if (!text) text = "";
  addCopy(key, std::strlen(key), text, std::strlen(text));
}

void TextCatalogue::addCopy(const char* key, size_t keyLength, const char* text,
                            size_t textLength) {
  OwnedText keyCopy(new char[keyLength + 1]);
  std::memcpy(keyCopy.get(), key, keyLength);
  keyCopy[keyLength] = '\0';
  OwnedText textCopy(new char[textLength + 1]);
  std::memcpy(textCopy.get(), text, textLength);
  textCopy[textLength] = '\0';
  keys.push_back(std::move(keyCopy));
  texts.push_back(std::move(textCopy));
}

void TextCatalogue::reset() {
  restoreMenu();
  restoreCaptions();
  keys.clear();
  texts.clear();
  savedMenuTexts.clear();
  savedCaptions.clear();
  captionsTranslated = false;
}

void TextCatalogue::attachWindow(sys::WindowHandle windowHandle) {
  window = windowHandle;
  sys::MenuBar& menus = sys::use<sys::MenuBar>();
  const sys::MenuHandle bar = window ? menus.menuOf(window) : nullptr;
  if (bar && menus.isMenu(bar)) {
    reset();
    menu = bar;
  }
}

void TextCatalogue::setButtonBar(ButtonBar* bar) {
  buttonBar = bar;
}

template <class Visit>
void TextCatalogue::walkMenu(Visit visit) {
  sys::MenuBar& menus = sys::use<sys::MenuBar>();
  for (int32_t top = 0; top < menus.itemCount(menu); ++top) {
    visit(menu, top);
    const sys::MenuHandle dropDown = menus.subMenu(menu, top);
    if (!menus.isMenu(dropDown)) continue;
    for (int32_t item = 0; item < menus.itemCount(dropDown); ++item) visit(dropDown, item);
  }
}

void TextCatalogue::translateMenu() {
  sys::MenuBar& menus = sys::use<sys::MenuBar>();
  if (!menus.isMenu(menu)) return;
  restoreMenu();
  walkMenu([&](sys::MenuHandle items, int32_t position) {
    OwnedText saved(new char[kMenuTextSize]);
    menus.itemText(items, position, saved.get(), kMenuTextSize);
    menus.setItemText(items, position, lookup(saved.get()));
    savedMenuTexts.push_back(std::move(saved));
  });
}

void TextCatalogue::restoreMenu() {
  // While closing, the window and the menu may be gone: the texts are only freed.
  if (closing) {
    savedMenuTexts.clear();
    return;
  }
  sys::MenuBar& menus = sys::use<sys::MenuBar>();
  if (!menus.isMenu(menu) || savedMenuTexts.empty()) return;
  size_t next = 0;
  walkMenu([&](sys::MenuHandle items, int32_t position) {
    if (next < savedMenuTexts.size())
      menus.setItemText(items, position, savedMenuTexts[next++].get());
  });
  savedMenuTexts.clear();
}

void TextCatalogue::translateCaptions() {
  if (!buttonBar) return;
  restoreCaptions();
  int32_t index = 0;
  for (SceneObject* o = buttonBar->first(); o; o = buttonBar->next(), ++index) {
    auto* button = static_cast<CaptionButton*>(o);
    if (button->caption()[0] == '\0') continue;
    const size_t length = std::strlen(button->caption());
    OwnedText saved(new char[length + 1]);
    std::memcpy(saved.get(), button->caption(), length + 1);
    button->setCaption(lookup(saved.get()));
    savedCaptions.push_back(std::move(saved));
    translatedButtons.push_back(index);
  }
  captionsTranslated = true;
}

void TextCatalogue::restoreCaptions() {
  if (!captionsTranslated || !buttonBar) return;
  // While closing, the buttons may be gone: the captions are only freed.
  if (!closing) {
    size_t next = 0;
    int32_t index = 0;
    for (SceneObject* o = buttonBar->first(); o && next < savedCaptions.size();
         o = buttonBar->next(), ++index) {
      // Exactly the buttons that were translated, even where a text came out empty.
      if (translatedButtons[next] != index) continue;
      static_cast<CaptionButton*>(o)->setCaption(savedCaptions[next++].get());
    }
  }
  savedCaptions.clear();
  translatedButtons.clear();
  captionsTranslated = false;
}
