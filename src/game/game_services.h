// What the game borrows from the application for its whole life: the sound output, the text
// catalogue and the two input devices.
#pragma once

class KeyboardDevice;
class MouseDevice;
class SoundDevice;
class TextCatalogue;

struct GameServices {
  SoundDevice* sound;
  TextCatalogue* catalogue;
  KeyboardDevice* keyboard;
  MouseDevice* mouse;
};
