// The column of push buttons beside the play field. (Layout only until the buttons themselves
// land: it reserves the column's width.)
#pragma once

#include <cstdint>

class ButtonBar {
 public:
  virtual ~ButtonBar() = default;
  void setLayout(int32_t x, int32_t y, int32_t width) {
    nextX = x;
    nextY = y;
    columnWidth = width;
    laidOut = true;
  }
  // The column plus its 2-pixel gap to the picture.
  int32_t width() const { return columnWidth + 2; }
  // Command of the button whose child window is the given one; 0 when none is.
  uint16_t commandFor(const void* /*childWindow*/) const { return 0; }
  void createButtons(void* /*parentWindow*/) {}
  void moveAll(int32_t /*dx*/, int32_t /*dy*/) {}

 private:
  bool laidOut = false;
  int32_t columnWidth = 0;
  int32_t nextX = 0;
  int32_t nextY = 0;
};
