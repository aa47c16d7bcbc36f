// The send-game dialog's logic.
#include "online/send_game_dialog.h"

#include "online/registration_request.h"
#include "online/web_links.h"
#include "online_dialog_ids.h"
#include "text/text_catalogue.h"

namespace {
// Shows the dialog with the sender taken from the registration record and an empty recipient, and
// on OK passes both texts to sendGameToFriend. The dialog then asks a question whose answer
// decides whether it stays open. Nothing typed here is written back to the record.
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
}  // namespace

void SendGameDialog::open(DialogView& view) {
  const TextCatalogue& catalogue = *context.catalogue;
  view.setTitle(catalogue.lookup("[sendgame_head]"));
  view.setItemText(kOk, catalogue.lookup("[sendgame_send]"));
  view.setItemText(kCancel, catalogue.lookup("[cancel]"));
  view.setItemText(IDC_SEND_SENDER_GROUP, catalogue.lookup("[sendgame_sender]"));
  view.setItemText(IDC_SEND_RECIPIENT_GROUP, catalogue.lookup("[sendgame_recipient]"));
  view.setItemText(IDC_SEND_BODY, catalogue.lookup("[sendgame_body]"));
  view.setItemText(IDC_SEND_SENDER, context.request->userName);
  view.setItemText(IDC_SEND_RECIPIENT, "");
}

void SendGameDialog::command(DialogView& view, int32_t id) {
  if (id == kCancel) {
    view.end();
    return;
  }
  if (id != kOk) return;
  char sender[100];
  char recipient[100];
  // The sizes are those of the local buffers, terminator included, and the texts live only until
  // this call returns.
  view.itemText(IDC_SEND_SENDER, sender, sizeof sender);
  view.itemText(IDC_SEND_RECIPIENT, recipient, sizeof recipient);
  sendGameToFriend(kGameId, sender, recipient);
  const TextCatalogue& catalogue = *context.catalogue;
  // No ends the dialog. After Yes it stays open with the sender kept and the recipient emptied,
  // ready for the next friend.
  if (view.ask(catalogue.lookup("[sent_body]"), catalogue.lookup("[sent_head]"),
               sys::MessageButtons::YesNo) == sys::MessageAnswer::No)
    view.end();
  view.setItemText(IDC_SEND_RECIPIENT, "");
}
