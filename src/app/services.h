// The application-wide services: the back buffer, the sound output, the text catalogue and the
// two input devices. One static instance lives for the whole run.
#pragma once

#include "audio/sound_device.h"
#include "engine/keyboard_device.h"
#include "engine/mouse_device.h"
#include "game/game_services.h"
#include "gfx/image.h"
#include "text/text_catalogue.h"

class Services {
 public:
  Services();
  virtual ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The members the game works with, handed down to it.
  GameServices forGame();

  Image screen;
  SoundDevice sound;
  TextCatalogue catalogue;
  KeyboardDevice keyboard;
  MouseDevice mouse;
};

Services& services();
