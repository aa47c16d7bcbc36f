// Native sound output: there is no mixer, so effects take the fallback player, which is silent.
#include "sys/sound_output.h"

namespace sys {
namespace {

class SilentSoundOutput : public SoundOutput {
 public:
  void probeWaveOutput() override {}
  std::unique_ptr<SoundMixer> createMixer() override { return nullptr; }
  void playResourceSound(const char*) override {}
};

}  // namespace

template <>
SoundOutput& platform<SoundOutput>() {
  static SilentSoundOutput instance;
  return instance;
}

}  // namespace sys
