// The six buttons beside the play field, added to the window's bar in their order.
#pragma once

class ButtonBar;

// Adds the buttons to a bar that is laid out; their heights and the bar's top margin of 2 fill the
// picture's 319 pixels.
void addShellButtons(ButtonBar& bar);
