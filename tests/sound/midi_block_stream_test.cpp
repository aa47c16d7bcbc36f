// The MIDI stream's bookkeeping without a device: the test is the audio output, pulling renders
// by hand. Events at the frames their ticks and tempo give, blocks reported done when played,
// stop handing back every queued block, and the game's music player looping its song on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "audio/midi_player.h"
#include "support/game_song.h"
#include "sys/sdl/midi_block_stream.h"

namespace {

constexpr uint32_t kRate = 48000;  // at 96 ticks and 120 beats a minute: 250 frames a tick

struct Heard {
  uint64_t frame;
  uint32_t message;
};

// Records each message with the frame it came at; renders a constant so silence shows.
class RecordingSynth : public sys::MidiSynth {
 public:
  void shortMessage(uint32_t message) override { heard.push_back({frame, message}); }
  void render(float* out, uint32_t frames) override {
    for (uint32_t i = 0; i < 2 * frames; ++i) out[i] = 0.25f;
    frame += frames;
  }
  std::vector<Heard> heard;
  uint64_t frame = 0;
};

class FakeOutput : public sys::MidiOutput {
 public:
  bool connect(sys::MidiBlockStream& stream) override {
    if (refuse || connected) return false;
    connected = &stream;
    return true;
  }
  void disconnect(sys::MidiBlockStream& stream) override {
    if (connected == &stream) connected = nullptr;
  }
  uint32_t sampleRate() const override { return kRate; }
  void notesOff() override { ++notesOffCalls; }

  sys::MidiBlockStream* connected = nullptr;
  bool refuse = false;
  int notesOffCalls = 0;
};

sys::MidiEvent note(uint32_t delta, uint8_t key) {
  return sys::MidiEvent{delta, 0, sys::kMidiShortMessage | 0x90u | uint32_t(key) << 8 | 100u << 16};
}
sys::MidiEvent tempo(uint32_t delta, uint32_t microseconds) {
  return sys::MidiEvent{delta, 0, sys::kMidiTempo | microseconds};
}

sys::MidiBlock blockOf(const std::vector<sys::MidiEvent>& events) {
  sys::MidiBlock block;
  block.data = events.data();
  block.bufferLength = block.bytesRecorded = uint32_t(events.size() * sizeof(sys::MidiEvent));
  return block;
}

class MidiBlockStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stream.open(&MidiBlockStreamTest::onMessage, this));
    EXPECT_EQ(output.connected, &stream);
  }

  static void onMessage(void* instance, uint32_t message) {
    auto* test = static_cast<MidiBlockStreamTest*>(instance);
    EXPECT_EQ(message, sys::kMidiBlockDone);
    ++test->done;
    if (test->onDone) test->onDone();
  }

  // Renders frames in pieces of the given size, as an audio thread would.
  void renderFor(uint64_t frames, uint32_t piece = 1024) {
    std::vector<float> out(2 * size_t(piece));
    while (frames > 0) {
      const uint32_t now = uint32_t(std::min<uint64_t>(piece, frames));
      stream.render(out.data(), now, &synth);
      frames -= now;
    }
  }

  std::vector<uint64_t> framesHeard() const {
    std::vector<uint64_t> frames;
    for (const Heard& h : synth.heard) frames.push_back(h.frame);
    return frames;
  }

  FakeOutput output;
  sys::MidiBlockStream stream{output};
  RecordingSynth synth;
  int done = 0;
  std::function<void()> onDone;
};

TEST_F(MidiBlockStreamTest, EventsComeAtTheFramesOfTheirTicksWhateverTheRenderSize) {
  const std::vector<sys::MidiEvent> events = {note(0, 60), note(1, 62), note(2, 64), note(0, 65)};
  for (uint32_t piece : {1024u, 100u, 1u, 4096u}) {
    SCOPED_TRACE(piece);
    synth = RecordingSynth{};
    sys::MidiBlock block = blockOf(events);
    ASSERT_TRUE(stream.prepare(block));
    ASSERT_TRUE(stream.queue(block));
    stream.restart();
    renderFor(2000, piece);
    EXPECT_EQ(framesHeard(), (std::vector<uint64_t>{0, 250, 750, 750}));
    ASSERT_EQ(synth.heard.size(), 4u);
    EXPECT_EQ(synth.heard[1].message, 0x90u | 62u << 8 | 100u << 16) << "the message's bytes";
    EXPECT_EQ(synth.frame, 2000u) << "the synthesiser renders every frame, between the events too";
    stream.stop();
    stream.unprepare(block);
    EXPECT_EQ(block.system, nullptr);
  }
}

TEST_F(MidiBlockStreamTest, TimeDivisionTempoAndSmpteSetTheLengthOfATick) {
  struct Case {
    const char* what;
    uint32_t division;
    std::vector<sys::MidiEvent> events;
    std::vector<uint64_t> frames;
  };
  const Case cases[] = {
      {"96 ticks a quarter at the default tempo", 96, {note(0, 1), note(4, 2)}, {0, 1000}},
      {"384 ticks a quarter", 384, {note(0, 1), note(4, 2)}, {0, 250}},
      // A tempo event takes effect for the waits after it: twice as slow, twice the frames.
      {"a tempo change", 96, {note(1, 1), tempo(0, 1000000), note(1, 2)}, {250, 750}},
      // SMPTE 25 frames a second of 40 ticks: 1000 ticks a second, 48 frames a tick, no tempo.
      {"SMPTE", 0xE728, {tempo(0, 1000000), note(10, 1), note(10, 2)}, {480, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    synth = RecordingSynth{};
    ASSERT_TRUE(stream.open(&MidiBlockStreamTest::onMessage, this));
    ASSERT_TRUE(stream.setTimeDivision(c.division));
    sys::MidiBlock block = blockOf(c.events);
    ASSERT_TRUE(stream.prepare(block));
    ASSERT_TRUE(stream.queue(block));
    stream.restart();
    renderFor(3000, 256);
    EXPECT_EQ(framesHeard(), c.frames);
    stream.stop();
    stream.unprepare(block);
  }
}

TEST_F(MidiBlockStreamTest, PartsOfAFrameAddUpWithoutDrift) {
  // At 44100 Hz a tick of the default tempo is 229.6875 frames: 64 one-tick waits are 14700.
  struct Rate44 : FakeOutput {
    uint32_t sampleRate() const override { return 44100; }
  } rate44;
  sys::MidiBlockStream slow(rate44);
  ASSERT_TRUE(slow.open(nullptr, nullptr));
  std::vector<sys::MidiEvent> events;
  for (int i = 0; i < 64; ++i) events.push_back(note(1, 60));
  sys::MidiBlock block = blockOf(events);
  ASSERT_TRUE(slow.prepare(block));
  ASSERT_TRUE(slow.queue(block));
  slow.restart();
  std::vector<float> out(2 * 333);
  for (int i = 0; i < 60; ++i) slow.render(out.data(), 333, &synth);
  ASSERT_EQ(synth.heard.size(), 64u);
  EXPECT_EQ(synth.heard.front().frame, 229u);
  EXPECT_EQ(synth.heard.back().frame, 14700u);
  slow.stop();
  slow.unprepare(block);
  slow.close();
}

TEST_F(MidiBlockStreamTest, AFinishedBlockIsReportedWhenItsLastEventPlaysAndTheNextFollows) {
  const std::vector<sys::MidiEvent> first = {note(0, 1), note(2, 2)};
  const std::vector<sys::MidiEvent> second = {note(1, 3)};
  sys::MidiBlock blocks[] = {blockOf(first), blockOf(second)};
  for (sys::MidiBlock& block : blocks) ASSERT_TRUE(stream.prepare(block));
  // As the music player does: the first block queued up front, each completion queues the next.
  int next = 0;
  std::vector<uint64_t> doneAt;
  onDone = [&] {
    doneAt.push_back(synth.frame);
    stream.queue(blocks[next]);
    next ^= 1;
  };
  onDone();
  doneAt.clear();
  done = 0;
  stream.restart();
  renderFor(1900, 64);
  // Block 1 ends at 500 and block 2 follows one tick later; then block 1 again, its first
  // event at once.
  EXPECT_EQ(framesHeard(), (std::vector<uint64_t>{0, 500, 750, 750, 1250, 1500, 1500}));
  EXPECT_EQ(doneAt, (std::vector<uint64_t>{500, 750, 1250, 1500}));
  EXPECT_EQ(done, 4);
  onDone = nullptr;
  stream.stop();
  for (sys::MidiBlock& block : blocks) stream.unprepare(block);
}

TEST_F(MidiBlockStreamTest, StopHandsBackEveryQueuedBlockAndReportsEach) {
  const std::vector<sys::MidiEvent> events = {note(0, 1), note(100, 2)};
  sys::MidiBlock blocks[3] = {blockOf(events), blockOf(events), blockOf(events)};
  for (sys::MidiBlock& block : blocks) {
    ASSERT_TRUE(stream.prepare(block));
    ASSERT_TRUE(stream.queue(block));
  }
  stream.restart();
  renderFor(1000);
  ASSERT_EQ(synth.heard.size(), 1u) << "the first block is under way";
  // A queued block is still the system's: it cannot be unprepared or queued twice.
  stream.unprepare(blocks[1]);
  EXPECT_NE(blocks[1].system, nullptr);
  EXPECT_FALSE(stream.queue(blocks[1]));

  stream.stop();
  EXPECT_EQ(done, 3);
  EXPECT_EQ(output.notesOffCalls, 1);
  for (sys::MidiBlock& block : blocks) {
    stream.unprepare(block);
    EXPECT_EQ(block.system, nullptr);
  }
  // Stopped is paused: a new block waits for restart, then starts from its own first event.
  sys::MidiBlock again = blockOf(events);
  ASSERT_TRUE(stream.prepare(again));
  ASSERT_TRUE(stream.queue(again));
  renderFor(30000);
  EXPECT_EQ(synth.heard.size(), 1u);
  stream.restart();
  const uint64_t restartedAt = synth.frame;
  renderFor(30000);
  ASSERT_EQ(synth.heard.size(), 3u);
  EXPECT_EQ(synth.heard[1].frame, restartedAt);
  EXPECT_EQ(synth.heard[2].frame, restartedAt + 25000);
  EXPECT_EQ(done, 4);
  stream.unprepare(again);
}

TEST_F(MidiBlockStreamTest, TimeStandsStillWhilePausedOrWithoutASynthesiser) {
  const std::vector<sys::MidiEvent> events = {note(4, 1)};
  sys::MidiBlock block = blockOf(events);
  ASSERT_TRUE(stream.prepare(block));
  ASSERT_TRUE(stream.queue(block));
  renderFor(5000);  // opened paused
  EXPECT_TRUE(synth.heard.empty());
  stream.restart();
  std::vector<float> out(2 * 5000, 1.0f);
  stream.render(out.data(), 5000, nullptr);  // the sound font is still loading
  for (float sample : out) ASSERT_EQ(sample, 0.0f);
  renderFor(999);
  EXPECT_TRUE(synth.heard.empty());
  renderFor(1);
  EXPECT_EQ(framesHeard(), (std::vector<uint64_t>{6000}));
  EXPECT_EQ(done, 1);
  stream.unprepare(block);
}

TEST_F(MidiBlockStreamTest, EmptyBlocksAndSongsWithoutLengthCannotHoldTheAudioThread) {
  // An empty block is done at once; a block of events at one tick queued again from every
  // completion would loop without end in no time: each render plays a bounded number of events.
  const std::vector<sys::MidiEvent> events = {note(0, 1)};
  const std::vector<sys::MidiEvent> none;
  sys::MidiBlock empty = blockOf(none);
  sys::MidiBlock block = blockOf(events);
  ASSERT_TRUE(stream.prepare(empty));
  ASSERT_TRUE(stream.prepare(block));
  ASSERT_TRUE(stream.queue(empty));
  onDone = [&] { stream.queue(block); };
  stream.restart();
  renderFor(64, 64);
  EXPECT_EQ(synth.heard.size(), sys::MidiBlockStream::kMostEventsPerRender - 1);
  EXPECT_EQ(synth.frame, 64u) << "the frames are rendered all the same";
  onDone = nullptr;
  stream.stop();
  stream.unprepare(empty);
  stream.unprepare(block);
}

TEST_F(MidiBlockStreamTest, OpenCloseAndTheirRefusals) {
  const std::vector<sys::MidiEvent> events = {note(0, 1)};
  sys::MidiBlock block = blockOf(events);
  EXPECT_FALSE(stream.setTimeDivision(0));
  EXPECT_FALSE(stream.setTimeDivision(0x10000));
  EXPECT_FALSE(stream.setTimeDivision(0xE600)) << "SMPTE with no ticks a frame";
  EXPECT_FALSE(stream.setTimeDivision(0xEC28)) << "SMPTE at 20 frames a second";
  ASSERT_TRUE(stream.prepare(block));
  EXPECT_FALSE(stream.prepare(block)) << "prepared already";
  ASSERT_TRUE(stream.queue(block));

  // A second stream cannot have the output while this one does.
  sys::MidiBlockStream other(output);
  EXPECT_FALSE(other.open(nullptr, nullptr));
  EXPECT_FALSE(other.isOpen());

  stream.close();
  EXPECT_EQ(done, 1) << "closing hands back what was queued";
  EXPECT_FALSE(stream.isOpen());
  EXPECT_EQ(output.connected, nullptr);
  EXPECT_FALSE(stream.queue(block));
  EXPECT_FALSE(stream.setTimeDivision(96));
  sys::MidiBlock fresh = blockOf(events);
  EXPECT_FALSE(stream.prepare(fresh));

  output.refuse = true;
  EXPECT_FALSE(stream.open(nullptr, nullptr));
  EXPECT_FALSE(stream.isOpen());
  output.refuse = false;
  ASSERT_TRUE(stream.open(nullptr, nullptr));
  stream.unprepare(block);
  EXPECT_EQ(block.system, nullptr);
}

// The game's music player on this stream, with the game's song: it plays from its first event,
// loops, and stop leaves nothing queued.
FakeOutput* playerOutput = nullptr;
std::unique_ptr<sys::MidiStream> makeStreamOnFakeOutput() {
  return std::make_unique<sys::MidiBlockStream>(*playerOutput);
}

TEST(MidiBlockStreamPlayerTest, TheGamesSongPlaysLoopsAndStops) {
  FakeOutput output;
  playerOutput = &output;
  sys::installMaker<sys::MidiStream>(&makeStreamOnFakeOutput);
  {
    MidiPlayer player;
    ASSERT_TRUE(loadGameSong(player));
    player.play();
    ASSERT_EQ(player.state(), MidiPlayer::Playing);
    ASSERT_NE(output.connected, nullptr);

    // The whole song's length in frames, from its ticks and its one tempo.
    uint64_t ticks = 0;
    uint32_t songTempo = sys::MidiBlockStream::kDefaultTempo;
    for (const sys::MidiEvent& event : player.events()) {
      ticks += event.deltaTime;
      if ((event.event & 0xFF000000u) == sys::kMidiTempo) songTempo = event.event & 0xFFFFFF;
    }
    const double songFrames = double(ticks) * songTempo / 1e6 / player.timeDivision() * kRate;

    RecordingSynth synth;
    std::vector<float> out(2 * 1024);
    while (synth.frame < uint64_t(songFrames) + kRate)
      output.connected->render(out.data(), 1024, &synth);
    // Every message of the song once, then the loop's first ones again.
    size_t messages = 0;
    for (const sys::MidiEvent& event : player.events())
      messages += (event.event & 0xFF000000u) == sys::kMidiShortMessage;
    ASSERT_GT(synth.heard.size(), messages);
    // The loop: the song's first message again, one song's length after the first time.
    EXPECT_EQ(synth.heard[messages].message, synth.heard[0].message);
    EXPECT_NEAR(double(synth.heard[messages].frame - synth.heard[0].frame), songFrames, 1.0);

    player.stop();
    EXPECT_EQ(player.state(), MidiPlayer::Stopped);
    EXPECT_EQ(output.connected, nullptr);
    EXPECT_TRUE(player.blocks().empty());
  }
  sys::installMaker<sys::MidiStream>(nullptr);
  playerOutput = nullptr;
}

}  // namespace
