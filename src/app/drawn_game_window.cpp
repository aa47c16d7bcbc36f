// The drawn game window.
#include "app/drawn_game_window.h"

#include "app/button_column.h"
#include "app/services.h"
#include "resource_ids.h"
#include "shell/drawn_window.h"
#include "text/built_in_catalogue.h"

// Builds the window over the shared screen and mouse in a fixed order: screen, window, menu,
// buttons, then texts.
std::unique_ptr<DrawnWindow> makeDrawnGameWindow() {
  Services& shared = services();
  shared.screen.create(DrawnWindow::kPictureWidth, DrawnWindow::kPictureHeight);
  auto window = std::make_unique<DrawnWindow>(&shared.screen, &shared.mouse);
  window->loadShell(IDR_MAIN_MENU);
  addShellButtons(window->buttonBar());
  window->buttonBar().createButtons(window->handle());
  shared.catalogue.attachWindow(window->handle());
  shared.catalogue.setButtonBar(&window->buttonBar());
  // Loaded last, once the catalogue has both the window and the bar, whose captions are still keys
  // up to here.
  shared.catalogue.load(builtInCatalogue);
  return window;
}
