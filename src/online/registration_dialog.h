// The registration dialog: logs a member in and sends the score offered for registration; what
// the server answers decides the button's text, the page opened and whether the dialog ends.
#pragma once

#include "online/online_dialogs.h"
#include "platform/dialog_view.h"

class RegistrationDialog : public DialogLogic {
 public:
  explicit RegistrationDialog(OnlineDialogContext& context) : context(context) {}
  void open(DialogView& view) override;
  void command(DialogView& view, int32_t id) override;

 private:
  void send(DialogView& view);
  const char* text(const char* key) const;

  OnlineDialogContext& context;
};
