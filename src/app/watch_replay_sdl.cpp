// The Linux program's replay window.
#include "app/watch_replay_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "app/button_column.h"
#include "app/display_sdl.h"
#include "app/replay_player.h"
#include "app/replay_report.h"
#include "app/services.h"
#include "engine/scene.h"
#include "game/game.h"
#include "resource_ids.h"
#include "shell/drawn_window.h"
#include "text/built_in_catalogue.h"

namespace {

constexpr uint32_t kFrameMs = 40;

}  // namespace

int watchReplay(const char* path) {
  Services& shared = services();
  shared.screen.create(DrawnWindow::kPictureWidth, DrawnWindow::kPictureHeight);
  auto window = std::make_unique<DrawnWindow>(&shared.screen, &shared.mouse);
  window->loadShell(IDR_MAIN_MENU);
  window->buttonBar().setLayout(422, 2, 130);
  addShellButtons(window->buttonBar());
  window->buttonBar().createButtons(window->handle());
  SdlDisplay display(*window);
  if (!display.open("Plimo Adventures")) return 2;
  window->attachFront(&display);
  shared.catalogue.attachWindow(window->handle());
  shared.catalogue.setButtonBar(&window->buttonBar());
  shared.catalogue.load(builtInCatalogue);

  // The replay's own clock keeps every frame on time; the window is paced by the real one. The
  // game goes with the replay's end, so the last picture is shown in a copy of its palette.
  Palette lastPalette;
  uint32_t due = SDL_GetTicks();
  const ReplayOutcome outcome = playReplayFile(
      path,
      [&](uint32_t, bool last, Game& game) {
        Scene* scene = game.currentScene();
        if (scene && last) {
          lastPalette.entries = scene->palette().entries;
          window->setPalette(&lastPalette);
        }
        // A window closed part-way lets the rest play out unseen, at once.
        if (window->quitRequested()) return;
        if (scene && !last) window->setPalette(&scene->palette());
        display.pumpEvents();
        display.present();
        due += kFrameMs;
        const uint32_t now = SDL_GetTicks();
        if (int32_t(due - now) > 0) SDL_Delay(due - now);
      },
      true);
  if (outcome.verdict != ReplayVerdict::Played) {
    std::fprintf(stderr, "plimo: %s: %s\n", path, refusalReason(outcome.verdict));
    return 1;
  }
  std::printf("%s\n", replaySummaryJson(outcome).c_str());
  std::fflush(stdout);
  while (!window->quitRequested()) {
    display.pumpEvents();
    display.present();
    SDL_Delay(kFrameMs);
  }
  return 0;
}
