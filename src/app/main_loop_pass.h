// The shell's steps of a main-loop pass after the frame's command, the same in every front end:
// the score offer (the pending score keeps the replay of its game), the dialogs asked for during
// the pass, and F1 as the pass's frame read it. A front end's loop is: pump its events, runFrame,
// present, carryOutPassCommand (app/pass_command.h), finishPass.
#pragma once

class Game;
class ShellDialogs;
struct AppState;

void finishPass(Game& game, AppState& app, ShellDialogs& dialogs);
