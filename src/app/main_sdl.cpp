// The entry function of the Linux program: the Windows program's start-up, main loop and shutdown
// over an SDL window with the shell drawn in it.
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/button_column.h"
#include "app/commands.h"
#include "app/dialog_steps.h"
#include "app/display_sdl.h"
#include "app/drawn_shell_dialogs.h"
#include "app/last_login.h"
#include "app/main_loop_pass.h"
#include "app/online_steps.h"
#include "app/pending_score.h"
#include "app/replay_command.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "app/watch_replay_sdl.h"
#include "game/game.h"
#include "resource_ids.h"
#include "shell/drawn_message_boxes.h"
#include "shell/drawn_window.h"
#include "text/built_in_catalogue.h"

namespace {

const char kTitle[] = "Plimo Adventures";

}  // namespace

int main(int argc, char** argv) {
  // Watching a recorded game (`--replay FILE`), or playing one without a window for the tests and
  // the server's tools (`--replay FILE --summary OUT`, the Windows program's switch). Otherwise
  // the command line is ignored, as the Windows program ignores it.
  if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) return watchReplay(argv[2]);
  if (const std::optional<int> code =
          runReplayCommand(std::vector<std::string>(argv + 1, argv + argc)))
    return *code;
  AppState& app = appState();
  app.infoRequested = false;
  app.registerQueryRequested = false;
  app.registrationRequested = false;
  app.musicOn = true;
  app.soundFxOn = true;

  char keyPath[200];
  settingsKeyPath(kTitle, keyPath, sizeof keyPath);
  settingsStore().open(keyPath);

  readLastLogin(settingsStore(), app);
  setUpRegistrationRequest();
  pendingScore().set(0);
  app.pendingPlayTime = 0;
  app.storedPlayTime = settingsStore().readDword("time");

  Services& shared = services();
  shared.screen.create(DrawnWindow::kPictureWidth, DrawnWindow::kPictureHeight);
  auto window = std::make_unique<DrawnWindow>(&shared.screen, &shared.mouse);
  window->loadShell(IDR_MAIN_MENU);
  window->buttonBar().setLayout(422, 2, 130);
  addShellButtons(window->buttonBar());
  window->buttonBar().createButtons(window->handle());
  SdlDisplay display(*window);
  if (!display.open(kTitle)) return 1;
  window->attachFront(&display);
  DrawnMessageBoxes messageBoxes(*window);
  sys::install<sys::MessageBoxes>(&messageBoxes);
  // Where the Windows program's window opens the sound device: once the window exists.
  shared.sound.openDirectSound(window->handle());

  shared.catalogue.attachWindow(window->handle());
  shared.catalogue.setButtonBar(&window->buttonBar());
  shared.catalogue.load(builtInCatalogue);

  auto game = std::make_unique<Game>(shared.forGame());
  game->attachWindow(window.get());
  app.infoTitle = nullptr;
  app.infoBody = nullptr;
  DrawnShellDialogs dialogs(*window, *game);

  while (!window->quitRequested()) {
    display.pumpEvents();
    game->runFrame();
    display.present();
    switch (carryOutCommand(window->takeCommand(), *game, app, shared.catalogue)) {
      case ShellAction::Quit:
        window->leaveFullScreen();
        window->quit();
        break;
      case ShellAction::OpenSendGameDialog:
        dialogs.openSendGame();
        break;
      case ShellAction::OpenMakerWebPage:
        openMakerWebPage();
        break;
      case ShellAction::None:
        break;
    }
    finishPass(*game, app, dialogs);
  }

  settingsStore().writeDword("time", app.runPlayTime + app.storedPlayTime);
  sys::install<sys::MessageBoxes>(nullptr);
  window.reset();
  game.reset();
  return 0;
}
