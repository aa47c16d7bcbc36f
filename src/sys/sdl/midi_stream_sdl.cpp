// The Linux program's MIDI stream: blocks of events played by the sound-font synthesiser inside
// the SDL audio device's stream.
#include "sys/midi_stream.h"
#include "sys/sdl/audio_device_sdl.h"

namespace sys {

template <>
std::unique_ptr<MidiStream> makePlatform<MidiStream>() {
  return std::make_unique<MidiBlockStream>(AudioDevice::instance());
}

}  // namespace sys
