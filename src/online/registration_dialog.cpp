// The registration dialog's logic.
#include "online/registration_dialog.h"

#include <cstdio>

#include "engine/guarded_counter.h"
#include "engine/shared_state.h"
#include "online/registration.h"
#include "online/registration_request.h"
#include "online/web_addresses.h"
#include "online/web_links.h"
#include "online_dialog_ids.h"
#include "sys/clock.h"
#include "text/text_catalogue.h"

namespace {
// Fills the dialog from the request record and the text catalogue, then turns presses into
// actions. OK leads to send, which reads the login back into the record, lends it the pending
// score and replay, calls registerScore and acts on the resultCode and versionNumber it finds
// there. The pending score and replay are cleared only when the answer is 0 or 1, so after another
// result the same score can be sent again.
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
}  // namespace

const char* RegistrationDialog::text(const char* key) const {
  return context.catalogue->lookup(key);
}

void RegistrationDialog::open(DialogView& view) {
  RegistrationRequest& request = *context.request;
  // Longer catalogue texts are cut to 99 characters and the terminator.
  char title[100];
  std::snprintf(title, sizeof title, "%s%ld%s", text("[reg_head_begin]"),
                static_cast<long>(context.pendingScore->get()), text("[reg_head_end]"));
  view.setTitle(title);
  view.setItemText(IDC_REG_USER_NAME, request.userName);
  view.setItemText(IDC_REG_PASSWORD, request.password);
  view.setItemText(kOk, text("[ok]"));
  view.setItemText(kCancel, text("[cancel]"));
  view.setItemText(IDC_REG_NEW_USER, text("[reg_newuser_btn]"));
  view.setItemText(IDC_REG_USER_GROUP, text("[reg_user_grp]"));
  view.setItemText(IDC_REG_PASSWORD_GROUP, text("[reg_passwd_grp]"));
  view.setItemText(IDC_REG_BODY, text("[reg_body]"));
  // The first thing still to be typed gets the focus; with both known, OK does.
  view.setFocus(!request.userName[0]   ? IDC_REG_USER_NAME
                : !request.password[0] ? IDC_REG_PASSWORD
                                       : kOk);
}

void RegistrationDialog::command(DialogView& view, int32_t id) {
  switch (id) {
    case kCancel:
      view.end();
      break;
    case IDC_REG_NEW_USER:
      openBrowser(redirectAddress("new_user").c_str());
      break;
    case kOk:
      send(view);
      break;
    default:
      break;
  }
}

void RegistrationDialog::send(DialogView& view) {
  RegistrationRequest& request = *context.request;
  // Both record fields have one byte more than their maximum, for the terminator, and the size
  // passed counts it.
  view.itemText(IDC_REG_USER_NAME, request.userName, kMaxUserName + 1);
  view.itemText(IDC_REG_PASSWORD, request.password, kMaxPassword + 1);
  sys::use<sys::Clock>().sleep(10);
  // With either field empty nothing is sent and the button keeps its text, but what was typed is
  // already in the record.
  if (!request.userName[0] || !request.password[0]) return;

  // A copy is sent, because the tamper sign may negate it. The pending score keeps its own value,
  // so a repeated sending starts from the right sign.
  request.sentScore = context.pendingScore->get();
  request.bestGameTime = static_cast<int32_t>(context.pendingPlayTime);
  request.totalPlayTime =
      static_cast<int32_t>(context.shared->runPlayTime + context.storedPlayTime);
  request.sentTamperFlag = context.shared->tamperFlag;
  // The record borrows the replay's bytes without owning them, so the replay must not change until
  // the sending is over. An empty one gives size 0, and the body then has no fr field.
  if (context.pendingReplay) {
    request.sentReplay = context.pendingReplay->data();
    request.sentReplaySize = static_cast<uint32_t>(context.pendingReplay->size());
  }
  view.setItemText(kOk, text("[reg_sending_btn]"));
  registerScore(request);
  // The loan ends here, before the replay may be cleared below; otherwise the record would keep a
  // pointer to bytes no longer in use.
  request.sentScore = 0;
  request.sentReplay = nullptr;
  request.sentReplaySize = 0;

  // A reply without a readable second line gives version 0, which opens nothing. There is no
  // return here: the result code is still handled, so a score registered by the same reply is
  // still cleared.
  if (request.versionNumber > 1) {
    openBrowser(versionAddress(request.versionNumber).c_str());
    view.end();
  }
  switch (request.resultCode) {
    case kResultNoInternetLayer:
      view.setItemText(kOk, text("[reg_again_btn]"));
      openBrowser(dllAddress().c_str());
      break;
    case kResultNoAnswer:
      // The server could not be understood: nothing was registered, so the score stays offered.
      view.setItemText(kOk, text("[reg_again_btn]"));
      break;
    case 2:
      view.setItemText(kOk, text("[reg_again_btn]"));
      openBrowser(redirectAddress("new_user").c_str());
      break;
    case 3:
      view.setItemText(kOk, text("[reg_again_btn]"));
      openBrowser(getpassAddress(request.userName).c_str());
      break;
    case 0:
    case 1: {
      // Cleared before the question is asked, so the registered score is no longer on offer
      // whichever button is pressed.
      context.gameScore->set(0);
      context.pendingScore->set(0);
      if (context.pendingReplay) context.pendingReplay->clear();
      const sys::MessageAnswer answer =
          view.ask(text("[regok_body]"), text("[regok_head]"), sys::MessageButtons::OkCancel);
      // The callback may be unset. It gets the user name alone, not the password.
      if (context.storeLogin) context.storeLogin(request.userName);
      if (answer == sys::MessageAnswer::Ok)
        openMemberPage(kGameId, request.userName, request.password);
      view.end();
      break;
    }
    default:
      // Another failure (a network error number): "Sending..." stays and OK sends again.
      break;
  }
}
