// Native MIDI stream: there is no MIDI device, so every open fails.
#include "sys/midi_stream.h"

namespace sys {
namespace {

class AbsentMidiStream : public MidiStream {
 public:
  bool open(MidiCallback, void*) override { return false; }
  bool setTimeDivision(uint32_t) override { return false; }
  bool prepare(MidiBlock&) override { return false; }
  bool queue(MidiBlock&) override { return false; }
  void restart() override {}
  void stop() override {}
  void unprepare(MidiBlock&) override {}
  void close() override {}
  bool isOpen() const override { return false; }
};

}  // namespace

template <>
std::unique_ptr<MidiStream> makePlatform<MidiStream>() {
  return std::make_unique<AbsentMidiStream>();
}

}  // namespace sys
