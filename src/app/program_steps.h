// The steps every program takes at start-up, before its window exists, and at its end, in the
// order the Windows program takes them: the application state's flags and switches and the
// settings store opened under the game's title; then (after the Windows program has waited for a
// held Enter to be let go) what the settings and the registration bring; at the end, "time".
#pragma once

// The request flags cleared, music and sound on, the settings store opened.
void startApplicationState(const char* title);
// "lastLogin" read, the registration request set up, no pending score, "time" read.
void readStartSettings();
// "time" written: the play time of earlier runs and of this one. The same value every time, so a
// program that may be ended without notice (a browser page) can write it early as well.
void savePlayTime();
