// The screen image: the back buffer every scene object draws into unless told otherwise. Its
// owner (the application's services) hands it over once it exists; the window gives it its size
// and its pixels. Until then there is none, and nothing is drawn on it.
#pragma once

class Image;

Image* screen();
// nullptr takes the screen away (its owner is going).
void setScreen(Image* image);
