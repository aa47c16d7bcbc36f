// The shell's part in the online services: the registration request set up at start, the
// registration step of the main loop, and the commands that open the send-game dialog and the
// maker's page.
#pragma once

class Game;
class GameWindow;

// Start-up, after "lastLogin" has been read: the request cleared with the computer identity made
// sure of, pendingScore keeping its words in it, and the stored login as its user name.
void setUpRegistrationRequest();

// The registration dialog for the pending score; returns when it is closed, with the game's
// clock set to now.
void openRegistration(GameWindow& window, Game& game);

// Commands 40031 and 40010.
void openSendGame(GameWindow& window, Game& game);
void openMakerWebPage();
