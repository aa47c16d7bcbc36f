// The information text's logic.
#include "app/info_dialog.h"

#include "app/app_state.h"
#include "resource_ids.h"
#include "text/text_catalogue.h"

namespace {
constexpr int32_t kOk = 1;
}  // namespace

void InfoDialog::open(DialogView& view) {
  if (app.infoTitle) view.setTitle(app.infoTitle);
  if (app.infoBody) view.setItemText(IDC_INFO_TEXT, app.infoBody);
  view.setItemText(kOk, catalogue.lookup("[ok]"));
}

void InfoDialog::command(DialogView& view, int32_t id) {
  // Only OK closes: Escape arrives as Cancel and is ignored.
  if (id != kOk) return;
  app.infoTitle = nullptr;
  app.infoBody = nullptr;
  view.end();
}
