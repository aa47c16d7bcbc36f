// The register question's logic.
#include "app/register_question.h"

#include "app/app_state.h"
#include "resource_ids.h"
#include "text/text_catalogue.h"

void RegisterQuestion::open(DialogView& view) {
  view.setItemText(IDC_QUESTION_YES, catalogue.lookup("[yes]"));
  view.setItemText(IDC_QUESTION_NO, catalogue.lookup("[no]"));
  // Without the request flag the dialog still gets its button texts, but no title, question or
  // focus.
  if (app.registerQueryRequested) {
    view.setTitle(catalogue.lookup("[regquery_head]"));
    view.setItemText(IDC_QUESTION_TEXT, catalogue.lookup("[regquery_body]"));
    view.setFocus(IDC_QUESTION_YES);
  }
}

void RegisterQuestion::command(DialogView& view, int32_t id) {
  if (id == IDC_QUESTION_YES) {
    // The flag is tested again, so a "yes" to a question nobody requested only closes the dialog.
    // An id other than the two buttons leaves it open.
    if (app.registerQueryRequested) app.registrationRequested = true;
    view.end();
  } else if (id == IDC_QUESTION_NO) {
    view.end();
  }
}
