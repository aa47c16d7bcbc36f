// Note names as the sound recipes and the song write them: a letter, an optional sharp (#) or
// flat (b), and an octave, with c4 the middle C (MIDI key 60).
#pragma once

#include <string>

// The MIDI key of a name such as "c4", "f#5" or "bb3"; -1 when it is not a note name.
int noteKey(const std::string& name);
// Equal-tempered frequency of a MIDI key, a4 = 440 Hz.
double keyFrequency(double key);
