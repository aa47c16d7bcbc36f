// The page's hidden text input for the drawn text fields.
#include "front/web/text_input.h"

#include <emscripten.h>

#include "front/web/page_keys.h"
#include "front/web/web_display.h"

namespace {

WebDisplay* attached = nullptr;

// The JavaScript below is laid out by hand.
// clang-format off
// The field's Latin-1 text as the page's input holds it; the page's text_input.js does the rest.
EM_JS(void, web_text_input_show, (const char* text, int length, int cursor, int password), {
  var input = Module["plimoTextInput"];
  if (!input) return;
  var shown = "";
  for (var i = 0; i < length; ++i) shown += String.fromCharCode(HEAPU8[text + i]);
  input.show(shown, cursor, password !== 0);
});

EM_JS(void, web_text_input_hide, (), {
  if (Module["plimoTextInput"]) Module["plimoTextInput"].hide();
});
// clang-format on

}  // namespace

void attachTextInput(WebDisplay* display) {
  attached = display;
}

void showTypingField(const TypingField* field) {
  if (!field) {
    web_text_input_hide();
    return;
  }
  web_text_input_show(field->text.data(), int(field->text.size()), int(field->cursor),
                      field->password ? 1 : 0);
}

// What the player typed into the page's input (UTF-8), for the field that takes typing.
extern "C" EMSCRIPTEN_KEEPALIVE void plimo_field_text(const char* utf8) {
  if (!attached || !utf8) return;
  WebDisplay::PageEvent event;
  event.kind = WebDisplay::PageEvent::Typed;
  event.text = latin1Of(utf8);
  if (!event.text.empty()) attached->queue(event);
}

// An editing key pressed in the page's input, by its DOM key value (Backspace, Delete, ArrowLeft,
// ArrowRight, Home, End, Enter, Tab, Escape), with Shift or without.
extern "C" EMSCRIPTEN_KEEPALIVE void plimo_field_key(const char* key, int shift) {
  if (!attached || !key) return;
  PageKey pageKey;
  pageKey.key = key;
  pageKey.shift = shift != 0;
  WebDisplay::PageEvent event;
  event.kind = WebDisplay::PageEvent::ShellKeyPress;
  event.shellKey = shellKeyOf(pageKey);
  if (event.shellKey.key != ShellKey::None) attached->queue(event);
}
