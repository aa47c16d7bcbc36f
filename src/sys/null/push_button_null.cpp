// Native push buttons: records in memory, see memory_push_button.h.
#include <set>

#include "sys/null/memory_push_button.h"

namespace sys {
namespace {

// Records what a real button would show in the fields of MemoryPushButton. A successful create
// enters the button in a process-wide set and the destructor takes it out, so memoryPushButton can
// check a handle without reading through it. Until create succeeds, setText and move change
// nothing.
std::set<const MemoryPushButton*>& liveButtons() {
  static std::set<const MemoryPushButton*> buttons;
  return buttons;
}
// Tested only in create, so buttons that already exist keep working.
bool denied = false;

}  // namespace

MemoryPushButton::~MemoryPushButton() {
  liveButtons().erase(this);
}

bool MemoryPushButton::create(WindowHandle parentIn, const char* caption, bool multiLineIn,
                              int32_t xIn, int32_t yIn, int32_t widthIn, int32_t heightIn) {
  if (denied) return false;
  created = true;
  parent = parentIn;
  text = caption ? caption : "";
  multiLine = multiLineIn;
  x = xIn;
  y = yIn;
  width = widthIn;
  height = heightIn;
  liveButtons().insert(this);
  return true;
}

void MemoryPushButton::setText(const char* textIn) {
  if (created) text = textIn ? textIn : "";
}

void MemoryPushButton::move(int32_t xIn, int32_t yIn, int32_t widthIn, int32_t heightIn) {
  if (!created) return;
  x = xIn;
  y = yIn;
  width = widthIn;
  height = heightIn;
  // Counts a move to the same place too; the position given to create is not counted.
  ++moves;
}

MemoryPushButton* memoryPushButton(WindowHandle handle) {
  auto* button = static_cast<MemoryPushButton*>(handle);
  return liveButtons().count(button) ? button : nullptr;
}

void denyMemoryPushButtons(bool deny) {
  denied = deny;
}

template <>
std::unique_ptr<PushButton> makePlatform<PushButton>() {
  return std::make_unique<MemoryPushButton>();
}

}  // namespace sys
