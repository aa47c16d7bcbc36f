// The shell's steps of a main-loop pass after the frame, the same in every front end: the pass's
// command, then the score offer (the pending score keeps the replay of its game), the dialogs
// asked for during the pass, and F1 as the pass's frame read it. A front end's loop is: pump its
// events, runFrame, present, carryOutPassCommand, finishPass.
#pragma once

#include <cstdint>

class Game;
class ShellDialogs;
class TextCatalogue;
struct AppState;

// The command the window recorded in the pass (carryOutCommand), with what the shell does itself
// for it: the send-game dialog, the maker's page. True when it was Quit, which each window carries
// out its own way.
bool carryOutPassCommand(uint16_t command, Game& game, AppState& app,
                         const TextCatalogue& catalogue, ShellDialogs& dialogs);
void finishPass(Game& game, AppState& app, ShellDialogs& dialogs);
