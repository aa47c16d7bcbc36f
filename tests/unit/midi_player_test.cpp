// The music player through a fake stream: parsing and merging, blocks, the play/stop cycle and
// the loop, and the game's own song.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "audio/midi_player.h"
#include "gfx/resource_reader.h"
#include "resource_ids.h"
#include "sys/midi_stream.h"
#include "sys/null/null_resources.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What the fake streams did, in order; the queued blocks by their first event.
struct StreamLog {
  std::vector<std::string> calls;
  // Each entry points at a block's first event inside the player's own list, so queuedBlocks() can
  // only turn it into an index while that player is alive.
  std::vector<const sys::MidiEvent*> queued;
  bool openFails = false;
  bool divisionFails = false;
  uint32_t division = 0;
};
// makeFakeStream() is a plain function and takes no argument, so the streams find their log
// through this pointer. They use it without a null check: the fixture sets it before a player
// exists, and no stream may be used after the fixture is gone.
StreamLog* streamLog = nullptr;

class FakeStream : public sys::MidiStream {
 public:
  bool open(sys::MidiCallback, void*) override {
    // Logged before the outcome is decided, so a refused open still shows up in calls.
    streamLog->calls.push_back("open");
    opened = !streamLog->openFails;
    return opened;
  }
  bool setTimeDivision(uint32_t division) override {
    // The value is noted even when the call is about to be refused.
    streamLog->division = division;
    return !streamLog->divisionFails;
  }
  bool prepare(sys::MidiBlock& block) override {
    // A non-null system marks the block as prepared. queue() expects it and unprepare() clears it,
    // so queueing a block before preparing it, or after releasing it, fails the test.
    block.system = &block;
    return true;
  }
  bool queue(sys::MidiBlock& block) override {
    EXPECT_TRUE(block.system);
    // Nothing is played and no callback is made. A queued block counts as finished only when a
    // test calls onBlockDone() itself, which keeps the order of blocks predictable.
    streamLog->queued.push_back(block.data);
    return true;
  }
  void restart() override { streamLog->calls.push_back("restart"); }
  void stop() override { streamLog->calls.push_back("stop"); }
  void unprepare(sys::MidiBlock& block) override { block.system = nullptr; }
  void close() override {
    streamLog->calls.push_back("close");
    opened = false;
  }
  bool isOpen() const override { return opened; }
  bool opened = false;
};

std::unique_ptr<sys::MidiStream> makeFakeStream() {
  return std::make_unique<FakeStream>();
}

// High byte first, as MIDI files store numbers: 384 is 0x0180 and becomes 01 80. Bits above the
// low 16 are dropped.
void putU16(Bytes& out, uint32_t value) {
  out.push_back(uint8_t(value >> 8));
  out.push_back(uint8_t(value));
}

Bytes endOfTrack() {
  return {0x00, 0xFF, 0x2F, 0x00};
}

// A Standard MIDI File of the given format with 384 ticks per quarter note.
Bytes smf(int format, const std::vector<Bytes>& tracks) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  putU16(out, uint32_t(format));
  putU16(out, uint32_t(tracks.size()));
  putU16(out, 384);
  for (const Bytes& body : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The track length takes 32 bits, so it goes out as two halves, the high one first: 70000 is
    // 0x11170 and gives 00 01, then 11 70.
    putU16(out, uint32_t(body.size()) >> 16);
    putU16(out, uint32_t(body.size()) & 0xFFFF);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

Bytes concat(std::vector<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A track of count note-ons, one tick apart, in running status.
Bytes manyNotes(int count) {
  // Only the first note carries the status byte 0x90; the later ones are three bytes each: delta
  // 1, key, velocity. The first note is written whatever the count, so count must be at least 1.
  Bytes body = {0x00, 0x90, 60, 100};
  for (int i = 1; i < count; ++i) body.insert(body.end(), {0x01, 60, 100});
  return concat({body, endOfTrack()});
}

// Packs a short message with the status in the lowest byte: note(0x90, 60, 100) is 0x643C90. The
// top byte stays 0, which tells it apart from a tempo event, whose top byte is 1.
uint32_t note(uint8_t status, uint8_t key, uint8_t velocity) {
  return uint32_t(status) | uint32_t(key) << 8 | uint32_t(velocity) << 16;
}

struct Ev {
  uint32_t delta;
  uint32_t word;
  bool operator==(const Ev& o) const { return delta == o.delta && word == o.word; }
};
// Lets a failed comparison print events readably. The words are in hex like the status bytes, and
// the stream is put back to decimal for whatever is printed next.
std::ostream& operator<<(std::ostream& os, const Ev& e) {
  return os << "{" << e.delta << ", 0x" << std::hex << e.word << std::dec << "}";
}

class MidiPlayerTest : public ::testing::Test {
 protected:
  MidiPlayerTest() {
    // The log must be in place before the maker is installed, since a stream made by it writes
    // there at once. The destructor undoes the two in reverse order.
    streamLog = &log;
    sys::installMaker<sys::MidiStream>(&makeFakeStream);
  }
  ~MidiPlayerTest() override {
    sys::installMaker<sys::MidiStream>(nullptr);
    streamLog = nullptr;
  }
  // The image is often a temporary that is destroyed when the statement ends, so whatever the
  // tests look at later must not depend on its bytes.
  void load(MidiPlayer& player, const Bytes& image) {
    player.loadSong(image.data(), uint32_t(image.size()));
  }
  std::vector<Ev> events(const MidiPlayer& player) {
    std::vector<Ev> out;
    for (const sys::MidiEvent& e : player.events()) {
      EXPECT_EQ(e.streamId, 0u);
      out.push_back({e.deltaTime, e.event});
    }
    return out;
  }
  // Index of each queued block.
  std::vector<long> queuedBlocks(const MidiPlayer& player) {
    // The distance from the start of the event list divided by the block size: with 100 events to
    // a block, a block starting at event 200 has index 2. The division rounds down, so a start in
    // the middle of a hundred would not show.
    std::vector<long> out;
    for (const sys::MidiEvent* first : log.queued)
      out.push_back((first - player.events().data()) / long(MidiPlayer::kEventsPerBlock));
    return out;
  }

  StreamLog log;
};

// Track 0: tempo and a note at tick 0; track 1: a note at tick 0 and one at 96.
const Bytes kTrack0 = concat({{0x00, 0xFF, 0x51, 0x03, 0x06, 0xBB, 0x4A},  // 441162 us
                              {0x00, 0x90, 60, 100, 0x83, 0x00, 0x80, 60, 0},
                              endOfTrack()});
// The delta 0x60 is 96 ticks. This track uses channel nibble 1 where track 0 uses 0, so the merged
// words show which track each event came from.
const Bytes kTrack1 = concat({{0x00, 0x91, 64, 90, 0x60, 0x81, 64, 0}, endOfTrack()});

// Key 60 is released after the two-byte delta 83 00, which is 3 * 128 + 0 = 384 ticks. The release
// in track 1 at tick 96 comes first, so the merged delta for key 60 shrinks to 384 - 96 = 288.
TEST_F(MidiPlayerTest, TracksMergeByTimeWithEqualTicksInTrackOrder) {
  MidiPlayer player;
  load(player, smf(1, {kTrack0, kTrack1}));
  ASSERT_EQ(player.state(), MidiPlayer::Ready);
  EXPECT_EQ(player.timeDivision(), 384);
  const std::vector<Ev> merged = {
      {0, sys::kMidiTempo | 441162}, {0, note(0x90, 60, 100)}, {0, note(0x91, 64, 90)},
      {96, note(0x81, 64, 0)},       {288, note(0x80, 60, 0)},
  };
  EXPECT_EQ(events(player), merged);

  // The same song as one track of format 0 gives the same list.
  MidiPlayer single;
  // Written as one track, the last delta is already relative to the release at 96: 82 20 is 2 *
  // 128 + 32 = 288.
  load(single, smf(0, {concat({{0x00, 0xFF, 0x51, 0x03, 0x06, 0xBB, 0x4A},
                               {0x00, 0x90, 60, 100, 0x00, 0x91, 64, 90},
                               {0x60, 0x81, 64, 0, 0x82, 0x20, 0x80, 60, 0},
                               endOfTrack()})}));
  EXPECT_EQ(events(single), merged);
}

TEST_F(MidiPlayerTest, RunningStatusSysexAndMetaEvents) {
  const Bytes track = concat({
      {0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'},         // track name: dropped
      {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7},     // sysex: dropped
      {0x00, 0xC0, 0x50},                                   // program change: one data byte
      {0x00, 0x90, 60, 100, 0x10, 64, 100, 0x10, 67, 100},  // three note-ons, one status
      {0x20, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},           // tempo 500000 at tick 64
      {0x00, 0xFF, 0x7F, 0x02, 0x00, 0x41},                 // sequencer-specific: dropped
      {0x00, 0x90, 60, 0},
      endOfTrack(),
  });
  MidiPlayer player;
  load(player, smf(0, {track}));
  // Deltas count from the previous event that was kept. The notes fall on ticks 0, 16 and 32, so
  // the tempo at 64 has delta 32. The program change leaves its third byte at 0.
  EXPECT_EQ(events(player), (std::vector<Ev>{
                                {0, 0xC0 | 0x50 << 8},
                                {0, note(0x90, 60, 100)},
                                {16, note(0x90, 64, 100)},
                                {16, note(0x90, 67, 100)},
                                {32, sys::kMidiTempo | 500000},
                                {0, note(0x90, 60, 0)},
                            }));
}

TEST_F(MidiPlayerTest, SongsThatGiveNoEventsFailForGood) {
  const std::vector<std::pair<std::string, Bytes>> broken = {
      {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0x80}},
      {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}},
      {"only metas", smf(1, {concat({{0x00, 0xFF, 0x01, 0x01, 'x'}, endOfTrack()})})},
      {"data byte before any status", smf(1, {{0x00, 60, 100}})},
  };
  for (const auto& [name, image] : broken) {
    SCOPED_TRACE(name);
    MidiPlayer player;
    load(player, image);
    EXPECT_EQ(player.state(), MidiPlayer::Failed);
    // Failure is final: a good song loaded afterwards does not revive the player, and play() does
    // not get as far as opening a stream.
    load(player, smf(1, {kTrack0}));
    player.play();
    EXPECT_EQ(player.state(), MidiPlayer::Failed);
    EXPECT_TRUE(log.calls.empty());
  }
}

TEST_F(MidiPlayerTest, EventsAreHandedOverInBlocksOfAHundred) {
  struct Case {
    int events;
    std::vector<uint32_t> blockBytes;
  };
  // An event takes 12 bytes here, so 99 events make 1188 bytes and 100 make 1200. A full block is
  // not followed by an empty one; event 101 starts a second block of 12 bytes.
  for (const Case& c : {Case{99, {1188}}, Case{100, {1200}}, Case{101, {1200, 12}}}) {
    SCOPED_TRACE(c.events);
    MidiPlayer player;
    load(player, smf(1, {manyNotes(c.events)}));
    player.play();
    std::vector<uint32_t> sizes;
    for (const sys::MidiBlock& block : player.blocks()) {
      EXPECT_EQ(block.bytesRecorded, block.bufferLength);
      sizes.push_back(block.bufferLength);
    }
    EXPECT_EQ(sizes, c.blockBytes);
    // The block refers to the player's event list itself and not to a copy, which the pointer
    // arithmetic in queuedBlocks() relies on.
    EXPECT_EQ(player.blocks().front().data, player.events().data());
  }
}

TEST_F(MidiPlayerTest, PlayQueuesOneBlockAtATimeAndLoops) {
  MidiPlayer player;
  // 250 events make three blocks of 100, 100 and 50, with indices 0 to 2.
  load(player, smf(1, {manyNotes(250)}));
  player.play();
  player.play();  // already playing: nothing more
  EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "restart"}));
  EXPECT_EQ(log.division, 384u);
  EXPECT_EQ(player.state(), MidiPlayer::Playing);
  EXPECT_EQ(queuedBlocks(player), (std::vector<long>{0}));

  player.onBlockDone(0x3C7);  // stream opened, not a finished block
  // Each completion queues one more block: 1, then 2, then 0 again as the song wraps round. The
  // next one due is therefore 1.
  for (int i = 0; i < 3; ++i) player.onBlockDone(sys::kMidiBlockDone);
  EXPECT_EQ(queuedBlocks(player), (std::vector<long>{0, 1, 2, 0}));
  EXPECT_EQ(player.nextBlock(), 1);
}

TEST_F(MidiPlayerTest, StopThenPlayStartsAgainFromTheFirstEvent) {
  MidiPlayer player;
  load(player, smf(1, {manyNotes(250)}));
  player.play();
  // Moves the player on to block 1, so that a restart from block 0 can be told from carrying on
  // with block 2.
  player.onBlockDone(sys::kMidiBlockDone);
  player.stop();
  EXPECT_EQ(player.state(), MidiPlayer::Stopped);
  EXPECT_TRUE(player.blocks().empty());
  player.onBlockDone(sys::kMidiBlockDone);  // completions caused by the stop queue nothing
  // A second stop finds nothing open: the log below has a single stop and close between the two
  // starts.
  player.stop();
  player.play();
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"open", "restart", "stop", "close", "open", "restart"}));
  EXPECT_EQ(queuedBlocks(player), (std::vector<long>{0, 1, 0}));
}

TEST_F(MidiPlayerTest, AStreamThatCannotStartLeavesThePlayerSilent) {
  log.openFails = true;
  MidiPlayer player;
  load(player, smf(1, {kTrack0}));
  player.play();
  EXPECT_EQ(player.state(), MidiPlayer::Failed);
  // A failed player does not try again, so the log keeps its single open.
  player.play();
  player.stop();  // nothing was opened, so nothing is closed
  EXPECT_EQ(log.calls, (std::vector<std::string>{"open"}));

  // Opened, but the division is refused: the stream stays open until the next stop.
  log = StreamLog();
  log.divisionFails = true;
  MidiPlayer refused;
  load(refused, smf(1, {kTrack0}));
  refused.play();
  EXPECT_EQ(refused.state(), MidiPlayer::Failed);
  EXPECT_TRUE(log.queued.empty());
  // The state is Failed, yet the stream is open and has to be released here. The second call must
  // add nothing to the log.
  refused.stop();
  refused.stop();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "stop", "close"}));
}

TEST_F(MidiPlayerTest, TheGamesSongLoadsAsAboutTwoMinutesOfMusic) {
  sys::setResourceDir(PLIMO_ASSET_DIR);
  ResourceReader reader;
  ASSERT_TRUE(reader.open(uint16_t(IDR_SONG)));
  const uint8_t* image = reader.currentPointer();
  // The header chunk is 14 bytes: tag, length and three 16-bit fields. Bytes 9 and 11 are the low
  // halves of the format and the track count.
  ASSERT_GE(reader.remaining(), 14u);
  EXPECT_EQ(image[9], 1);    // format 1
  EXPECT_EQ(image[11], 16);  // tracks

  MidiPlayer player;
  player.loadSong(image, reader.remaining());
  ASSERT_EQ(player.state(), MidiPlayer::Ready);
  EXPECT_EQ(player.timeDivision(), 384);
  const sys::MidiEvent& first = player.events().front();
  EXPECT_EQ(first.event >> 24, 1u);  // the tempo leads
  EXPECT_EQ(first.deltaTime, 0u);

  double seconds = 0;
  // Until a tempo event arrives, MIDI assumes 500000 microseconds per quarter note, here about
  // 1302 per tick.
  double microsPerTick = 500000.0 / 384;
  for (const sys::MidiEvent& e : player.events()) {
    // The wait before an event still runs at the old tempo, so its time is added before a tempo
    // event changes the rate. A delta of 384 at the default rate adds half a second.
    seconds += e.deltaTime * microsPerTick / 1e6;
    if (e.event >> 24 == 1) microsPerTick = (e.event & 0xFFFFFF) / 384.0;
  }
  EXPECT_GT(seconds, 110);
  EXPECT_LT(seconds, 130);
}

}  // namespace
