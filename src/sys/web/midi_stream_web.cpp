// The MIDI stream seam in the browser, where no synthesiser plays the events: the song was
// rendered into audio when the program was built (from the same Standard MIDI File, through
// FluidSynth), and the stream plays that recording while it runs. The stream still keeps the
// seam's contract for the music player: queued blocks take the time their ticks and tempo give
// and are reported done one after the other, stop hands back every queued block, and the
// recording loops after exactly the time of the prepared blocks, as the player loops the song.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "sys/midi_stream.h"
#include "sys/web/web_audio.h"

namespace sys {
namespace {

// Before a time division is set: 96 ticks per quarter note, 120 quarter notes a minute.
constexpr uint32_t kDefaultTimeDivision = 96;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

class WebMidiStream;
// The streams alive now: a timer may fire after its stream is gone.
std::set<WebMidiStream*>& liveStreams() {
  static std::set<WebMidiStream*> streams;
  return streams;
}

class WebMidiStream : public MidiStream {
 public:
  WebMidiStream() { liveStreams().insert(this); }
  ~WebMidiStream() override {
    close();
    for (Header* header : prepared) delete header;
    liveStreams().erase(this);
  }
  WebMidiStream(const WebMidiStream&) = delete;
  WebMidiStream& operator=(const WebMidiStream&) = delete;

  bool open(MidiCallback callbackIn, void* instanceIn) override {
    close();
    if (!web_audio_open()) return false;
    callback = callbackIn;
    instance = instanceIn;
    division = kDefaultTimeDivision;
    tempo = kDefaultTempo;
    open_ = true;
    return true;
  }

  bool setTimeDivision(uint32_t value) override {
    if (!open_ || value == 0) return false;
    division = value;
    return true;
  }

  bool prepare(MidiBlock& block) override {
    if (!block.data || block.bytesRecorded > block.bufferLength) return false;
    if (block.system) return true;
    auto* header = new Header;
    header->block = &block;
    prepared.push_back(header);
    block.system = header;
    return true;
  }

  bool queue(MidiBlock& block) override {
    auto* header = static_cast<Header*>(block.system);
    if (!open_ || !header || header->queued) return false;
    header->queued = true;
    queued.push_back(header);
    if (running && queued.size() == 1 && !reporting) startFront(emscripten_get_now());
    return true;
  }

  void restart() override {
    if (!open_ || running) return;
    running = true;
    web_song_start(songSeconds());
    if (!queued.empty()) startFront(emscripten_get_now());
  }

  void stop() override {
    if (!open_) return;
    running = false;
    ++generation;  // a timer already set finds nothing to do
    web_song_stop();
    tempo = kDefaultTempo;
    while (!queued.empty()) {
      Header* header = queued.front();
      queued.erase(queued.begin());
      header->queued = false;
      if (callback) callback(instance, kMidiBlockDone);
    }
  }

  void unprepare(MidiBlock& block) override {
    auto* header = static_cast<Header*>(block.system);
    if (!header || header->queued) return;
    prepared.erase(std::remove(prepared.begin(), prepared.end(), header), prepared.end());
    delete header;
    block.system = nullptr;
  }

  void close() override {
    if (!open_) return;
    stop();
    open_ = false;
  }

  bool isOpen() const override { return open_; }

 private:
  struct Header {
    MidiBlock* block = nullptr;
    bool queued = false;
  };

  // A block's events: bytesRecorded of whole events.
  static const MidiEvent* eventsOf(const Header& header, uint32_t& count) {
    count = header.block->bytesRecorded / uint32_t(sizeof(MidiEvent));
    return header.block->data;
  }

  // Microseconds a tick lasts at the tempo; SMPTE divisions (top bit set) have no tempo.
  double tickMicroseconds(uint32_t atTempo) const {
    if (division & 0x8000) {
      const int framesPerSecond = -static_cast<int8_t>(division >> 8);
      const int ticksPerFrame = int(division & 0xFF);
      if (framesPerSecond <= 0 || ticksPerFrame <= 0) return 0;
      return 1e6 / (double(framesPerSecond) * ticksPerFrame);
    }
    return double(atTempo) / double(division);
  }

  // How long the block lasts, in milliseconds, following and updating the tempo.
  double blockMilliseconds(const Header& header, uint32_t& atTempo) const {
    uint32_t count = 0;
    const MidiEvent* events = eventsOf(header, count);
    double microseconds = 0;
    for (uint32_t i = 0; i < count; ++i) {
      microseconds += double(events[i].deltaTime) * tickMicroseconds(atTempo);
      if ((events[i].event & 0xFF000000u) == kMidiTempo && (events[i].event & 0xFFFFFF) != 0)
        atTempo = events[i].event & 0xFFFFFF;
    }
    return microseconds / 1000;
  }

  // The length of the song the prepared blocks make, in seconds: where the recording loops.
  double songSeconds() const {
    uint32_t atTempo = kDefaultTempo;
    double ms = 0;
    for (const Header* header : prepared) ms += blockMilliseconds(*header, atTempo);
    return ms / 1000;
  }

  // The front block starts playing at the given time; a timer reports it done at its end.
  void startFront(double at) {
    const double length = blockMilliseconds(*queued.front(), tempo);
    frontEnds = at + length;
    const double wait = std::max(0.0, frontEnds - emscripten_get_now());
    emscripten_async_call(&WebMidiStream::frontDue, new Timer{this, generation}, int(wait));
  }

  struct Timer {
    WebMidiStream* stream;
    uint32_t generation;
  };

  static void frontDue(void* argument) {
    std::unique_ptr<Timer> timer(static_cast<Timer*>(argument));
    WebMidiStream* stream = timer->stream;
    if (!liveStreams().count(stream) || timer->generation != stream->generation) return;
    stream->finishFront();
  }

  void finishFront() {
    if (!running || queued.empty()) return;
    Header* done = queued.front();
    queued.erase(queued.begin());
    done->queued = false;
    // The player queues the next block from here; it starts where this one ended, so the blocks
    // keep the song's time however late the timer came.
    reporting = true;
    if (callback) callback(instance, kMidiBlockDone);
    reporting = false;
    if (running && !queued.empty()) startFront(frontEnds);
  }

  MidiCallback callback = nullptr;
  void* instance = nullptr;
  bool open_ = false;
  bool running = false;
  bool reporting = false;  // a block's end is being reported: what it queues starts at that end
  uint32_t division = kDefaultTimeDivision;
  uint32_t tempo = kDefaultTempo;
  uint32_t generation = 0;
  double frontEnds = 0;
  std::vector<Header*> prepared;  // in the order prepared: the song's order
  std::vector<Header*> queued;
};

}  // namespace

template <>
std::unique_ptr<MidiStream> makePlatform<MidiStream>() {
  return std::make_unique<WebMidiStream>();
}

}  // namespace sys
