// Native sound output: there is no mixer, so effects take the fallback player, which is silent.
#include <cstdio>
#include <cstdlib>

#include "sys/sound_output.h"

namespace sys {
namespace {

class SilentSoundOutput : public SoundOutput {
 public:
  void probeWaveOutput() override {}
  std::unique_ptr<SoundMixer> createMixer() override { return nullptr; }
  void playResourceSound(const char*) override {}
  void stopWithMessage(const char* text, const char* caption) override {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::exit(0);
  }
};

}  // namespace

SoundOutput& platformSoundOutput() {
  static SilentSoundOutput instance;
  return instance;
}

}  // namespace sys
