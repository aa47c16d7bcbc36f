// Loading an effect into mixer buffers, and playing it through the mixer or the system's
// fallback player.
#include "audio/sound_effect.h"

#include "audio/sound_device.h"
#include "audio/wave_resource.h"
#include "sys/message_box.h"
#include "sys/resources.h"

SoundEffect::SoundEffect(SoundDevice* deviceIn) : device(deviceIn) {}

SoundEffect::~SoundEffect() {
  forgetBuffers();
  loaded = false;
}

void SoundEffect::forgetBuffers() {
  templateBuffer_ = nullptr;
  duplicateBuffers[0] = duplicateBuffers[1] = nullptr;
}

void SoundEffect::loadWave(const char* name) {
  deviceReady = device->directSoundReady();
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (sys::use<sys::Resources>().find(sys::ResourceType::Wave, name, data, size)) {
    loadFromResource(name);
    return;
  }
  forgetBuffers();
  fromResource = false;
  // A reload that finds nothing must not leave the old flag pointing at forgotten buffers.
  loaded = false;
}

void SoundEffect::loadFromResource(const char* name) {
  forgetBuffers();
  loaded = false;
  fromResource = true;
  resourceName = name;
  if (!deviceReady) {
    loaded = true;  // the system's player finds the resource by name itself
    return;
  }
  sys::SoundMixer* mixer = device->directSound();
  templateBuffer_ = createBufferFromResource(mixer, name);
  for (sys::SoundBuffer*& duplicate : duplicateBuffers) {
    duplicate = mixer->duplicate(templateBuffer_);
    if (!duplicate) {
      sys::use<sys::MessageBoxes>().stopWithMessage("Error Duplicating SoundBuffer", "DirectSound");
      forgetBuffers();
      return;
    }
  }
  loaded = true;
}

sys::SoundBuffer* SoundEffect::createBufferFromResource(sys::SoundMixer* mixer, const char* name) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!sys::use<sys::Resources>().find(sys::ResourceType::Wave, name, data, size)) return nullptr;
  WaveResource wave;
  if (!parseWaveResource(data, size, wave)) return nullptr;
  // Resource memory lasts for the run, as the mixer needs for refilling a restored buffer.
  return mixer->createStaticBuffer(wave.format, wave.samples, wave.sampleBytes);
}

void SoundEffect::restoreLostBuffers() {
  sys::SoundBuffer* buffers[3] = {templateBuffer_, duplicateBuffers[0], duplicateBuffers[1]};
  bool anyLost = false;
  for (sys::SoundBuffer* buffer : buffers) anyLost = buffer->lost() || anyLost;
  if (!anyLost) return;
  for (sys::SoundBuffer* buffer : buffers) {
    if (!buffer->restore()) return;
  }
}

void SoundEffect::play() {
  if (!loaded || device->muted) return;
  if (!deviceReady) {
    sys::use<sys::SoundOutput>().playResourceSound(resourceName);
    return;
  }
  restoreLostBuffers();
  templateBuffer_->setPan(pan);
  templateBuffer_->setVolume(volume);
  duplicateBuffers[0]->setVolume(volume);
  duplicateBuffers[1]->setVolume(volume);
  duplicateBuffers[nextDuplicate_]->play();
  nextDuplicate_ = nextDuplicate_ == 0 ? 1 : 0;
}
