// Where the core finds its seams: the platform's implementation unless a test installed its own.
#include <cstdio>

#include "sys/clock.h"
#include "sys/key_state.h"
#include "sys/midi_stream.h"
#include "sys/palette_device.h"
#include "sys/registry_key.h"
#include "sys/resources.h"
#include "sys/sound_output.h"

namespace sys {
namespace {
// Each seam has a slot here that is null until a replacement is set, and its getter checks the
// slot on every call, falling back to the platform's version. Object slots hand out one shared
// instance, while factory slots produce an object per call. A reference fetched before a
// replacement is set still points to the earlier object.
Clock* installedClock = nullptr;
KeyState* installedKeyState = nullptr;
Resources* installedResources = nullptr;
PaletteDevice* installedPaletteDevice = nullptr;
RegistryKeyFactory installedRegistryKeyFactory = nullptr;
SoundOutput* installedSoundOutput = nullptr;
MidiStreamFactory installedMidiStreamFactory = nullptr;
}  // namespace

Clock& clock() {
  return installedClock ? *installedClock : platformClock();
}
void setClock(Clock* replacement) {
  // The slot does not own the replacement, so it must outlive its use here; nullptr brings the
  // platform's clock back.
  installedClock = replacement;
}

KeyState& keyState() {
  return installedKeyState ? *installedKeyState : platformKeyState();
}
void setKeyState(KeyState* replacement) {
  installedKeyState = replacement;
}

Resources& resources() {
  return installedResources ? *installedResources : platformResources();
}
void setResources(Resources* replacement) {
  installedResources = replacement;
}

PaletteDevice& paletteDevice() {
  return installedPaletteDevice ? *installedPaletteDevice : platformPaletteDevice();
}
void setPaletteDevice(PaletteDevice* replacement) {
  installedPaletteDevice = replacement;
}

std::unique_ptr<RegistryKey> makeRegistryKey() {
  // The factory's result is passed on as it is: a null from it does not fall back to the
  // platform's key.
  return installedRegistryKeyFactory ? installedRegistryKeyFactory() : makePlatformRegistryKey();
}
void setRegistryKeyFactory(RegistryKeyFactory factory) {
  installedRegistryKeyFactory = factory;
}

SoundOutput& soundOutput() {
  return installedSoundOutput ? *installedSoundOutput : platformSoundOutput();
}
void setSoundOutput(SoundOutput* replacement) {
  installedSoundOutput = replacement;
}

std::unique_ptr<MidiStream> makeMidiStream() {
  return installedMidiStreamFactory ? installedMidiStreamFactory() : makePlatformMidiStream();
}
void setMidiStreamFactory(MidiStreamFactory factory) {
  installedMidiStreamFactory = factory;
}

void looseFileName(ResourceType type, uint16_t id, char* out, unsigned size) {
  // Any type other than Wave and Bitmap gets the rcdata pattern; Wave with id 5 gives wave_5.wav.
  const char* pattern = type == ResourceType::Wave     ? "wave_%u.wav"
                        : type == ResourceType::Bitmap ? "bitmap_%u.bmp"
                                                       : "rcdata_%u.bin";
  // snprintf cuts the name to fit size, terminator included. The longest, such as
  // rcdata_65535.bin, needs 17 bytes.
  std::snprintf(out, size, pattern, static_cast<unsigned>(id));
}

}  // namespace sys
