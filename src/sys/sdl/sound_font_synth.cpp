// FluidSynth behind the MIDI synthesiser interface.
#include "sys/sdl/sound_font_synth.h"

#include <fluidsynth.h>

#include <mutex>

namespace sys {

namespace {

// The level of the song beside the effects, which play at full scale; FluidSynth's own default
// (0.2) leaves it faint.
constexpr double kSynthGain = 0.5;

// FluidSynth writes its warnings and errors to standard error; the program says once, itself,
// why the music is silent, and keeps the rest of the terminal quiet.
void quietenLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

std::unique_ptr<SoundFontSynth> SoundFontSynth::load(const std::string& fontPath, uint32_t rate,
                                                     std::string& why) {
  quietenLibraryLog();
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) {
    why = "the synthesiser's settings cannot be made";
    return nullptr;
  }
  fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
  fluid_settings_setnum(settings, "synth.gain", kSynthGain);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth) {
    delete_fluid_settings(settings);
    why = "the synthesiser cannot be made";
    return nullptr;
  }
  if (fluid_synth_sfload(synth, fontPath.c_str(), 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    why = "the sound font " + fontPath + " cannot be loaded";
    return nullptr;
  }
  return std::unique_ptr<SoundFontSynth>(new SoundFontSynth(settings, synth));
}

SoundFontSynth::~SoundFontSynth() {
  delete_fluid_synth(synth_);
  delete_fluid_settings(settings_);
}

void SoundFontSynth::shortMessage(uint32_t message) {
  const int status = int(message & 0xFF);
  const int first = int(message >> 8 & 0x7F);
  const int second = int(message >> 16 & 0x7F);
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth_, channel, first);
      break;
    case 0x90:  // velocity 0 is a note off, which FluidSynth knows
      fluid_synth_noteon(synth_, channel, first, second);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth_, channel, first, second);
      break;
    case 0xB0:
      fluid_synth_cc(synth_, channel, first, second);
      break;
    case 0xC0:
      fluid_synth_program_change(synth_, channel, first);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth_, channel, first);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth_, channel, first | second << 7);
      break;
    default:
      break;  // no status byte, or a system message: nothing for the synthesiser
  }
}

void SoundFontSynth::render(float* out, uint32_t frames) {
  fluid_synth_write_float(synth_, int(frames), out, 0, 2, out, 1, 2);
}

void SoundFontSynth::allNotesOff() {
  fluid_synth_all_notes_off(synth_, -1);
}

void SoundFontSynth::reset() {
  fluid_synth_system_reset(synth_);
}

}  // namespace sys
