// The page's hidden text input (index.html, #typing-field): the phone's own keyboard for the drawn
// dialogs' text fields. A phone types only into a real input that has the focus, so while a
// field of a dialog takes typing the module shows it here (Module.plimoTextInput.show: its text,
// cursor and whether it is the password) and this input takes the focus, holding the same text.
// What the player types or takes back is handed to the module as typed text and editing keys
// (Module._plimo_field_text, _plimo_field_key), as the keyboard's reach the field; Enter (the
// keyboard's Done) confirms, Tab and Escape do as in the dialog. When no field takes typing the
// input is emptied and let go: the password stays in it no longer than its field has the focus.
(function() {
  "use strict";
  // A page that cannot run the game (page.js said why) has nothing here to do.
  if (!window.Module) return;
  var input = document.getElementById("typing-field");
  var form = document.getElementById("typing");
  var canvas = document.getElementById("canvas");
  var shown = false;
  var mirrored = "";  // what the input held after the last change the module has heard of
  var cursor = 0;     // where the field's cursor is, as far as this side moved it

  function withText(text, call) {
    var size = Module.lengthBytesUTF8(text) + 1;
    var address = Module._malloc(size);
    Module.stringToUTF8(text, address, size);
    call(address);
    Module._free(address);
  }

  function key(name, shift) {
    withText(name, function(address) { Module._plimo_field_key(address, shift ? 1 : 0); });
  }

  // Moves the field's cursor to a place in its text.
  function moveTo(place) {
    if (place === cursor) return;
    if (place === 0) key("Home");
    else if (place === mirrored.length) key("End");
    else for (; cursor !== place; cursor += place > cursor ? 1 : -1) {
      key(place > cursor ? "ArrowRight" : "ArrowLeft");
    }
    cursor = place;
  }

  // The field takes only the game's Latin-1: anything else is taken out of the input at once, so
  // the input and the field keep the same text.
  function keptText() {
    var value = input.value;
    var kept = value.replace(/[^\x20-\x7e\xa0-\xff]/g, "");
    if (kept !== value) {
      var at = input.selectionStart - (value.length - kept.length);
      input.value = kept;
      input.setSelectionRange(Math.max(0, at), Math.max(0, at));
    }
    return kept;
  }

  input.addEventListener("input", function() {
    if (!shown) {
      input.value = "";
      return;
    }
    var now = keptText(), before = mirrored;
    // What changed: the same start and the same end, and between them what went and what came.
    var start = 0;
    while (start < now.length && start < before.length && now[start] === before[start]) ++start;
    var endNow = now.length, endBefore = before.length;
    while (endNow > start && endBefore > start && now[endNow - 1] === before[endBefore - 1]) {
      --endNow;
      --endBefore;
    }
    moveTo(endBefore);
    for (; cursor > start; --cursor) key("Backspace");
    mirrored = now;
    var added = now.slice(start, endNow);
    if (added) {
      withText(added, function(address) { Module._plimo_field_text(address); });
      cursor += added.length;
    }
    moveTo(input.selectionStart);
  });

  // Keys pressed in the input are the input's: the module's own key handler (on the window) does
  // not see them, and those the field needs from the keyboard itself are handed on.
  var FIELD_KEYS = {"Enter": true, "Tab": true, "Escape": true};
  function keyEvent(event) {
    if (event.target !== input) return;
    event.stopImmediatePropagation();
    if (event.type !== "keydown" || event.isComposing) {
      if (shown && event.type === "keyup") moveTo(input.selectionStart);
      return;
    }
    if (!FIELD_KEYS[event.key]) return;
    event.preventDefault();
    if (shown) key(event.key, event.shiftKey);
  }
  window.addEventListener("keydown", keyEvent, true);
  window.addEventListener("keyup", keyEvent, true);
  // A keyboard whose Done sends no Enter submits the form instead.
  form.addEventListener("submit", function(event) {
    event.preventDefault();
    if (shown) key("Enter");
  });
  // A keyboard put away (iOS's Done) comes back with a tap on the game while a field takes
  // typing: a phone opens its keyboard only for a focus given in the player's own gesture.
  canvas.addEventListener("click", function() {
    if (shown && document.activeElement !== input) input.focus({preventScroll: true});
  });

  Module.plimoTextInput = {
    show: function(text, at, password) {
      shown = true;
      var type = password ? "password" : "text";
      if (input.type !== type) {
        input.type = type;
        input.autocomplete = password ? "current-password" : "username";
        input.setAttribute("aria-label", password ? "The dialog's password"
                                                  : "The dialog's text field");
      }
      if (input.value !== text) input.value = text;
      mirrored = text;
      cursor = at;
      if (document.activeElement !== input) input.focus({preventScroll: true});
      input.setSelectionRange(at, at);
    },
    hide: function() {
      shown = false;
      input.value = "";
      mirrored = "";
      cursor = 0;
      // The game takes the keys again, wherever the focus went meanwhile (a phone's keyboard
      // put away blurs the input).
      if (document.activeElement === input) input.blur();
      canvas.focus({preventScroll: true});
    }
  };
})();
