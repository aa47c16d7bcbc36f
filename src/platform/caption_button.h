// One button of the column beside the play field: a scene object kept for its position and its
// place in the bar, with a caption, the command it sends and a standard push button.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene_object.h"
#include "sys/push_button.h"

class CaptionButton : public SceneObject {
 public:
  static constexpr int32_t kCaptionSize = 50;  // 49 characters and the terminator

  CaptionButton(const char* caption, uint16_t command);
  ~CaptionButton() override;

  // A caption of 50 characters or more is replaced by "caption to long"; a button that has its
  // window shows the new caption at once.
  void setCaption(const char* text);
  const char* caption() const { return caption_; }
  void setCommand(uint16_t id) { command = id; }
  void setSize(int32_t widthIn, int32_t heightIn);
  // Makes the push button at the button's position. Whether it wraps its text is decided here,
  // once: by a line feed in the caption or by the height.
  void createWindow(sys::WindowHandle parentWindow);
  // Moves the push button to its position displaced by (dx, dy).
  void moveWindowBy(int32_t dx, int32_t dy);
  sys::WindowHandle child() const { return button ? button->handle() : nullptr; }

  sys::WindowHandle parent = nullptr;
  uint16_t command = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool multiLine = false;

 private:
  char caption_[kCaptionSize] = {};
  std::unique_ptr<sys::PushButton> button;
};
