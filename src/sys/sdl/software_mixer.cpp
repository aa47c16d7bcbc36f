// Mixing the effects' buffers in software.
#include "sys/sdl/software_mixer.h"

#include <algorithm>
#include <cmath>

namespace sys {

// Turns volume and pan into one gain per channel and adds each sounding buffer's converted
// samples, scaled by them, into the output. The gains are worked out when a setting is accepted,
// so mixing only multiplies and adds. The mixer's one lock guards this state; updateGains, own and
// mixInto rely on their caller for it and must not take it again.
float gainOfAttenuation(int32_t hundredths) {
  if (hundredths >= 0) return 1.0f;
  return float(std::pow(10.0, double(hundredths) / 2000.0));
}

MixerBuffer::MixerBuffer(SoftwareMixer& mixer, std::shared_ptr<const ConvertedSound> sound)
    : mixer_(mixer), sound_(std::move(sound)) {}

bool MixerBuffer::playing() {
  std::lock_guard<std::mutex> lock(mixer_.lock_);
  return playing_;
}

void MixerBuffer::setVolume(int32_t volume) {
  if (volume < kQuietestVolume || volume > 0) return;
  std::lock_guard<std::mutex> lock(mixer_.lock_);
  volume_ = volume;
  updateGains();
}

void MixerBuffer::setPan(int32_t pan) {
  if (pan < kPanLeft || pan > kPanRight) return;
  std::lock_guard<std::mutex> lock(mixer_.lock_);
  pan_ = pan;
  updateGains();
}

void MixerBuffer::updateGains() {
  // Pan attenuates the far side only: towards the right (positive) the left channel is lowered.
  const float volume = gainOfAttenuation(volume_);
  // Pan 2000 gives the left gainOfAttenuation(-2000), a tenth of the volume's factor, and the
  // right gainOfAttenuation(0), all of it.
  left_ = volume * gainOfAttenuation(-std::max(pan_, 0));
  right_ = volume * gainOfAttenuation(std::min(pan_, 0));
}

void MixerBuffer::play() {
  std::lock_guard<std::mutex> lock(mixer_.lock_);
  // Play with no flags: a buffer already sounding goes on where it is.
  playing_ = true;
}

void MixerBuffer::mixInto(float* out, uint32_t frames) {
  const ConvertedSound& sound = *sound_;
  // A finished buffer returns to 0 and conversion refuses empty sounds, so position_ stays below
  // sound.frames and the subtraction cannot wrap. With 100 frames left and 256 wanted, 100 are
  // added and the rest of out is untouched.
  const uint32_t count = std::min(frames, sound.frames - position_);
  const float* in = sound.samples.data() + size_t(position_) * sound.channels;
  if (sound.channels == 1) {
    for (uint32_t i = 0; i < count; ++i) {
      out[2 * i] += in[i] * left_;
      out[2 * i + 1] += in[i] * right_;
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      out[2 * i] += in[2 * i] * left_;
      out[2 * i + 1] += in[2 * i + 1] * right_;
    }
  }
  position_ += count;
  if (position_ >= sound.frames) {
    // A buffer played to its end stops with its position back at the start.
    playing_ = false;
    position_ = 0;
  }
}

SoundBuffer* SoftwareMixer::createStaticBuffer(const WaveFormat& format, const uint8_t* samples,
                                               uint32_t size) {
  auto sound = std::make_shared<ConvertedSound>();
  // Converted before the lock is taken, so the audio thread's mix does not wait for the
  // resampling.
  if (!convertPcm(format, samples, size, outputRate_, *sound)) return nullptr;
  auto buffer = std::make_unique<MixerBuffer>(*this, std::move(sound));
  std::lock_guard<std::mutex> lock(lock_);
  // The vector holds pointers, so the buffer address handed out survives its growth.
  buffers_.push_back(std::move(buffer));
  return buffers_.back().get();
}

MixerBuffer* SoftwareMixer::own(SoundBuffer* buffer) {
  // Only addresses are compared, so a null or foreign pointer is never dereferenced.
  for (const auto& owned : buffers_)
    if (owned.get() == buffer) return owned.get();
  return nullptr;
}

SoundBuffer* SoftwareMixer::duplicate(SoundBuffer* original) {
  std::lock_guard<std::mutex> lock(lock_);
  MixerBuffer* source = own(original);
  if (!source) return nullptr;
  auto copy = std::make_unique<MixerBuffer>(*this, source->sound());
  copy->volume_ = source->volume_;
  copy->pan_ = source->pan_;
  copy->updateGains();
  buffers_.push_back(std::move(copy));
  return buffers_.back().get();
}

void SoftwareMixer::mix(float* out, uint32_t frames) {
  std::lock_guard<std::mutex> lock(lock_);
  for (const auto& buffer : buffers_)
    if (buffer->playing_) buffer->mixInto(out, frames);
}

void SoftwareMixer::playAlone(SoundBuffer* buffer) {
  std::lock_guard<std::mutex> lock(lock_);
  // One hold of the lock covers the stopping and the start, so no mix falls between them. The
  // rewind makes an already sounding buffer begin again, unlike play().
  for (const auto& owned : buffers_) {
    owned->playing_ = false;
    owned->position_ = 0;
  }
  if (MixerBuffer* chosen = own(buffer)) chosen->playing_ = true;
}

}  // namespace sys
