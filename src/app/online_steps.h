// The shell's part in the online services: the registration request set up at start, the
// registration step of the main loop, and the commands that open the send-game dialog and the
// maker's page.
#pragma once

class Game;
class GameWindow;

// Start-up, after the settings store is open: the request cleared with the computer identity made
// sure of, pendingScore keeping its words in it, and the stored login as its user name.
void setUpRegistrationRequest();

// Main loop step 7: the registration dialog when it was asked for and a score is offered.
void runRegistrationStep(GameWindow& window, Game& game);

// Commands 40031 and 40010.
void openSendGame(GameWindow& window, Game& game);
void openMakerWebPage();
