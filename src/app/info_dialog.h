// The information text: infoTitle as the title and infoBody in a scrolling read-only box; only OK
// closes it, forgetting both.
#pragma once

#include "platform/dialog_view.h"

class TextCatalogue;
struct AppState;

class InfoDialog : public DialogLogic {
 public:
  InfoDialog(AppState& app, const TextCatalogue& catalogue) : app(app), catalogue(catalogue) {}
  void open(DialogView& view) override;
  void command(DialogView& view, int32_t id) override;

 private:
  AppState& app;
  const TextCatalogue& catalogue;
};
