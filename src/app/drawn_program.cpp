// The drawn front ends' start-up, main-loop pass and shutdown.
#include "app/drawn_program.h"

#include "app/app_state.h"
#include "app/button_column.h"
#include "app/commands.h"
#include "app/dialog_steps.h"
#include "app/last_login.h"
#include "app/main_loop_pass.h"
#include "app/online_steps.h"
#include "app/pending_score.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "game/game.h"
#include "resource_ids.h"
#include "text/built_in_catalogue.h"

DrawnProgram::DrawnProgram(const char* title) {
  AppState& app = appState();
  app.infoRequested = false;
  app.registerQueryRequested = false;
  app.registrationRequested = false;
  app.musicOn = true;
  app.soundFxOn = true;

  char keyPath[200];
  settingsKeyPath(title, keyPath, sizeof keyPath);
  settingsStore().open(keyPath);

  readLastLogin(settingsStore(), app);
  setUpRegistrationRequest();
  pendingScore().set(0);
  app.pendingPlayTime = 0;
  app.storedPlayTime = settingsStore().readDword("time");

  Services& shared = services();
  shared.screen.create(DrawnWindow::kPictureWidth, DrawnWindow::kPictureHeight);
  window_ = std::make_unique<DrawnWindow>(&shared.screen, &shared.mouse);
  window_->loadShell(IDR_MAIN_MENU);
  window_->buttonBar().setLayout(422, 2, 130);
  addShellButtons(window_->buttonBar());
  window_->buttonBar().createButtons(window_->handle());
}

void DrawnProgram::start(DrawnFront& frontIn) {
  front = &frontIn;
  window_->attachFront(front);
  messageBoxes = std::make_unique<DrawnMessageBoxes>(*window_);
  sys::install<sys::MessageBoxes>(messageBoxes.get());

  Services& shared = services();
  // Where the Windows program's window opens the sound device: once the window exists.
  shared.sound.openDirectSound(window_->handle());
  shared.catalogue.attachWindow(window_->handle());
  shared.catalogue.setButtonBar(&window_->buttonBar());
  shared.catalogue.load(builtInCatalogue);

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
  front->present();
  switch (carryOutCommand(window_->takeCommand(), *game_, app, services().catalogue)) {
    case ShellAction::Quit:
      window_->leaveFullScreen();
      window_->quit();
      break;
    case ShellAction::OpenSendGameDialog:
      dialogs->openSendGame();
      break;
    case ShellAction::OpenMakerWebPage:
      openMakerWebPage();
      break;
    case ShellAction::None:
      break;
  }
  finishPass(*game_, app, *dialogs);
  return !window_->quitRequested();
}

void DrawnProgram::saveSettings() {
  AppState& app = appState();
  settingsStore().writeDword("time", app.runPlayTime + app.storedPlayTime);
}

DrawnProgram::~DrawnProgram() {
  if (current_ == this) current_ = nullptr;
  saveSettings();
  sys::install<sys::MessageBoxes>(nullptr);
  dialogs.reset();
  window_.reset();
  game_.reset();
}
