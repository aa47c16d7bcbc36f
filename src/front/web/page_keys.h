// What the page's key events mean to the game and the shell: the game's keys, the shell's key
// names, and typed text in the game's Latin-1, from the DOM's key values ("ArrowLeft", "a", " ").
#pragma once

#include <string>

#include "shell/shell_keys.h"

struct PageKey {
  std::string key;  // the DOM's key value, UTF-8
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The virtual-key code of a game key; 0 for keys the game does not read.
int virtualKeyOf(const PageKey& key);
// The shell's name of a key with its modifiers; key None for keys the shell does not use.
ShellKeyEvent shellKeyOf(const PageKey& key);
// The text a key press types, in Latin-1: one character, or empty for a key that types nothing
// (a named key, a shortcut with Ctrl or Alt alone, a character beyond Latin-1). Ctrl with Alt
// together is AltGr on some systems, which types.
std::string typedTextOf(const PageKey& key);
// UTF-8 text (what a text input of the page holds) in the game's Latin-1: characters beyond it,
// and bytes that are no UTF-8, are left out.
std::string latin1Of(const std::string& utf8);
// Whether the page should keep the browser from acting on the key itself (scrolling on the arrows
// and Space, its own use of F1, Tab or Backspace): every key the game or the shell uses, and
// every key that types; shortcuts of the browser that the shell does not use are left alone.
bool claimsKey(const PageKey& key);
