// The two dialogs of the online services, each modal and owned by the game window: registering
// the pending score, and sending the game to a friend. The caller resynchronises the game clock
// afterwards.
#pragma once

class GameWindow;

void openRegistrationDialog(GameWindow& window);
void openSendGameDialog(GameWindow& window);
