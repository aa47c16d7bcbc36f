// The game run without a window: the real core over the null back ends, a virtual clock and
// scripted keys, with the shell's part of each main-loop pass (the command the game posted, the
// score offer, F1). The runner, its bot and the tests drive the game through it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/dialog_steps.h"
#include "engine/game_window_link.h"
#include "game/game.h"
#include "scripted_keys.h"
#include "virtual_clock.h"

class Palette;

// No window, so no dialogs: each one the shell would open is closed at once, every question
// answered "no".
class NoDialogs : public ShellDialogs {
 public:
  void askRegisterQuestion() override {}
  void openRegistrationDialog() override {}
  void openInfoDialog() override {}
  void openSendGame() override {}
};

class HeadlessSession : public GameWindowLink {
 public:
  struct Options {
    uint32_t seed = 1;
    Game::Audience audience = Game::Gamer;
    std::optional<int32_t> level;  // the level counter before the first build
  };

  explicit HeadlessSession(const Options& options);
  ~HeadlessSession() override;

  // One pass of the main loop: the frame, then the command it posted, the score offer and F1.
  void step();

  Game& game() { return *game_; }
  ScriptedKeys& keys() { return keys_; }
  // Frames run so far, after the one the session starts with (the frame that makes the title
  // current and clears the keys); the next step runs frame number frames().
  uint32_t frames() const { return frames_; }
  // The palette of the last drawn frame; none before the first.
  const Palette* shownPalette() const { return palette_; }
  // Whether the last frame was drawn into the screen (late frames are not).
  bool lastFrameDrawn() const { return drawn_; }
  int32_t levelsCleared() const { return levelsCleared_; }
  int32_t livesLost() const { return livesLost_; }

  void setPalette(Palette* palette) override;
  void postCommand(uint16_t command) override { command_ = command; }

 private:
  VirtualClock clock_;
  ScriptedKeys keys_;
  std::unique_ptr<Game> game_;
  const Palette* palette_ = nullptr;
  bool drawn_ = false;
  NoDialogs noDialogs_;
  uint16_t command_ = 0;
  uint32_t frames_ = 0;
  int32_t levelsCleared_ = 0;
  int32_t livesLost_ = 0;
};
