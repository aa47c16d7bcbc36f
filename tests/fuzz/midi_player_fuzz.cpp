// Fuzz target: loading any bytes as a song ends Ready with events in blocks, or Failed; a Ready
// song then plays through a stream that opens, so block building, queueing, the block-done
// callback and stop run on whatever events the bytes gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/midi_player.h"

namespace {

// A stream that accepts everything and keeps what is queued, as a device with room for every
// block would. stop hands each queued block back through the callback, as the system does.
class AcceptingStream : public sys::MidiStream {
 public:
  bool open(sys::MidiCallback callback, void* instance) override {
    callback_ = callback;
    instance_ = instance;
    open_ = true;
    return true;
  }
  bool setTimeDivision(uint32_t) override { return open_; }
  bool prepare(sys::MidiBlock& block) override {
    block.system = &block;
    return open_;
  }
  bool queue(sys::MidiBlock& block) override {
    if (!block.system || !block.data || block.bytesRecorded > block.bufferLength) std::abort();
    // Every event of the block is read, as the device would, so a block pointing outside the
    // player's events shows under the address sanitizer.
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < block.bytesRecorded / sizeof(sys::MidiEvent); ++i)
      sum = sum + block.data[i].event;
    ++queued_;
    return true;
  }
  void restart() override {}
  void stop() override {
    for (; queued_ > 0; --queued_) callback_(instance_, sys::kMidiBlockDone);
  }
  void unprepare(sys::MidiBlock& block) override { block.system = nullptr; }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }

 private:
  sys::MidiCallback callback_ = nullptr;
  void* instance_ = nullptr;
  bool open_ = false;
  uint32_t queued_ = 0;
};

std::unique_ptr<sys::MidiStream> makeAcceptingStream() {
  return std::make_unique<AcceptingStream>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  sys::installMaker<sys::MidiStream>(&makeAcceptingStream);
  {
    MidiPlayer player;
    player.loadSong(data, uint32_t(size));
    const MidiPlayer::State state = player.state();
    if (state != MidiPlayer::Ready && state != MidiPlayer::Failed) std::abort();
    if ((state == MidiPlayer::Ready) == player.events().empty()) std::abort();

    player.play();
    if (state == MidiPlayer::Ready) {
      if (player.state() != MidiPlayer::Playing) std::abort();
      const size_t blocks = player.blocks().size();
      if (blocks !=
          (player.events().size() + MidiPlayer::kEventsPerBlock - 1) / MidiPlayer::kEventsPerBlock)
        std::abort();
      // Around the loop and a little further, then other messages, which must change nothing.
      for (size_t i = 0; i < blocks + 2; ++i) {
        player.onBlockDone(sys::kMidiBlockDone);
        if (player.nextBlock() < 0 || size_t(player.nextBlock()) >= blocks) std::abort();
      }
      const int32_t next = player.nextBlock();
      player.onBlockDone(sys::kMidiBlockDone + 1);
      if (player.nextBlock() != next) std::abort();
    }
    player.stop();
    if (state == MidiPlayer::Ready && player.state() != MidiPlayer::Stopped) std::abort();
    // A second performance starts from the first block again.
    player.play();
    if (state == MidiPlayer::Ready && player.nextBlock() != (player.blocks().size() > 1 ? 1 : 0))
      std::abort();
  }  // the player stops and closes on its way out
  sys::installMaker<sys::MidiStream>(nullptr);
  return 0;
}
