// The commands of the menu, the buttons and the game, and the offer of a new best score: the
// rules as pure logic, shared by the program and the headless runner. What only the window layer
// can do (end the loop, open a dialog or the browser) comes back as an action for it to take.
#pragma once

#include <cstdint>
#include <vector>

class Game;
class GuardedCounter;
class TextCatalogue;
struct AppState;

enum class ShellAction { None, Quit, OpenSendGameDialog, OpenMakerWebPage };

// Carries out one command; 0 and ids no command has do nothing. Requests for the dialogs of the
// pass are set in app as flags.
ShellAction carryOutCommand(uint16_t command, Game& game, AppState& app,
                            const TextCatalogue& catalogue);

// Takes a finished game's score into pendingScore, and the game's replay into pendingReplay, and
// asks the register question when it beats the pending one and the closing freeze is over. True
// when the offer was made.
bool offerScore(Game& game, AppState& app, GuardedCounter& pendingScore,
                std::vector<uint8_t>& pendingReplay);
