// The song's synthesiser: FluidSynth with a General MIDI sound font, rendering into the
// program's own audio output rather than opening a device of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sys/sdl/midi_block_stream.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace sys {

class SoundFontSynth : public MidiSynth {
 public:
  // A synthesiser at rate frames a second with the font loaded; null, with why, when either
  // fails. Slow (a 6 MB font takes a few hundred milliseconds here): call it off the game thread.
  static std::unique_ptr<SoundFontSynth> load(const std::string& fontPath, uint32_t rate,
                                              std::string& why);
  ~SoundFontSynth() override;
  SoundFontSynth(const SoundFontSynth&) = delete;
  SoundFontSynth& operator=(const SoundFontSynth&) = delete;

  void shortMessage(uint32_t message) override;
  void render(float* out, uint32_t frames) override;
  // Releases every sounding note; each fades as its instrument does.
  void allNotesOff();
  // Back to the state after loading: every channel's program and controllers, no voice.
  void reset();

 private:
  SoundFontSynth(fluid_settings_t* settings, fluid_synth_t* synth)
      : settings_(settings), synth_(synth) {}

  // FluidSynth's calls lock the synthesiser themselves, so the game thread may end notes while
  // the audio thread renders.
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
};

}  // namespace sys
