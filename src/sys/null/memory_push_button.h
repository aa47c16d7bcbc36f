// Native stand-in for push buttons: a button is a record in memory whose handle is its own
// address, so tests can read back what a real button would show.
#pragma once

#include <cstdint>
#include <string>

#include "sys/push_button.h"

namespace sys {

class MemoryPushButton : public PushButton {
 public:
  ~MemoryPushButton() override;
  bool create(WindowHandle parent, const char* caption, bool multiLine, int32_t x, int32_t y,
              int32_t width, int32_t height) override;
  WindowHandle handle() const override {
    return created ? const_cast<MemoryPushButton*>(this) : nullptr;
  }
  void setText(const char* text) override;
  void move(int32_t x, int32_t y, int32_t width, int32_t height) override;

  bool created = false;
  WindowHandle parent = nullptr;
  std::string text;
  bool multiLine = false;
  int32_t x = 0, y = 0, width = 0, height = 0;  // in the parent's client area
  int32_t moves = 0;
};

// The live button whose handle this is, or none (also for a handle no button has).
MemoryPushButton* memoryPushButton(WindowHandle handle);
// Makes every later create() fail, as when the system refuses the child window.
void denyMemoryPushButtons(bool deny);

}  // namespace sys
