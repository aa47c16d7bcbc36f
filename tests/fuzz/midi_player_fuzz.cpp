// Fuzz target: loading any bytes as a song ends Ready with events in blocks, or Failed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/midi_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  MidiPlayer player;
  player.loadSong(data, uint32_t(size));
  const MidiPlayer::State state = player.state();
  if (state != MidiPlayer::Ready && state != MidiPlayer::Failed) std::abort();
  if ((state == MidiPlayer::Ready) == player.events().empty()) std::abort();
  // Without a MIDI device the start fails quietly and a later stop has nothing to close.
  player.play();
  player.stop();
  return 0;
}
