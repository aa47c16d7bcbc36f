// The entry function: start-up, the main loop and shutdown.
#include <windows.h>

#include <memory>
#include <optional>

#include "app/app_state.h"
#include "app/button_column.h"
#include "app/commands.h"
#include "app/dialog_steps.h"
#include "app/last_login.h"
#include "app/main_loop_pass.h"
#include "app/message_dialogs.h"
#include "app/online_steps.h"
#include "app/pending_score.h"
#include "app/replay_command.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "game/game.h"
#include "platform/game_window.h"
#include "resource_ids.h"
#include "sys/key_state.h"
#include "text/built_in_catalogue.h"

namespace {

// Runs the Windows program from start to end: WinMain reads the settings into the shared AppState,
// builds the window and the game on the shared services, and repeats passes until the window is
// asked to quit. A pass pumps messages, runs and shows a frame, carries out the command taken from
// the window, and ends in finishPass, which reaches the dialogs through WindowDialogs.
const char kTitle[] = "Plimo Adventures";

// The shell's dialogs, owned by the game window.
class WindowDialogs : public ShellDialogs {
 public:
  WindowDialogs(GameWindow& windowIn, Game& gameIn) : window(windowIn), game(gameIn) {}
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // argument, and hides the free function.
  void askRegisterQuestion() override { ::askRegisterQuestion(window); }
  void openRegistrationDialog() override { openRegistration(window, game); }
  void openInfoDialog() override { ::openInfoDialog(window); }

 private:
  GameWindow& window;
  Game& game;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  // The one switch: a replay played without a window, for the tests and the server's tools.
  if (const std::optional<int> code = runReplayCommand(commandLine)) return *code;
  AppState& app = appState();
  app.infoRequested = false;
  app.registerQueryRequested = false;
  app.registrationRequested = false;
  app.musicOn = true;
  app.soundFxOn = true;

  char keyPath[200];
  settingsKeyPath(kTitle, keyPath, sizeof keyPath);
  // Must come before the reads of "lastLogin" and "time" below, which use the opened store.
  settingsStore().open(keyPath);

  // An Enter still held from starting the program must not reach the game.
  while (sys::use<sys::KeyState>().downOrPressed(sys::kKeyReturn)) {
  }

  readLastLogin(settingsStore(), app);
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
  addShellButtons(window->buttonBar());
  window->create();

  shared.catalogue.attachWindow(window->handle());
  shared.catalogue.setButtonBar(&window->buttonBar());
  shared.catalogue.load(builtInCatalogue);

  auto game = std::make_unique<Game>(shared.forGame());
  game->attachWindow(window.get());
  app.infoTitle = nullptr;
  app.infoBody = nullptr;
  WindowDialogs dialogs(*window, *game);

  while (!window->quitRequested()) {
    window->pumpMessages();
    game->runFrame();
    window->present();
    switch (carryOutCommand(window->takeCommand(), *game, app, shared.catalogue)) {
      case ShellAction::Quit:
        // The loop tests quitRequested only at its top, so finishPass still runs once more after
        // this.
        window->quit();
        break;
      case ShellAction::OpenSendGameDialog:
        openSendGame(*window, *game);
        break;
      case ShellAction::OpenMakerWebPage:
        openMakerWebPage();
        break;
      case ShellAction::None:
        break;
    }
    finishPass(*game, app, dialogs);
  }

  // The total read at start is added only here: a storedPlayTime of 600 and a runPlayTime of 50
  // write 650.
  settingsStore().writeDword("time", app.runPlayTime + app.storedPlayTime);
  // dialogs still holds references to the window and the game, so it must not be used from here
  // on.
  window.reset();
  game.reset();
  return 0;
}
