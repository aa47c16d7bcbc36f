// The command table, the score offer and the dialog steps of a main-loop pass on the real game:
// which command acts when, what each one asks of the shell, when a finished game's score is
// offered for registration, and which dialogs a pass opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/fake_clock.h"
#include "app/app_state.h"
#include "app/commands.h"
#include "app/dialog_steps.h"
#include "app/pending_score.h"
#include "app/services.h"
#include "game/game.h"
#include "resource_ids.h"
#include "sys/null/null_resources.h"
#include "text/built_in_catalogue.h"

namespace {

class ShellRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::setResourceDir(PLIMO_ASSET_DIR);
    appState() = AppState();
    pendingScore().set(0);
    services().catalogue.load(builtInCatalogue);
    game = std::make_unique<Game>(services().forGame(), 1u);
    game->runFrame();  // the title becomes current
  }
  void TearDown() override {
    game.reset();
    services().catalogue.reset();
  }

  // The game-over interlude, current and past the frame that admits it (a scene starts frozen
  // until its first update).
  void showInterlude() {
    game->setNextScene(&game->interludeScene);
    game->runFrame();
    game->runFrame();
    ASSERT_EQ(game->currentScene(), &game->interludeScene);
    ASSERT_FALSE(game->interludeScene.isFrozen());
  }

  // The game as the shell sees it in play (no title, not finished) or on the title.
  void stand(bool onTitle, bool gameFinished) {
    game->onTitle = onTitle;
    game->gameFinished = gameFinished;
  }

  FakeClock clock;
  std::unique_ptr<Game> game;
};

struct CommandCase {
  const char* name;
  uint16_t command;
  bool onTitle;
  bool gameFinished;
  ShellAction action;
  bool startRequested;
  bool registrationRequested;
  const char* infoTitle;  // none: no info dialog asked for
  bool musicOn;
  bool soundFxOn;
};

// The switches start opposite to what the "on" commands set, so that each switch command shows.
constexpr bool kMusicBefore = false;
constexpr bool kSoundBefore = true;

const CommandCase kCommandCases[] = {
    {"start on the title", CMD_START_GAME, true, true, ShellAction::None, true, false, nullptr,
     kMusicBefore, kSoundBefore},
    {"start in play", CMD_START_GAME, false, false, ShellAction::None, false, false, nullptr,
     kMusicBefore, kSoundBefore},
    {"start at game over", CMD_START_GAME, false, true, ShellAction::None, false, false, nullptr,
     kMusicBefore, kSoundBefore},
    {"register after the game", CMD_REGISTER, false, true, ShellAction::None, false, true, nullptr,
     kMusicBefore, kSoundBefore},
    {"register in play", CMD_REGISTER, false, false, ShellAction::None, false, false, nullptr,
     kMusicBefore, kSoundBefore},
    {"rules in play", CMD_INFO_GAMERULES, false, false, ShellAction::None, false, false,
     "How to play", kMusicBefore, kSoundBefore},
    {"competition on the title", CMD_INFO_COMPETITION, true, true, ShellAction::None, false, false,
     "Win great prizes!", kMusicBefore, kSoundBefore},
    {"maker info in play", CMD_INFO_MAKER, false, false, ShellAction::None, false, false,
     "About www.nimbari.example", kMusicBefore, kSoundBefore},
    {"send game in play", CMD_SEND_GAME, false, false, ShellAction::OpenSendGameDialog, false,
     false, nullptr, kMusicBefore, kSoundBefore},
    {"maker page in play", CMD_MAKER_WEB, false, false, ShellAction::OpenMakerWebPage, false, false,
     nullptr, kMusicBefore, kSoundBefore},
    {"quit in play", CMD_QUIT, false, false, ShellAction::Quit, false, false, nullptr, kMusicBefore,
     kSoundBefore},
    {"music on", CMD_MUSIC_ON, false, false, ShellAction::None, false, false, nullptr, true,
     kSoundBefore},
    {"music off", CMD_MUSIC_OFF, true, true, ShellAction::None, false, false, nullptr, false,
     kSoundBefore},
    {"sound off", CMD_SOUND_OFF, false, false, ShellAction::None, false, false, nullptr,
     kMusicBefore, false},
    {"sound on", CMD_SOUND_ON, true, true, ShellAction::None, false, false, nullptr, kMusicBefore,
     true},
    {"no command", 0, true, true, ShellAction::None, false, false, nullptr, kMusicBefore,
     kSoundBefore},
    {"unknown id", 40003, false, true, ShellAction::None, false, false, nullptr, kMusicBefore,
     kSoundBefore},
};

TEST_F(ShellRulesTest, EachCommandActsOnlyWhenItsRuleAllows) {
  for (const CommandCase& c : kCommandCases) {
    SCOPED_TRACE(c.name);
    AppState& app = appState();
    app = AppState();
    app.musicOn = kMusicBefore;
    app.soundFxOn = kSoundBefore;
    stand(c.onTitle, c.gameFinished);
    game->startRequested = false;

    EXPECT_EQ(carryOutCommand(c.command, *game, app, services().catalogue), c.action);
    EXPECT_EQ(game->startRequested, c.startRequested);
    EXPECT_EQ(app.registrationRequested, c.registrationRequested);
    EXPECT_FALSE(app.registerQueryRequested);
    EXPECT_EQ(app.infoRequested, c.infoTitle != nullptr);
    if (c.infoTitle) {
      ASSERT_NE(app.infoTitle, nullptr);
      EXPECT_STREQ(app.infoTitle, c.infoTitle);
      ASSERT_NE(app.infoBody, nullptr);
      // The body is a text of the catalogue, not the key or the missing-text marker.
      EXPECT_NE(app.infoBody[0], '[');
      EXPECT_GT(std::strlen(app.infoBody), 20u);
    }
    EXPECT_EQ(app.musicOn, c.musicOn);
    EXPECT_EQ(app.soundFxOn, c.soundFxOn);
    // Only the new-game command touches the game's counters.
    EXPECT_EQ(game->onTitle, c.onTitle);
    EXPECT_EQ(game->gameFinished, c.gameFinished);
  }
}

TEST_F(ShellRulesTest, NewGameIsAllowedInPlayAndResetsTheCounters) {
  stand(false, false);
  game->score->set(730);
  game->lives->set(1);
  EXPECT_EQ(carryOutCommand(CMD_NEW_GAME, *game, appState(), services().catalogue),
            ShellAction::None);
  EXPECT_TRUE(game->onTitle);
  EXPECT_TRUE(game->gameFinished);
  EXPECT_EQ(game->score->get(), 0);
  EXPECT_EQ(game->lives->get(), 3);
}

struct OfferCase {
  const char* name;
  bool gameFinished;
  int32_t score;
  int32_t pending;
  bool frozen;
  bool offered;
};

const OfferCase kOfferCases[] = {
    {"higher score after the game", true, 120, 0, false, true},
    {"higher than a declined one", true, 150, 120, false, true},
    {"lower than a declined one", true, 80, 120, false, false},
    {"equal to the pending one", true, 120, 120, false, false},
    {"game ended at 0", true, 0, 0, false, false},
    {"during the closing freeze", true, 120, 0, true, false},
    {"game still running", false, 120, 0, false, false},
};

TEST_F(ShellRulesTest, ScoreIsOfferedOnlyWhenFinishedHigherAndNotFrozen) {
  showInterlude();
  for (const OfferCase& c : kOfferCases) {
    SCOPED_TRACE(c.name);
    AppState& app = appState();
    app = AppState();
    app.gamePlayTime = 4321;
    app.pendingPlayTime = 17;
    stand(false, c.gameFinished);
    game->score->set(c.score);
    pendingScore().set(c.pending);
    const std::vector<uint8_t> earlierReplay = {1, 2, 3};
    pendingReplay() = earlierReplay;
    if (c.frozen) game->interludeScene.freeze(5);

    EXPECT_EQ(offerScore(*game, app, pendingScore(), pendingReplay()), c.offered);
    EXPECT_EQ(app.registerQueryRequested, c.offered);
    EXPECT_EQ(pendingScore().get(), c.offered ? c.score : c.pending);
    EXPECT_EQ(app.pendingPlayTime, c.offered ? 4321u : 17u);
    // The pending score keeps the replay of the game it came from: the one that just ended.
    ASSERT_FALSE(game->recorder().finished().empty());
    EXPECT_EQ(pendingReplay(), c.offered ? game->recorder().finished() : earlierReplay);

    if (c.frozen) {
      // Once the freeze is over the same score is offered.
      for (int frame = 0; frame < 10 && game->interludeScene.isFrozen(); ++frame) game->runFrame();
      ASSERT_FALSE(game->interludeScene.isFrozen());
      stand(false, c.gameFinished);
      EXPECT_TRUE(offerScore(*game, app, pendingScore(), pendingReplay()));
    }
  }
}

TEST_F(ShellRulesTest, ADeclinedScoreIsNotOfferedAgainButStaysForTheRegisterCommand) {
  showInterlude();
  stand(false, true);
  game->score->set(300);
  AppState& app = appState();
  EXPECT_TRUE(offerScore(*game, app, pendingScore(), pendingReplay()));
  app.registerQueryRequested = false;  // "no" to the question
  EXPECT_FALSE(offerScore(*game, app, pendingScore(), pendingReplay()));
  EXPECT_FALSE(app.registerQueryRequested);
  // The declined score stays for the register command.
  EXPECT_EQ(pendingScore().get(), 300);
  EXPECT_EQ(carryOutCommand(CMD_REGISTER, *game, app, services().catalogue), ShellAction::None);
  EXPECT_TRUE(app.registrationRequested);
}

// Dialogs that stay open for five seconds of the clock; the register question answers as the
// real one does when "yes" is chosen.
class TimedDialogs : public ShellDialogs {
 public:
  TimedDialogs(FakeClock& clockIn, bool yesIn) : clock(clockIn), yes(yesIn) {}
  void askRegisterQuestion() override {
    open("question");
    if (yes && appState().registerQueryRequested) appState().registrationRequested = true;
  }
  void openRegistrationDialog() override { open("registration"); }
  void openInfoDialog() override { open("info"); }
  void openSendGame() override { open("send game"); }

  std::vector<std::string> opened;

 private:
  void open(const char* name) {
    opened.push_back(name);
    clock.time += 5000;
  }
  FakeClock& clock;
  bool yes;
};

struct DialogCase {
  const char* name;
  bool question, registration, info, yes;
  int32_t pending;
  std::vector<std::string> opened;
};

TEST_F(ShellRulesTest, APassOpensTheDialogsAskedForAndTheGameDoesNotCatchUpAfterwards) {
  const DialogCase cases[] = {
      {"nothing asked", false, false, false, false, 120, {}},
      {"question, yes", true, false, false, true, 120, {"question", "registration"}},
      {"question, no", true, false, false, false, 120, {"question"}},
      {"register command with a score", false, true, false, false, 50, {"registration"}},
      {"register command without a score", false, true, false, false, 0, {}},
      {"info text", false, false, true, false, 0, {"info"}},
      {"all in one pass", true, false, true, true, 10, {"question", "registration", "info"}},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppState& app = appState();
    app = AppState();
    app.registerQueryRequested = c.question;
    app.registrationRequested = c.registration;
    app.infoRequested = c.info;
    pendingScore().set(c.pending);
    TimedDialogs dialogs(clock, c.yes);
    game->runFrame();

    openRequestedDialogs(*game, app, pendingScore(), dialogs);
    EXPECT_EQ(dialogs.opened, c.opened);
    EXPECT_FALSE(app.registerQueryRequested);
    EXPECT_FALSE(app.registrationRequested);
    EXPECT_FALSE(app.infoRequested);
    // At most the first frame after a dialog is late; the ones after it wait for their time
    // again instead of running off the seconds the dialog was open.
    const size_t sleepsBefore = clock.sleeps.size();
    for (int frame = 0; frame < 3; ++frame) game->runFrame();
    EXPECT_GE(clock.sleeps.size() - sleepsBefore, 2u);
  }
}

}  // namespace
