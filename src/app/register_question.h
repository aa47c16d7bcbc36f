// Whether to register the new best score: "yes" sets registrationRequested, "no" only closes;
// Escape and the close box do nothing.
#pragma once

#include "platform/dialog_view.h"

class TextCatalogue;
struct AppState;

class RegisterQuestion : public DialogLogic {
 public:
  RegisterQuestion(AppState& app, const TextCatalogue& catalogue)
      : app(app), catalogue(catalogue) {}
  void open(DialogView& view) override;
  void command(DialogView& view, int32_t id) override;

 private:
  AppState& app;
  const TextCatalogue& catalogue;
};
