// The drawn front ends' start-up, main-loop pass and shutdown.
#include "app/drawn_program.h"

#include <string>

#include "app/app_state.h"
#include "app/drawn_game_window.h"
#include "app/main_loop_pass.h"
#include "app/pass_command.h"
#include "app/program_steps.h"
#include "app/services.h"
#include "game/game.h"
#include "shell/shell_trace.h"

DrawnProgram::DrawnProgram(const char* title) {
  startApplicationState(title);
  readStartSettings();
  window_ = makeDrawnGameWindow();
}

void DrawnProgram::start(DrawnFront& frontIn) {
  front = &frontIn;
  window_->attachFront(front);
  messageBoxes = std::make_unique<DrawnMessageBoxes>(*window_);
  sys::install<sys::MessageBoxes>(messageBoxes.get());

  Services& shared = services();
  // Where the Windows program's window opens the sound device: once the window exists.
  shared.sound.openDirectSound(window_->handle());

  game_ = std::make_unique<Game>(shared.forGame());
  game_->attachWindow(window_.get());
  AppState& app = appState();
  app.infoTitle = nullptr;
  app.infoBody = nullptr;
  dialogs = std::make_unique<DrawnShellDialogs>(*window_, *game_);
  current_ = this;
}

bool DrawnProgram::runPass() {
  if (!game_ || window_->quitRequested()) return false;
  AppState& app = appState();
  front->pumpEvents();
  game_->runFrame();
  traceFrameKeys();
  front->present();
  if (carryOutPassCommand(window_->takeCommand(), *game_, app, services().catalogue, *dialogs)) {
    window_->leaveFullScreen();
    window_->quit();
  }
  finishPass(*game_, app, *dialogs);
  return !window_->quitRequested();
}

void DrawnProgram::traceFrameKeys() {
  // Only changes, so a trace of a long game stays short; the tests of keys and pads read them.
  const uint8_t bits = game_->frameKeys().bits;
  if (bits == tracedKeys || !shellTracing()) return;
  tracedKeys = bits;
  shellTrace("{\"event\":\"frame-keys\",\"bits\":" + std::to_string(bits) + "}");
}

DrawnProgram::~DrawnProgram() {
  if (current_ == this) current_ = nullptr;
  savePlayTime();
  sys::install<sys::MessageBoxes>(nullptr);
  dialogs.reset();
  window_.reset();
  game_.reset();
}
