// The SDL audio device, its mixing callback, and the sound font's loader.
#include "sys/sdl/audio_device_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sys/sdl/software_mixer.h"
#include "sys/sdl/sound_font_path.h"
#include "sys/sdl/sound_font_synth.h"

namespace sys {

namespace {

constexpr int kRequestedRate = 44100;
// About 23 ms a callback at 44100 Hz: short enough for an effect to answer its key at once,
// long enough that the synthesiser's work comes in few calls.
constexpr uint16_t kFramesPerCallback = 1024;
constexpr uint32_t kTailSeconds = 5;

}  // namespace

AudioDevice& AudioDevice::instance() {
  static AudioDevice* device = new AudioDevice;
  return *device;
}

bool AudioDevice::open() {
  if (tried_) return opened_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "plimo: no audio device (%s): the game plays silent\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRequestedRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kFramesPerCallback;
  wanted.callback = &AudioDevice::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The device's own rate is taken rather than converted to; format and channels are ours.
  deviceId_ =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (deviceId_ == 0) {
    std::fprintf(stderr, "plimo: no audio device (%s): the game plays silent\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  opened_ = true;
  rate_ = uint32_t(obtained.freq);
  limiter_.setRate(rate_);

  std::string why;
  const std::string font =
      findSoundFont(std::getenv("PLIMO_SOUNDFONT"), usualSoundFontPlaces(), why);
  if (font.empty()) {
    std::fprintf(stderr, "plimo: no sound font (%s): the music plays silent\n", why.c_str());
  } else {
    haveSoundFont_ = true;
    loader_ = std::thread(&AudioDevice::loadSynth, this, font);
  }
  std::atexit(&AudioDevice::closeAtExit);
  SDL_PauseAudioDevice(deviceId_, 0);
  return true;
}

void AudioDevice::loadSynth(std::string fontPath) {
  std::string why;
  std::unique_ptr<SoundFontSynth> synth = SoundFontSynth::load(fontPath, rate_, why);
  if (!synth) {
    std::fprintf(stderr, "plimo: %s: the music plays silent\n", why.c_str());
    synthFailed_ = true;
    return;
  }
  synth_.store(synth.release());
}

void AudioDevice::closeAtExit() {
  // Before the libraries' own static objects go: the audio thread must not run into them.
  AudioDevice& device = instance();
  SDL_CloseAudioDevice(device.deviceId_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (device.loader_.joinable()) device.loader_.join();
}

void AudioDevice::attach(SoftwareMixer& mixer) {
  std::lock_guard<std::mutex> lock(sourcesLock_);
  mixers_.push_back(&mixer);
}

void AudioDevice::detach(SoftwareMixer& mixer) {
  std::lock_guard<std::mutex> lock(sourcesLock_);
  mixers_.erase(std::remove(mixers_.begin(), mixers_.end(), &mixer), mixers_.end());
}

bool AudioDevice::connect(MidiBlockStream& stream) {
  if (!open() || !haveSoundFont_ || synthFailed_) return false;
  std::lock_guard<std::mutex> lock(sourcesLock_);
  if (music_) return false;
  music_ = &stream;
  // Programs and controllers of an earlier performance must not colour this one.
  if (SoundFontSynth* synth = synth_.load()) synth->reset();
  return true;
}

void AudioDevice::disconnect(MidiBlockStream& stream) {
  std::lock_guard<std::mutex> lock(sourcesLock_);
  if (music_ != &stream) return;
  music_ = nullptr;
  tailFrames_ = uint64_t(rate_) * kTailSeconds;
}

void AudioDevice::notesOff() {
  if (SoundFontSynth* synth = synth_.load()) synth->allNotesOff();
}

void AudioDevice::callback(void* device, uint8_t* stream, int bytes) {
  const uint32_t frames = uint32_t(bytes) / (2 * sizeof(float));
  static_cast<AudioDevice*>(device)->fill(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::fill(float* out, uint32_t frames) {
  std::lock_guard<std::mutex> lock(sourcesLock_);
  SoundFontSynth* synth = synth_.load();
  if (music_) {
    music_->render(out, frames, synth);
  } else if (synth && tailFrames_ > 0) {
    synth->render(out, frames);
    tailFrames_ -= std::min<uint64_t>(tailFrames_, frames);
  } else {
    std::fill(out, out + 2 * size_t(frames), 0.0f);
  }
  for (SoftwareMixer* mixer : mixers_) mixer->mix(out, frames);
  limiter_.process(out, frames);
}

}  // namespace sys
