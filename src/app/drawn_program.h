// The program of the drawn front ends (the Linux and the browser programs): the Windows program's
// start-up, main-loop pass and shutdown over a drawn window, whatever front end shows it. Each
// front end only opens its display between construction and start, and runs the passes.
#pragma once

#include <cstdint>
#include <memory>

#include "app/drawn_shell_dialogs.h"
#include "shell/drawn_message_boxes.h"
#include "shell/drawn_window.h"

class Game;

class DrawnProgram {
 public:
  // Start-up up to the window with its shell: the settings read, the registration request set up,
  // the window made with its menu and button column and translated.
  explicit DrawnProgram(const char* title);
  // Shutdown: "time" written, the window and the game released.
  ~DrawnProgram();
  DrawnProgram(const DrawnProgram&) = delete;
  DrawnProgram& operator=(const DrawnProgram&) = delete;

  DrawnWindow& window() { return *window_; }
  // The game, once started.
  Game* game() { return game_.get(); }
  // The program that has started and not yet ended, if any (a page asks its game's state).
  static DrawnProgram* current() { return current_; }
  // The rest of start-up once the front end shows the window: the message boxes over it, the
  // sound effects' mixer and the game.
  void start(DrawnFront& front);
  // One pass of the main loop: the front end's events, a frame, the picture shown, the command
  // of the pass, the score offer, the dialogs asked for, F1. False once the program is to end.
  bool runPass();

 private:
  // The frame's key sample into the shell's trace when it changed.
  void traceFrameKeys();

  DrawnFront* front = nullptr;
  std::unique_ptr<DrawnWindow> window_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<DrawnShellDialogs> dialogs;
  std::unique_ptr<DrawnMessageBoxes> messageBoxes;
  uint8_t tracedKeys = 0;
  static inline DrawnProgram* current_ = nullptr;
};
