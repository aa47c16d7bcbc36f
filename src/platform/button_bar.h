// The column of push buttons beside the play field: lays the caption buttons out top to bottom,
// makes their windows, moves them with the picture and tells which command a clicked one sends.
// The list's references own the buttons.
#pragma once

#include <cstdint>

#include "engine/object_list.h"
#include "sys/window_handle.h"

class CaptionButton;

class ButtonBar : public ObjectList {
 public:
  ButtonBar() = default;

  void setLayout(int32_t x, int32_t y, int32_t width);
  // Places the button below the previous one with the column's width and the given height and
  // takes it into the list. Before setLayout nothing happens and the button is not taken.
  void addButton(CaptionButton* button, int32_t height);
  // The column plus its 2-pixel gap to the picture.
  int32_t width() const { return columnWidth + 2; }
  void createButtons(sys::WindowHandle parentWindow);
  // Command of the button whose push button is that window (the last one if several are); 0
  // when none is.
  uint16_t commandFor(sys::WindowHandle childWindow);
  // Moves every push button by the picture's displacement (dx, dy) in the client area.
  void moveAll(int32_t dx, int32_t dy);

 private:
  bool laidOut = false;
  int32_t columnWidth = 0;
  int32_t nextX = 0;
  int32_t nextY = 0;
};
