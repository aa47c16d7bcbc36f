// The background music: a Standard MIDI File turned once into one time-ordered list of stream
// events, played in an endless loop through a MIDI stream, one block of events at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sys/midi_stream.h"

class MidiPlayer {
 public:
  enum State : int32_t { Empty, Ready, Failed, Playing, Stopped };

  static constexpr uint32_t kEventsPerBlock = 100;

  MidiPlayer();
  virtual ~MidiPlayer();
  MidiPlayer(const MidiPlayer&) = delete;
  MidiPlayer& operator=(const MidiPlayer&) = delete;

  // Parses a Standard MIDI File image of size bytes, which may be freed afterwards. Ready when
  // it gave at least one event, else Failed for good. Does nothing once Failed.
  void loadSong(const uint8_t* image, uint32_t size);
  // Starts the song from its first event when Ready or Stopped; otherwise does nothing, so it is
  // cheap to call every frame.
  void play();
  // Ends a performance (Playing becomes Stopped); closes a stream left open by a failed start.
  void stop();
  // The stream's message: on a finished block while Playing, queues the next one, the first
  // again after the last. Runs on the stream's callback thread.
  void onBlockDone(uint32_t message);

  State state() const { return state_.load(); }
  uint16_t timeDivision() const { return timeDivision_; }
  // The merged song: delta times in ticks, tempo changes and channel messages.
  const std::vector<sys::MidiEvent>& events() const { return events_; }
  const std::vector<sys::MidiBlock>& blocks() const { return blocks_; }
  int32_t nextBlock() const { return nextBlock_.load(); }

 private:
  static void streamCallback(void* instance, uint32_t message);
  void parseSong(const uint8_t* image, uint32_t size);
  bool openStream();
  void buildBlocks();
  void releaseBlocks();
  void closeStream();

  std::unique_ptr<sys::MidiStream> stream;
  // Shared with the callback thread: play and stop write the state before they start or stop
  // the stream; the callback reads it. queueGuard keeps a callback that saw Playing from
  // queueing a block after stop has moved on.
  std::atomic<State> state_{Empty};
  std::atomic<int32_t> nextBlock_{0};
  std::mutex queueGuard;
  uint16_t timeDivision_ = 0;
  std::vector<sys::MidiEvent> events_;
  std::vector<sys::MidiBlock> blocks_;
};
