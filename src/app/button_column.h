// The six buttons beside the play field, added to the window's bar in their order.
#pragma once

class ButtonBar;

// Lays the bar out beside the play field (from x 422, 130 wide, a top margin of 2) and adds the
// buttons; their heights and the margin fill the picture's 319 pixels.
void addShellButtons(ButtonBar& bar);
