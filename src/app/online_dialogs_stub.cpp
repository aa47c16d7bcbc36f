// Placeholders for the online dialogs until the online services exist: the register command, a
// "yes" to the register question and the send-game command open nothing and change nothing.
#include "app/online_dialogs.h"

void openRegistrationDialog(GameWindow&) {}

void openSendGameDialog(GameWindow&) {}
