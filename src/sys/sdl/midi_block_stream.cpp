// Playing queued blocks of stream events at their frames, and handing blocks back.
#include "sys/sdl/midi_block_stream.h"

#include <algorithm>
#include <cmath>

namespace sys {

namespace {

constexpr uint32_t kLongEvent = 0x80000000u;  // MEVT_F_LONG: parameters follow the event
// Leaves out bit 30 as well as the long flag, so a short event carrying that bit is still played
// by its type.
constexpr uint32_t kEventTypeMask = 0x3F000000u;
constexpr uint32_t kSmpteDivision = 0x8000u;

// SMPTE divisions count frames a second as -24, -25, -29 (that is 29.97) or -30.
bool validSmpteRate(int32_t framesPerSecond) {
  return framesPerSecond == 24 || framesPerSecond == 25 || framesPerSecond == 29 ||
         framesPerSecond == 30;
}

}  // namespace

// Closing here takes the stream off the output, so the audio thread no longer holds a pointer to
// it.
MidiBlockStream::~MidiBlockStream() {
  close();
}

bool MidiBlockStream::open(MidiCallback callback, void* instance) {
  close();
  callback_ = callback;
  instance_ = instance;
  {
    std::lock_guard<std::mutex> lock(renderLock_);
    division_ = kDefaultTimeDivision;
    tempo_ = kDefaultTempo;
    eventIndex_ = 0;
    countingDown_ = false;
    fraction_ = 0;
  }
  running_ = false;
  open_ = true;
  // Rendering may begin on the audio thread as soon as this succeeds; with running_ still false it
  // plays no event.
  if (!output_.connect(*this)) {
    open_ = false;
    callback_ = nullptr;
    instance_ = nullptr;
    return false;
  }
  // Paused until restart, so no event is timed before the rate is known.
  std::lock_guard<std::mutex> lock(renderLock_);
  // Asked for only after connect, because the output may not be opened, and its rate not known,
  // before then.
  rate_ = output_.sampleRate();
  return true;
}

bool MidiBlockStream::setTimeDivision(uint32_t division) {
  if (!open_ || division == 0 || division > 0xFFFF) return false;
  if (division & kSmpteDivision) {
    // The high byte is a negative frame rate, the low byte ticks per frame: 0xE728 gives -25 and
    // 40, so 25 * 40 = 1000 ticks a second.
    const int32_t framesPerSecond = -int32_t(int8_t(division >> 8));
    if (!validSmpteRate(framesPerSecond) || (division & 0xFF) == 0) return false;
  }
  std::lock_guard<std::mutex> lock(renderLock_);
  division_ = division;
  return true;
}

bool MidiBlockStream::prepare(MidiBlock& block) {
  if (!open_ || block.system) return false;
  block.system = new Header{};
  return true;
}

bool MidiBlockStream::queue(MidiBlock& block) {
  if (!open_ || !block.system) return false;
  auto* header = static_cast<Header*>(block.system);
  std::lock_guard<std::mutex> lock(queueLock_);
  if (header->queued) return false;
  header->events = block.data;
  // A trailing part of an event is dropped by the division. A block without data counts 0 events,
  // and render hands it back at once.
  header->count =
      block.data ? std::min(block.bytesRecorded, block.bufferLength) / uint32_t(sizeof(MidiEvent))
                 : 0;
  header->next = nullptr;
  header->queued = true;
  if (tail_)
    tail_->next = header;
  else
    head_ = header;
  tail_ = header;
  return true;
}

void MidiBlockStream::restart() {
  if (open_) running_ = true;
}

void MidiBlockStream::stop() {
  uint32_t handedBack = 0;
  {
    // Waits for a render under way, so no header is in use while the list is emptied. The render
    // lock comes before the queue lock, the order render also takes them in.
    std::lock_guard<std::mutex> lock(renderLock_);
    running_ = false;
    {
      std::lock_guard<std::mutex> queueLock(queueLock_);
      for (Header* header = head_; header;) {
        Header* next = header->next;
        header->next = nullptr;
        header->queued = false;
        ++handedBack;
        header = next;
      }
      head_ = tail_ = nullptr;
    }
    eventIndex_ = 0;
    countingDown_ = false;
    fraction_ = 0;
    if (open_) output_.notesOff();
  }
  // Outside the render lock: a callback may queue again, as one called on the audio thread may.
  if (open_ && callback_)
    for (uint32_t i = 0; i < handedBack; ++i) callback_(instance_, kMidiBlockDone);
}

void MidiBlockStream::unprepare(MidiBlock& block) {
  if (!open_ || !block.system) return;
  auto* header = static_cast<Header*>(block.system);
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    // A queued header is still linked into the list, so it is freed only after finishFront or stop
    // has released it.
    if (header->queued) return;
  }
  delete header;
  block.system = nullptr;
}

void MidiBlockStream::close() {
  if (!open_) return;
  stop();
  // Comes after stop has let go of the render lock, and before callback_ is cleared, which the
  // audio thread may read until the stream is disconnected.
  output_.disconnect(*this);
  open_ = false;
  running_ = false;
  callback_ = nullptr;
  instance_ = nullptr;
}

// The header stays usable after the queue lock is released, since only finishFront and stop unlink
// one, both under the render lock.
MidiBlockStream::Header* MidiBlockStream::front() {
  std::lock_guard<std::mutex> lock(queueLock_);
  return head_;
}

void MidiBlockStream::finishFront() {
  {
    std::lock_guard<std::mutex> lock(queueLock_);
    Header* done = head_;
    if (done) {
      head_ = done->next;
      if (!head_) tail_ = nullptr;
      done->next = nullptr;
      done->queued = false;
    }
  }
  eventIndex_ = 0;
  // The queue lock is free here, so the callback may queue the block again. The render lock is
  // still held, so it must not call stop, close or setTimeDivision.
  if (callback_) callback_(instance_, kMidiBlockDone);
}

// With division 96, tempo 500000 and 44100 Hz there are 192 ticks a second, 229.6875 frames each:
// a first one-tick wait gives 229 and keeps 0.6875, the next gives 230 and keeps 0.375.
uint64_t MidiBlockStream::framesFor(uint32_t ticks) {
  double ticksPerSecond;
  if (division_ & kSmpteDivision) {
    const int32_t framesPerSecond = -int32_t(int8_t(division_ >> 8));
    const double rate = framesPerSecond == 29 ? 29.97 : double(framesPerSecond);
    ticksPerSecond = rate * double(division_ & 0xFF);
  } else {
    ticksPerSecond = double(division_) * 1e6 / double(tempo_);
  }
  // The left-over part of a frame carries into the next wait, so long songs do not drift.
  const double exact = fraction_ + double(ticks) * double(rate_) / ticksPerSecond;
  const double whole = std::floor(exact);
  fraction_ = exact - whole;
  // Converting a double beyond the 64-bit range is undefined, so huge waits are capped just below
  // it.
  return whole >= 1.8e19 ? UINT64_MAX : uint64_t(whole);
}

void MidiBlockStream::play(const MidiEvent& event, MidiSynth& synth) {
  if (event.event & kLongEvent) return;  // blocks here hold events without parameters
  const uint32_t type = event.event & kEventTypeMask;
  if (type == kMidiShortMessage) {
    synth.shortMessage(event.event & 0xFFFFFFu);
  } else if (type == kMidiTempo) {
    const uint32_t tempo = event.event & 0xFFFFFFu;
    // Zero is ignored because framesFor divides by the tempo. A new tempo counts from the next
    // event's wait.
    if (tempo) tempo_ = tempo;
  }
}

void MidiBlockStream::render(float* out, uint32_t frames, MidiSynth* synth) {
  // Without a synthesiser no event is consumed, so the song keeps its place until there is one.
  if (!synth) {
    std::fill(out, out + 2 * size_t(frames), 0.0f);
    return;
  }
  std::lock_guard<std::mutex> lock(renderLock_);
  uint32_t done = 0;
  uint32_t played = 0;
  // The event limit ends a call even if the callback keeps queueing empty blocks; what is left
  // waits for the next call.
  while (done < frames && running_ && played < kMostEventsPerRender) {
    Header* block = front();
    if (!block) break;
    if (eventIndex_ >= block->count) {  // an empty block is done at once
      ++played;
      finishFront();
      continue;
    }
    const MidiEvent& event = block->events[eventIndex_];
    // Each wait is worked out once, even when it spans several calls; repeating it would restart
    // the wait and add the fraction again.
    if (!countingDown_) {
      framesToEvent_ = framesFor(event.deltaTime);
      countingDown_ = true;
    }
    if (framesToEvent_ > 0) {
      // A wait of 1500 frames in calls of 1024 renders 1024 and leaves 476; the next call renders
      // those, plays the event and has 548 frames left.
      const uint32_t stretch = uint32_t(std::min<uint64_t>(framesToEvent_, frames - done));
      synth->render(out + 2 * size_t(done), stretch);
      done += stretch;
      framesToEvent_ -= stretch;
      if (framesToEvent_ > 0) break;
    }
    play(event, *synth);
    ++played;
    countingDown_ = false;
    if (++eventIndex_ >= block->count) finishFront();
  }
  // When paused or out of blocks, the synthesiser still fills the rest, so sounding notes can ring
  // on.
  if (done < frames) synth->render(out + 2 * size_t(done), frames - done);
}

}  // namespace sys
