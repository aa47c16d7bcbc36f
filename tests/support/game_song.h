// The game's own song, from its resource, loaded into a music player.
#pragma once

#include <cstdint>

#include "audio/midi_player.h"
#include "gfx/resource_reader.h"
#include "resource_ids.h"

// True when the player is Ready with the song.
inline bool loadGameSong(MidiPlayer& player) {
  ResourceReader reader;
  if (!reader.open(uint16_t(IDR_SONG))) return false;
  player.loadSong(reader.currentPointer(), reader.remaining());
  return player.state() == MidiPlayer::Ready;
}
