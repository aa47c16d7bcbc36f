// The headless session: set-up as in the program, and one main-loop pass per step.
#include "headless_session.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/main_loop_pass.h"
#include "app/pending_score.h"
#include "app/services.h"
#include "text/built_in_catalogue.h"

HeadlessSession::HeadlessSession(const Options& options) {
  sys::install<sys::Clock>(&clock_);
  sys::install<sys::KeyState>(&keys_);
  AppState& app = appState();
  app = AppState();
  pendingScore().set(0);
  pendingReplay().clear();
  Services& shared = services();
  shared.screen.create(420, 319);
  shared.screen.fill(0);
  shared.catalogue.load(builtInCatalogue);
  game_ = std::make_unique<Game>(shared.forGame(), options.seed);
  game_->attachWindow(this);
  game_->audience = options.audience;
  if (options.level) game_->level.set(*options.level);
  // The frame that makes the title current clears the keys, as in the program, where it runs
  // before anybody can press one. It runs here, so frame 0 of a run is the first that hears keys.
  game_->runFrame();
}

HeadlessSession::~HeadlessSession() {
  game_.reset();
  sys::install<sys::KeyState>(nullptr);
  sys::install<sys::Clock>(nullptr);
}

void HeadlessSession::setPalette(Palette* palette) {
  palette_ = palette;
  drawn_ = true;
}

void HeadlessSession::step() {
  Game& game = *game_;
  const Scene* before = game.currentScene();
  const int32_t livesBefore = game.lives->get();
  drawn_ = false;
  game.runFrame();
  ++frames_;

  AppState& app = appState();
  const uint16_t command = command_;
  command_ = 0;
  carryOutCommand(command, game, app, services().catalogue);
  finishPass(game, app, noDialogs_);

  const int32_t livesAfter = game.lives->get();
  if (livesAfter < livesBefore && game.currentScene() == &game.playScene)
    livesLost_ += livesBefore - livesAfter;
  if (before == &game.playScene && game.currentScene() == &game.interludeScene &&
      !game.gameFinished)
    ++levelsCleared_;
}
