// Key-to-text table for every user-visible text: filled from a catalogue string of
// "|key|<key>|str|<text>" records, answered by lookup with the text of the latest entry for a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sys/window_handle.h"

class ButtonBar;

class TextCatalogue {
 public:
  // A key longer than this, or a text longer than kMaxTextLength, is not taken from a catalogue
  // string (the sizes of the parser's working buffers, less the terminator).
  static constexpr size_t kMaxKeyLength = 1023;
  static constexpr size_t kMaxTextLength = 8095;

  TextCatalogue() = default;
  virtual ~TextCatalogue();
  TextCatalogue(const TextCatalogue&) = delete;
  TextCatalogue& operator=(const TextCatalogue&) = delete;

  // The text of the most recently added entry with exactly this key, else "[translation
  // missing]". The result stays valid until the next reset, load or the catalogue's end.
  const char* lookup(const char* key) const;
  // Replaces the table by the records of a NUL-terminated catalogue string. Bytes before the
  // first "|key|", a record without "|str|" before the next "|key|", and a record whose key or
  // text is over the limits are skipped; every other record is taken.
  void load(const char* catalogue);
  // Copies both strings and puts the pair in front of the table.
  void addEntry(const char* key, const char* text);
  // Puts the keys back into the menu and the buttons, then frees every string and empties all
  // tables.
  void reset();
  // The game window whose menu bar carries catalogue keys. A window with a menu resets the
  // catalogue first, so it must be attached before load.
  void attachWindow(sys::WindowHandle windowHandle);
  // The button bar whose captions carry catalogue keys.
  void setButtonBar(ButtonBar* bar);

  // The menu bar and its drop-downs show the texts of their keys; a second call translates from
  // the keys again, never from texts.
  void translateMenu();
  void restoreMenu();
  // The same for the non-empty button captions.
  void translateCaptions();
  void restoreCaptions();

  size_t entryCount() const { return keys.size(); }
  sys::WindowHandle attachedWindow() const { return window; }
  sys::MenuHandle attachedMenu() const { return menu; }
  ButtonBar* attachedButtonBar() const { return buttonBar; }

 private:
  using OwnedText = std::unique_ptr<char[]>;
  void parse(const char* catalogue);
  void addCopy(const char* key, size_t keyLength, const char* text, size_t textLength);
  // Walks the menu bar and its drop-downs in order, handing each item's menu and position to
  // visit.
  template <class Visit>
  void walkMenu(Visit visit);

  // Entries are appended and searched from the back, so the newest comes first.
  std::vector<OwnedText> keys;
  std::vector<OwnedText> texts;
  std::vector<OwnedText> savedMenuTexts;
  std::vector<OwnedText> savedCaptions;
  std::vector<int32_t> translatedButtons;  // place in the bar of each saved caption's button
  sys::WindowHandle window = nullptr;      // not owned
  sys::MenuHandle menu = nullptr;          // not owned
  ButtonBar* buttonBar = nullptr;          // not owned
  bool captionsTranslated = false;
  bool closing = false;
};
