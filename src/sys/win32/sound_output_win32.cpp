// Sound effects on DirectSound and the PlaySoundA fallback.
#include <windows.h>

#include <dsound.h>
#include <mmsystem.h>

#include <cstring>
#include <vector>

#include "sys/sound_output.h"
#include "sys/win32/direct_sound_buffer.h"

namespace sys {

// Creates, fills and plays sound effect buffers, with a separate path that hands a named resource
// straight to PlaySoundA. Win32SoundOutput makes the mixer, the mixer creates or duplicates
// buffers and owns them, and callers drive them through plain pointers that last as long as the
// mixer. Each buffer wrapper holds one DirectSound reference, given back here. Samples are written
// at creation and again after a loss.
DirectSoundBuffer::~DirectSoundBuffer() {
  buffer_->Release();
}

// A failed status query reads as false, so such a buffer appears neither lost nor playing.
bool DirectSoundBuffer::hasStatus(DWORD flag) {
  DWORD status = 0;
  return SUCCEEDED(buffer_->GetStatus(&status)) && (status & flag) != 0;
}

bool DirectSoundBuffer::lost() {
  return hasStatus(DSBSTATUS_BUFFERLOST);
}

bool DirectSoundBuffer::playing() {
  return hasStatus(DSBSTATUS_PLAYING);
}

bool DirectSoundBuffer::restore() {
  // Restored memory holds no samples until they are written again; duplicates share it.
  return SUCCEEDED(buffer_->Restore()) && fill();
}

// Lock may hand the range back in two pieces, so the copy continues in the second where the first
// ended. The clamps keep both reads inside samples_: with size_ 1000 and a first piece of 600, at
// most 400 bytes go to the second. Each restore reads samples_ again, so it must stay readable as
// long as the buffer is in use.
bool DirectSoundBuffer::fill() {
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstSize = 0;
  DWORD secondSize = 0;
  if (FAILED(buffer_->Lock(0, size_, &first, &firstSize, &second, &secondSize, 0))) return false;
  if (firstSize > size_) firstSize = size_;
  std::memcpy(first, samples_, firstSize);
  if (second) {
    if (secondSize > size_ - firstSize) secondSize = size_ - firstSize;
    std::memcpy(second, samples_ + firstSize, secondSize);
  }
  buffer_->Unlock(first, firstSize, second, secondSize);
  return true;
}

void DirectSoundBuffer::setVolume(int32_t volume) {
  buffer_->SetVolume(volume);
}

void DirectSoundBuffer::setPan(int32_t pan) {
  buffer_->SetPan(pan);
}

// Without a looping flag the sound runs once to its end. The result is dropped, so a lost buffer
// stays silent unless it is restored first.
void DirectSoundBuffer::play() {
  buffer_->Play(0, 0, 0);
}

namespace {

constexpr DWORD kEffectBufferFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                                     DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
// 0x2 + 0x20 + 0x40 + 0x80 + 0x10000, in the order listed above. The pan and volume setters depend
// on their control flags being among them.
static_assert(kEffectBufferFlags == 0x100E2, "effect buffer flags");

class DirectSoundMixer : public SoundMixer {
 public:
  explicit DirectSoundMixer(IDirectSound* directSound) : directSound_(directSound) {}
  ~DirectSoundMixer() override {
    // The buffers go before the DirectSound object that made them; left to the member's own
    // destruction, they would be released after it.
    buffers_.clear();
    directSound_->Release();
  }
  DirectSoundMixer(const DirectSoundMixer&) = delete;
  DirectSoundMixer& operator=(const DirectSoundMixer&) = delete;

  bool setExclusiveLevel(WindowHandle window) override {
    return SUCCEEDED(directSound_->SetCooperativeLevel(static_cast<HWND>(window), DSSCL_EXCLUSIVE));
  }

  SoundBuffer* createStaticBuffer(const WaveFormat& format, const uint8_t* samples,
                                  uint32_t size) override {
    // The format is handed over as a full record of its own, never as a pointer into the
    // resource, whose format chunk may be shorter than the record DirectSound reads.
    WAVEFORMATEX waveFormat{};
    waveFormat.wFormatTag = format.formatTag;
    waveFormat.nChannels = format.channels;
    waveFormat.nSamplesPerSec = format.samplesPerSecond;
    waveFormat.nAvgBytesPerSec = format.averageBytesPerSecond;
    waveFormat.nBlockAlign = format.blockAlign;
    waveFormat.wBitsPerSample = format.bitsPerSample;
    waveFormat.cbSize = 0;
    // This older layout ends before the 3D algorithm field. dwSize tells DirectSound which layout
    // it received, which is why the cast below works.
    DSBUFFERDESC1 description{};
    description.dwSize = sizeof description;
    description.dwFlags = kEffectBufferFlags;
    description.dwBufferBytes = size;
    description.lpwfxFormat = &waveFormat;
    IDirectSoundBuffer* created = nullptr;
    if (FAILED(directSound_->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&description),
                                               &created, nullptr)) ||
        !created)
      return nullptr;
    auto buffer = std::make_unique<DirectSoundBuffer>(created, samples, size);
    if (!buffer->fill()) return nullptr;  // releases the new buffer
    // The vector holds pointers, so its growth moves no buffer and pointers returned earlier stay
    // valid.
    buffers_.push_back(std::move(buffer));
    return buffers_.back().get();
  }

  SoundBuffer* duplicate(SoundBuffer* original) override {
    // The cast is unchecked: original must be null or a DirectSoundBuffer.
    auto* source = static_cast<DirectSoundBuffer*>(original);
    if (!source) return nullptr;
    IDirectSoundBuffer* copy = nullptr;
    if (FAILED(directSound_->DuplicateSoundBuffer(source->buffer(), &copy)) || !copy)
      return nullptr;
    // No fill here: the duplicate plays from the original's sample memory. It keeps the samples
    // and size so that it can refill that memory after a loss.
    buffers_.push_back(
        std::make_unique<DirectSoundBuffer>(copy, source->samples(), source->size()));
    return buffers_.back().get();
  }

 private:
  IDirectSound* directSound_;
  std::vector<std::unique_ptr<DirectSoundBuffer>> buffers_;
};

class Win32SoundOutput : public SoundOutput {
 public:
  void probeWaveOutput() override {
    WAVEOUTCAPSA capabilities;
    waveOutGetDevCapsA(0, &capabilities, sizeof capabilities);
  }

  std::unique_ptr<SoundMixer> createMixer() override {
    IDirectSound* directSound = nullptr;
    // Null tells the caller that DirectSound could not be opened on the default device.
    if (FAILED(DirectSoundCreate(nullptr, &directSound, nullptr)) || !directSound) return nullptr;
    return std::make_unique<DirectSoundMixer>(directSound);
  }

  void playResourceSound(const char* name) override {
    // Returns while the sound is still playing; a later call cuts off one still running.
    PlaySoundA(name, nullptr, SND_RESOURCE | SND_ASYNC);
  }
};

}  // namespace

template <>
SoundOutput& platform<SoundOutput>() {
  static Win32SoundOutput instance;
  return instance;
}

}  // namespace sys
