// The entry function: start-up, the main loop and shutdown.
#include <windows.h>

#include <memory>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/online_steps.h"
#include "app/pending_score.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "game/game.h"
#include "platform/game_window.h"
#include "resource_ids.h"
#include "sys/key_state.h"
#include "text/built_in_catalogue.h"

namespace {

const char kTitle[] = "Plimo Adventures";

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  AppState& app = appState();
  app.infoRequested = false;
  app.registerQueryRequested = false;
  app.registrationRequested = false;
  app.musicOn = true;
  app.soundFxOn = true;

  char keyPath[200];
  settingsKeyPath(kTitle, keyPath, sizeof keyPath);
  settingsStore().open(keyPath);

  // An Enter still held from starting the program must not reach the game.
  while (sys::use<sys::KeyState>().downOrPressed(sys::kKeyReturn)) {
  }

  setUpRegistrationRequest();
  pendingScore().set(0);
  app.pendingPlayTime = 0;
  app.storedPlayTime = settingsStore().readDword("time");

  Services& shared = services();
  auto window =
      std::make_unique<GameWindow>(&shared.screen, &shared.sound, &shared.mouse, instance, kTitle);
  window->setMenu(IDR_MAIN_MENU);
  window->setIcon(IDI_MAIN_ICON);
  window->setBackBufferSize(420, 319);
  window->buttonBar().setLayout(422, 2, 130);
  window->create();

  shared.catalogue.attachWindow(window->handle());
  shared.catalogue.setButtonBar(&window->buttonBar());
  shared.catalogue.load(builtInCatalogue);

  auto game = std::make_unique<Game>(shared.forGame());
  game->attachWindow(window.get());
  app.infoTitle = nullptr;
  app.infoBody = nullptr;

  while (!window->quitRequested()) {
    window->pumpMessages();
    game->runFrame();
    window->present();
    switch (carryOutCommand(window->takeCommand(), *game, app, shared.catalogue)) {
      case ShellAction::Quit:
        window->quit();
        break;
      case ShellAction::OpenSendGameDialog:
        openSendGame(*window, *game);
        break;
      case ShellAction::OpenMakerWebPage:
        openMakerWebPage();
        break;
      default:
        break;
    }
    offerScore(*game, app, pendingScore());
    runRegistrationStep(*window, *game);
    if (sys::use<sys::KeyState>().downOrPressed(sys::kKeyF1)) game->newGame();
  }

  settingsStore().writeDword("time", app.runPlayTime + app.storedPlayTime);
  window.reset();
  game.reset();
  return 0;
}
