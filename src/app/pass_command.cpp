// The command of a main-loop pass.
#include "app/pass_command.h"

#include "app/commands.h"
#include "app/dialog_steps.h"
#include "app/online_steps.h"

bool carryOutPassCommand(uint16_t command, Game& game, AppState& app,
                         const TextCatalogue& catalogue, ShellDialogs& dialogs) {
  // The command table acts first; only what it returns as a shell action is left to do here.
  switch (carryOutCommand(command, game, app, catalogue)) {
    case ShellAction::Quit:
      return true;
    case ShellAction::OpenSendGameDialog:
      // Goes through the front end's own dialogs, whereas the maker's page needs no window.
      dialogs.openSendGame();
      break;
    case ShellAction::OpenMakerWebPage:
      openMakerWebPage();
      break;
    case ShellAction::None:
      break;
  }
  return false;
}
