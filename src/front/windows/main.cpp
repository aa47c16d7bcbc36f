// The entry function of the Windows program: start-up, the main loop and shutdown.
#include <windows.h>

#include <memory>
#include <optional>

#include "app/app_state.h"
#include "app/button_column.h"
#include "app/main_loop_pass.h"
#include "app/pass_command.h"
#include "app/program_steps.h"
#include "app/replay_command.h"
#include "app/services.h"
#include "front/windows/game_window.h"
#include "front/windows/window_dialogs.h"
#include "game/game.h"
#include "resource_ids.h"
#include "sys/key_state.h"
#include "text/built_in_catalogue.h"

namespace {

const char kTitle[] = "Plimo Adventures";

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  // The one switch: a replay played without a window, for the tests and the server's tools.
  if (const std::optional<int> code = runReplayCommand(commandLine)) return *code;
  startApplicationState(kTitle);
  // An Enter still held from starting the program must not reach the game.
  while (sys::use<sys::KeyState>().downOrPressed(sys::kKeyReturn)) {
  }
  readStartSettings();

  Services& shared = services();
  auto window =
      std::make_unique<GameWindow>(&shared.screen, &shared.sound, &shared.mouse, instance, kTitle);
  window->setMenu(IDR_MAIN_MENU);
  window->setIcon(IDI_MAIN_ICON);
  window->setBackBufferSize(420, 319);
  addShellButtons(window->buttonBar());
  window->create();

  shared.catalogue.attachWindow(window->handle());
  shared.catalogue.setButtonBar(&window->buttonBar());
  shared.catalogue.load(builtInCatalogue);

  auto game = std::make_unique<Game>(shared.forGame());
  game->attachWindow(window.get());
  AppState& app = appState();
  app.infoTitle = nullptr;
  app.infoBody = nullptr;
  WindowDialogs dialogs(*window, *game);

  while (!window->quitRequested()) {
    window->pumpMessages();
    game->runFrame();
    window->present();
    if (carryOutPassCommand(window->takeCommand(), *game, app, shared.catalogue, dialogs))
      window->quit();
    finishPass(*game, app, dialogs);
  }

  savePlayTime();
  window.reset();
  game.reset();
  return 0;
}
