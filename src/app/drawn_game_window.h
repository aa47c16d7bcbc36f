// The game's window in the drawn front ends: the drawn window over the services' screen, with the
// menu strip from the menu resource and the button column beside the play field, translated by
// the catalogue. Both the program and the replay viewer show the game in it.
#pragma once

#include <memory>

class DrawnWindow;

// Makes the screen at the window's picture size, the window with its menu and buttons, and loads
// the catalogue into it.
std::unique_ptr<DrawnWindow> makeDrawnGameWindow();
