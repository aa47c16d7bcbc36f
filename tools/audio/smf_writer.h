// Writes a song as a Standard MIDI File of format 1: a conductor track with the meter, key,
// tempo and section markers, then one track per part; every track ends at the song's end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song_text.h"

std::vector<uint8_t> writeSmf(const Song& song, const std::string& title);
