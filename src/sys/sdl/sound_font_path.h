// Where the song's General MIDI sound font is found: the file PLIMO_SOUNDFONT names, else the
// first of the usual places that can be read.
#pragma once

#include <string>
#include <vector>

namespace sys {

// The usual places, in the order they are tried; default-GM.sf2 is the system's chosen font.
const std::vector<std::string>& usualSoundFontPlaces();

// The sound font to load: setting (the value of PLIMO_SOUNDFONT, or null when unset) when it is
// not empty, and then only that file; otherwise the first readable plain file among places.
// Empty, with why saying what was looked for, when there is none.
std::string findSoundFont(const char* setting, const std::vector<std::string>& places,
                          std::string& why);

}  // namespace sys
