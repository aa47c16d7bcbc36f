// The send-game dialog: asks the web site, through the browser, to mail the game to friends, as
// many as the user confirms.
#pragma once

#include "online/online_dialogs.h"
#include "platform/dialog_view.h"

class SendGameDialog : public DialogLogic {
 public:
  explicit SendGameDialog(OnlineDialogContext& context) : context(context) {}
  void open(DialogView& view) override;
  void command(DialogView& view, int32_t id) override;

 private:
  OnlineDialogContext& context;
};
