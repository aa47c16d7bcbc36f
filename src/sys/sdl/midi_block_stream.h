// The MIDI stream seam played by a software synthesiser inside the program's own audio output:
// queued blocks of timed events are played at the frames their ticks and the tempo give, and a
// finished block is reported from the audio thread, as the system reports it from its own.
// Device-independent: the output it renders for is an interface, so tests drive it by hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "sys/midi_stream.h"

namespace sys {

// What plays the events: channel messages in, interleaved stereo float out.
class MidiSynth {
 public:
  virtual ~MidiSynth() = default;
  // A channel message: status byte in bits 0-7, data bytes in bits 8-15 and 16-23.
  virtual void shortMessage(uint32_t message) = 0;
  // Writes (not adds) frames of interleaved stereo into out.
  virtual void render(float* out, uint32_t frames) = 0;
};

class MidiBlockStream;

// The audio output a stream is rendered into.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  // Starts rendering the stream; false when there is no output or nothing to play it with.
  virtual bool connect(MidiBlockStream& stream) = 0;
  // Ends rendering the stream; once it returns, no render of it is under way or comes later.
  virtual void disconnect(MidiBlockStream& stream) = 0;
  // Frames a second of the output.
  virtual uint32_t sampleRate() const = 0;
  // Ends every sounding note, as a stopped stream does. Must not wait for a render.
  virtual void notesOff() = 0;
};

class MidiBlockStream : public MidiStream {
 public:
  // Before a time division is set: 96 ticks per quarter note, and 120 quarter notes a minute.
  static constexpr uint32_t kDefaultTimeDivision = 96;
  static constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note
  // Events played in one render at most: a song whose loop takes no time must not hold the
  // audio thread for ever.
  static constexpr uint32_t kMostEventsPerRender = 4096;

  explicit MidiBlockStream(MidiOutput& output) : output_(output) {}
  ~MidiBlockStream() override;
  MidiBlockStream(const MidiBlockStream&) = delete;
  MidiBlockStream& operator=(const MidiBlockStream&) = delete;

  // Opens paused, connected to the output; an open stream is closed first.
  bool open(MidiCallback callback, void* instance) override;
  // Ticks per quarter note, or with the top bit set SMPTE frames a second (negated, high byte)
  // and ticks a frame (low byte). False for 0 or a closed stream.
  bool setTimeDivision(uint32_t division) override;
  bool prepare(MidiBlock& block) override;
  // Appends a prepared block that is not already queued; its events are those bytesRecorded
  // (at most bufferLength) holds. Safe from the callback.
  bool queue(MidiBlock& block) override;
  void restart() override;
  // Pauses, ends the sounding notes, and hands back every queued block in queue order, calling
  // the callback with kMidiBlockDone for each (on the calling thread). The next block queued
  // starts its first event's delta time from when it is reached.
  void stop() override;
  // Leaves a block that is still queued prepared, as the system refuses to unprepare it.
  void unprepare(MidiBlock& block) override;
  // Stops (handing back what is queued), then disconnects from the output.
  void close() override;
  bool isOpen() const override { return open_.load(); }

  // The output's audio thread: writes frames of interleaved stereo into out through synth,
  // playing each due event at its frame and reporting each finished block through the
  // callback, which may queue the next. Without a synth (not loaded yet) the output is silent
  // and the stream's time stands still. Allocates nothing.
  void render(float* out, uint32_t frames, MidiSynth* synth);

 private:
  // The stream's own header of a prepared block; linked into the queue while queued.
  struct Header {
    const MidiEvent* events = nullptr;
    uint32_t count = 0;
    Header* next = nullptr;
    bool queued = false;
  };

  Header* front();
  void finishFront();
  uint64_t framesFor(uint32_t ticks);
  void play(const MidiEvent& event, MidiSynth& synth);

  MidiOutput& output_;
  std::atomic<bool> open_{false};
  std::atomic<bool> running_{false};
  MidiCallback callback_ = nullptr;
  void* instance_ = nullptr;

  // Held by render for one render, by stop for its bookkeeping; the callback runs under it, so
  // the callback must not stop or close the stream.
  std::mutex renderLock_;
  uint32_t rate_ = 0;
  uint32_t division_ = kDefaultTimeDivision;
  uint32_t tempo_ = kDefaultTempo;
  uint32_t eventIndex_ = 0;    // next event of the front block
  bool countingDown_ = false;  // framesToEvent_ holds the wait for that event
  uint64_t framesToEvent_ = 0;
  double fraction_ = 0;  // the part of a frame the waits so far have left over

  // Held for a moment by queue (also from the callback), by render to look at or take off the
  // front block, and by stop and unprepare.
  std::mutex queueLock_;
  Header* head_ = nullptr;
  Header* tail_ = nullptr;
};

}  // namespace sys
