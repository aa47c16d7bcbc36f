// The shell's two message dialogs, each modal and owned by the game window. The caller clears the
// request flag and resynchronises the game clock afterwards.
#pragma once

class GameWindow;

// The information text: infoTitle as its title and infoBody in a scrolling read-only box; OK
// forgets both and closes it.
void openInfoDialog(GameWindow& window);
// Whether to register the new best score: "yes" sets registrationRequested, "no" only closes.
void askRegisterQuestion(GameWindow& window);
