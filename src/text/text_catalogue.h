// Key-to-text table for every user-visible text: filled from a catalogue string of
// "|key|<key>|str|<text>" records, answered by lookup with the text of the latest entry for a key.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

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
  // Frees every string and empties all tables.
  void reset();
  // The game window and the button bar whose menu and captions carry catalogue keys.
  void attachWindow(void* windowHandle);
  void setButtonBar(ButtonBar* bar);

  size_t entryCount() const { return keys.size(); }
  void* attachedWindow() const { return window; }
  ButtonBar* attachedButtonBar() const { return buttonBar; }

 private:
  using OwnedText = std::unique_ptr<char[]>;
  void addCopy(const char* key, size_t keyLength, const char* text, size_t textLength);

  // Entries are appended and searched from the back, so the newest comes first.
  std::vector<OwnedText> keys;
  std::vector<OwnedText> texts;
  std::vector<OwnedText> savedMenuTexts;
  std::vector<OwnedText> savedCaptions;
  void* window = nullptr;          // not owned
  ButtonBar* buttonBar = nullptr;  // not owned
  bool captionsTranslated = false;
  bool closing = false;
};
