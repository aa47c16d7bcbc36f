// The Linux program's one audio output: an SDL audio device whose callback mixes the song (a
// MIDI stream played by the sound-font synthesiser) and the effects (software mixers) into one
// stream, kept below full scale by a limiter. Opened on first use; the sound font loads on a thread of its own meanwhile, so
// start-up does not wait for it and the song begins when it is ready.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sys/sdl/midi_block_stream.h"
#include "sys/sdl/mix_limiter.h"

namespace sys {

class SoftwareMixer;
class SoundFontSynth;

class AudioDevice : public MidiOutput {
 public:
  // The program's device. It lives to the end of the process (the audio thread and the font
  // loader may still reach it while static objects are destroyed); it is closed at exit.
  static AudioDevice& instance();

  // Opens the default output (float stereo) and starts loading the sound font, the first time;
  // later calls give the first answer. Says once on standard error why the game or its music
  // will be silent: no output device, no sound font, or a font that does not load.
  bool open();
  // The frames a second of the opened output.
  uint32_t sampleRate() const override { return rate_; }

  // Mixes the mixer's buffers into the output until detach, which waits for a mix under way.
  void attach(SoftwareMixer& mixer);
  void detach(SoftwareMixer& mixer);

  // One stream at a time, as on a MIDI device: a second is refused while one is connected.
  // False when there is no output or no sound font to play it with.
  bool connect(MidiBlockStream& stream) override;
  void disconnect(MidiBlockStream& stream) override;
  void notesOff() override;

  // True once the sound font has loaded.
  bool synthReady() const { return synth_.load() != nullptr; }

 private:
  AudioDevice() = default;
  static void callback(void* device, uint8_t* stream, int bytes);
  static void closeAtExit();
  void fill(float* out, uint32_t frames);
  void loadSynth(std::string fontPath);

  bool tried_ = false;
  bool opened_ = false;
  uint32_t deviceId_ = 0;
  uint32_t rate_ = 0;
  bool haveSoundFont_ = false;
  std::thread loader_;
  // Published once by the loader, never freed (see instance).
  std::atomic<SoundFontSynth*> synth_{nullptr};
  std::atomic<bool> synthFailed_{false};

  // Held by the audio thread for one whole callback, and by the game thread while it attaches or
  // detaches a source; the sources' own locks keep each play or queue short.
  std::mutex sourcesLock_;
  std::vector<SoftwareMixer*> mixers_;
  MidiBlockStream* music_ = nullptr;
  // Frames the synthesiser still renders after the song went, for its notes' and reverb's tails.
  uint64_t tailFrames_ = 0;
  // The song and the effects together kept from clipping; on the audio thread.
  MixLimiter limiter_;
};

}  // namespace sys
