// The command table and the score offer.
#include "app/commands.h"

#include "app/app_state.h"
#include "engine/guarded_counter.h"
#include "engine/number_display.h"
#include "game/game.h"
#include "resource_ids.h"
#include "text/text_catalogue.h"

namespace {

void requestInfo(AppState& app, const TextCatalogue& catalogue, const char* head,
                 const char* body) {
  app.infoTitle = catalogue.lookup(head);
  app.infoBody = catalogue.lookup(body);
  app.infoRequested = true;
}

}  // namespace

ShellAction carryOutCommand(uint16_t command, Game& game, AppState& app,
                            const TextCatalogue& catalogue) {
  switch (command) {
    case CMD_NEW_GAME:
      game.newGame();
      break;
    case CMD_START_GAME:
      // Only the title starts play; elsewhere the command is ignored.
      if (game.onTitle) {
        game.resyncClock();
        game.startRequested = true;
      }
      break;
    case CMD_QUIT:
      return ShellAction::Quit;
    case CMD_INFO_GAMERULES:
      requestInfo(app, catalogue, "[txt_info_gamerules_head]", "[txt_info_gamerules_body]");
      break;
    case CMD_INFO_COMPETITION:
      requestInfo(app, catalogue, "[txt_info_compoinfo_head]", "[txt_info_compoinfo_body]");
      break;
    case CMD_INFO_MAKER:
      requestInfo(app, catalogue, "[txt_info_nimbari_head]", "[txt_info_nimbari_body]");
      break;
    case CMD_REGISTER:
      // No registration while a game is being played.
      if (game.gameFinished) app.registrationRequested = true;
      break;
    case CMD_SEND_GAME:
      return ShellAction::OpenSendGameDialog;
    case CMD_MAKER_WEB:
      return ShellAction::OpenMakerWebPage;
    case CMD_MUSIC_ON:
      app.musicOn = true;
      break;
    case CMD_MUSIC_OFF:
      app.musicOn = false;
      break;
    case CMD_SOUND_ON:
      app.soundFxOn = true;
      break;
    case CMD_SOUND_OFF:
      app.soundFxOn = false;
      break;
    default:
      break;
  }
  return ShellAction::None;
}

bool offerScore(Game& game, AppState& app, GuardedCounter& pendingScore,
                std::vector<uint8_t>& pendingReplay) {
  if (!game.gameFinished) return false;
  const int32_t score = game.score->get();
  const int32_t pending = pendingScore.get();
  // The offer waits for the play scene's closing freeze, so it comes on the game-over interlude.
  if (score <= pending || !game.currentScene() || game.currentScene()->isFrozen()) return false;
  pendingScore.set(score);
  // The offer comes in the pass of the frame that ended the game, so the recorder holds this
  // game's replay (none for a game too long to record).
  pendingReplay = game.recorder().finished();
  app.pendingPlayTime = app.gamePlayTime;
  app.registerQueryRequested = true;
  return true;
}
