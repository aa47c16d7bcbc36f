// The start-up steps every program takes before its window exists, in their order: the
// application state's flags and switches, the settings store opened under the game's title, then
// (after the Windows program has waited for a held Enter to be let go) what the settings and the
// registration bring.
#pragma once

// The request flags cleared, music and sound on, the settings store opened.
void startApplicationState(const char* title);
// "lastLogin" read, the registration request set up, no pending score, "time" read.
void readStartSettings();
