// The text catalogue: parsing catalogue strings, the table of owned keys and texts, and lookup.
#include "text/text_catalogue.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kKeyMark = "|key|";
constexpr std::string_view kTextMark = "|str|";
const char kMissing[] = "[translation missing]";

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
  if (!catalogue) return;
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
  keys.clear();
  texts.clear();
  savedMenuTexts.clear();
  savedCaptions.clear();
  captionsTranslated = false;
}

void TextCatalogue::attachWindow(void* windowHandle) {
  window = windowHandle;
}

void TextCatalogue::setButtonBar(ButtonBar* bar) {
  buttonBar = bar;
}
