// The command of a main-loop pass, the same in every front end: the command table's rules, and
// what the shell does itself for a command (the send-game dialog, the maker's page). Kept apart
// from the end of the pass (app/main_loop_pass.h), which the headless runner and the benchmarks
// take without the online services.
#pragma once

#include <cstdint>

class Game;
class ShellDialogs;
class TextCatalogue;
struct AppState;

// The command the window recorded in the pass (carryOutCommand), with what the shell does itself
// for it. True when it was Quit, which each window carries out its own way.
bool carryOutPassCommand(uint16_t command, Game& game, AppState& app,
                         const TextCatalogue& catalogue, ShellDialogs& dialogs);
