// The replay player.
#include "app/replay_player.h"

#include <cstdio>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/services.h"
#include "engine/game_window_link.h"
#include "game/game.h"
#include "game/replay_format.h"
#include "online/crc32.h"
#include "sys/clock.h"
#include "sys/key_state.h"
#include "text/built_in_catalogue.h"

namespace {

// Time moves only when the game sleeps, so every frame is on time: each one is drawn, and the
// run takes no longer than its computation.
class ReplayClock : public sys::Clock {
 public:
  uint32_t now() override { return time; }
  void sleep(uint32_t ms) override { time += ms; }
  void useFinestPeriod() override {}

 private:
  uint32_t time = 100000;
};

// The keys of the frame being played, as the frame reads them.
class ReplayKeys : public sys::KeyState {
 public:
  bool downOrPressed(int virtualKey) override {
    switch (virtualKey) {
      case sys::kKeyLeft:
        return has(KeyBitLeft);
      case sys::kKeyRight:
        return has(KeyBitRight);
      case sys::kKeyUp:
        return has(KeyBitUp);
      case sys::kKeyDown:
        return has(KeyBitDown);
      case sys::kKeySpace:
        return has(KeyBitSpace);
      case sys::kKeyReturn:
        return has(KeyBitEnter);
      case sys::kKeyF1:
        return has(KeyBitF1);
      default:
        return false;
    }
  }
  bool gameWindowInFront() override { return !has(KeyBitNotInFront); }

  uint8_t bits = 0;

 private:
  bool has(uint8_t bit) const { return (bits & bit) != 0; }
};

// No window: the command the game posts is kept for the pass, and drawn frames go nowhere.
class ReplayWindow : public GameWindowLink {
 public:
  void setPalette(Palette*) override {}
  void postCommand(uint16_t command) override { this->command = command; }

  uint16_t command = 0;
};

uint32_t screenDigest(Game& game) {
  const Image& screen = services().screen;
  uint32_t crc = 0;
  for (int32_t y = 0; y < screen.height(); ++y)
    crc = crc32Update(crc, screen.pixels.row(y), size_t(screen.width()));
  if (Scene* scene = game.currentScene()) {
    const sys::PaletteColour* colours = scene->palette().colours();
    for (int i = 0; i < 256; ++i) {
      const uint8_t rgb[3] = {colours[i].red, colours[i].green, colours[i].blue};
      crc = crc32Update(crc, rgb, sizeof rgb);
    }
  }
  return crc;
}

bool sameBuild(const BuildIdentity& a, const BuildIdentity& b) {
  for (int i = 0; i < kBuildIdentitySize; ++i)
    if (a.bytes[i] != b.bytes[i]) return false;
  return true;
}

}  // namespace

ReplayOutcome playReplay(const uint8_t* data, size_t size, const ReplayFrameObserver& observer,
                         bool drawEveryFrame) {
  ReplayOutcome outcome;
  Replay replay;
  switch (decodeReplay(data, size, replay)) {
    case ReplayRead::Ok:
      break;
    case ReplayRead::Unreadable:
      outcome.verdict = ReplayVerdict::Unreadable;
      return outcome;
    case ReplayRead::OverTheLimits:
      outcome.verdict = ReplayVerdict::OverTheLimits;
      return outcome;
  }
  outcome.build = replay.build;
  if (!sameBuild(replay.build, buildIdentity())) {
    outcome.verdict = ReplayVerdict::UnknownBuild;
    return outcome;
  }
  outcome.verdict = ReplayVerdict::Played;

  ReplayClock clock;
  ReplayKeys keys;
  ReplayWindow window;
  sys::install<sys::Clock>(&clock);
  sys::install<sys::KeyState>(&keys);
  AppState& app = appState();
  app = AppState();
  // Sound plays no part in the game; a replay is silent.
  app.musicOn = false;
  app.soundFxOn = false;
  Services& shared = services();
  shared.screen.create(420, 319);
  shared.screen.fill(0);
  shared.catalogue.load(builtInCatalogue);
  {
    // The seed is the recorded start's business: the first frame on the title takes it over.
    Game game(shared.forGame(), 1u);
    game.attachWindow(&window);
    // The frame that makes the title current, as in the program before any key is heard: a
    // scene's first frame only ends the freeze it is made with, so play could not start in it.
    keys.bits = 0;
    game.runFrame();
    game.startFrom(replay.start);
    game.setDrawing(drawEveryFrame);
    uint32_t remaining = replay.frames;
    for (const ReplayRun& run : replay.runs) {
      keys.bits = run.keys;
      for (uint32_t i = 0; i < run.frames; ++i) {
        const Scene* before = game.currentScene();
        const int32_t livesBefore = game.lives->get();
        if (remaining == 1) {
          // The final picture owes nothing to the ones before it.
          shared.screen.fill(0);
          game.setDrawing(true);
        }
        game.runFrame();
        --remaining;
        if (observer) observer(outcome.frames, remaining == 0, game);
        ++outcome.frames;
        const int32_t livesAfter = game.lives->get();
        if (livesAfter < livesBefore && game.currentScene() == &game.playScene)
          outcome.livesLost += livesBefore - livesAfter;
        if (before == &game.playScene && game.currentScene() == &game.interludeScene &&
            !game.gameFinished)
          ++outcome.levelsCleared;
        // The recording ended with this frame, before the shell's steps of its pass.
        if (remaining == 0) break;
        const uint16_t command = window.command;
        window.command = 0;
        carryOutCommand(command, game, app, shared.catalogue);
        if (game.frameKeys().has(KeyBitF1)) game.newGame();
      }
    }
    outcome.finished = game.currentScene() == &game.interludeScene && game.gameFinished;
    outcome.score = game.score->get();
    outcome.level = game.level.get();
    outcome.lives = game.lives->get();
    outcome.scene = sceneName(game);
    outcome.digest = screenDigest(game);
  }
  sys::install<sys::KeyState>(nullptr);
  sys::install<sys::Clock>(nullptr);
  return outcome;
}

ReplayOutcome playReplayFile(const std::string& path, const ReplayFrameObserver& observer,
                             bool drawEveryFrame) {
  ReplayOutcome outcome;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return outcome;
  // One byte more than a replay may have tells an oversized file without reading it whole.
  std::vector<uint8_t> bytes(kMaxReplayBytes + 1);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return outcome;
  return playReplay(bytes.data(), got, observer, drawEveryFrame);
}
