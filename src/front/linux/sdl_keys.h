// What the Linux program's SDL events mean to the game and the shell: the game's keys, the
// shell's key names, typed text in the game's Latin-1.
#pragma once

#include <SDL.h>

#include <string>

#include "shell/shell_keys.h"

// The virtual-key code of a game key; 0 for keys the game does not read.
int virtualKeyOf(SDL_Keycode key);
// The shell's name of a key with its modifiers; key None for keys the shell does not use.
ShellKeyEvent shellKeyOf(const SDL_Keysym& sym);
// Typed UTF-8 text in Latin-1; characters beyond it are dropped.
std::string latin1Of(const char* utf8);
