// Key-to-text table for every user-visible text. (Placeholder until the catalogue lands: every
// lookup answers the missing-translation text.)
#pragma once

class ButtonBar;

class TextCatalogue {
 public:
  TextCatalogue() = default;
  virtual ~TextCatalogue() = default;
  const char* lookup(const char* /*key*/) const { return "[translation missing]"; }
  void attachWindow(void* /*window*/) {}
  void setButtonBar(ButtonBar* /*bar*/) {}
  void load(const char* /*catalogue*/) {}
};
