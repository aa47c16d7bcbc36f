// Seam: a MIDI output stream on the system's MIDI mapper, fed with blocks of timed events.
#pragma once

#include <cstdint>
#include <memory>
#include "sys/seam.h"

namespace sys {

// One stream event without parameters, laid out as the system's MIDIEVENT (12 bytes).
struct MidiEvent {
  uint32_t deltaTime;  // ticks since the previous event
  uint32_t streamId;   // always 0
  uint32_t event;      // top byte: kMidiShortMessage or kMidiTempo; low 24 bits: the message
};
static_assert(sizeof(MidiEvent) == 12, "stream events are 12 bytes");

constexpr uint32_t kMidiShortMessage = 0x00u << 24;  // MEVT_SHORTMSG
constexpr uint32_t kMidiTempo = 0x01u << 24;         // MEVT_TEMPO

// The message a stream callback receives when a queued block has been played (MOM_DONE).
constexpr uint32_t kMidiBlockDone = 0x3C9;

// A run of events handed to the stream as one unit. It points into the caller's events; the
// stream keeps its own header for it in system while the block is prepared.
struct MidiBlock {
  const MidiEvent* data = nullptr;
  uint32_t bufferLength = 0;   // bytes
  uint32_t bytesRecorded = 0;  // bytes
  void* system = nullptr;
};

// Called on the system's callback thread with every message of the stream and the instance
// given to open.
using MidiCallback = void (*)(void* instance, uint32_t message);

class MidiStream {
 public:
  // Closes the stream if it is open.
  virtual ~MidiStream() = default;
  // Opens a paused stream on the MIDI mapper, one device, reporting to callback (midiStreamOpen
  // with CALLBACK_FUNCTION). False on failure; the stream is then not open.
  virtual bool open(MidiCallback callback, void* instance) = 0;
  // Sets the ticks per quarter note (midiStreamProperty, MIDIPROP_SET | MIDIPROP_TIMEDIV).
  virtual bool setTimeDivision(uint32_t division) = 0;
  // Prepares a block for queueing (midiOutPrepareHeader). False leaves it unprepared.
  virtual bool prepare(MidiBlock& block) = 0;
  // Queues a prepared block (midiStreamOut); safe from the callback thread.
  virtual bool queue(MidiBlock& block) = 0;
  // Starts or resumes playing (midiStreamRestart).
  virtual void restart() = 0;
  // Stops and hands back every queued block, reporting each as done (midiStreamStop).
  virtual void stop() = 0;
  // Undoes prepare (midiOutUnprepareHeader); an unprepared block is left alone.
  virtual void unprepare(MidiBlock& block) = 0;
  // Closes the stream (midiStreamClose); a closed stream is left alone.
  virtual void close() = 0;
  // True between a successful open and close.
  virtual bool isOpen() const = 0;
};

// A new MidiStream of the platform's back end; the core makes one with make<MidiStream>().
template <>
std::unique_ptr<MidiStream> makePlatform<MidiStream>();

}  // namespace sys
