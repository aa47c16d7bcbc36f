// The shell's part in the online services: the registration request set up at start, what the
// registration and send-game dialogs are handed, and the command that opens the maker's page.
#pragma once

#include "online/online_dialogs.h"

class Game;

// Start-up, after "lastLogin" has been read: the request cleared with the computer identity made
// sure of, pendingScore keeping its words in it, and the stored login as its user name.
void setUpRegistrationRequest();

// What the online dialogs work on: the request, the pending score, the game's score and the
// play times, and how a successful login is stored.
OnlineDialogContext onlineDialogContext(Game& game);

// Command 40010, in every program: the maker's redirect page in the browser.
void openMakerWebPage();
