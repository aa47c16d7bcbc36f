// Parsing the song into stream events, and the block-by-block loop through the MIDI stream.
#include "audio/midi_player.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace {

constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;

// Reads one track chunk's events, appending the ones the stream plays with their absolute times.
// The running status carries over from the previous track, as the file's writer may expect.
void readTrack(ByteReader track, uint8_t& runningStatus, std::vector<sys::MidiEvent>& events) {
  uint32_t time = 0;
  auto store = [&](uint32_t word) { events.push_back(sys::MidiEvent{time, 0, word}); };
  while (!track.atEnd()) {
    time += track.varLength();
    uint8_t status = track.u8();
    if (track.overrun()) return;
    if (status & 0x80) {
      runningStatus = status;
    } else {
      if (!runningStatus) return;  // a data byte before any status
      status = runningStatus;
      track.seek(track.position() - 1);  // the byte was the first data byte
    }

    if (status < 0xF0) {
      const bool twoDataBytes = status < 0xC0 || status >= 0xE0;
      const uint32_t first = track.u8();
      const uint32_t second = twoDataBytes ? track.u8() : 0;
      if (track.overrun()) return;  // the message is cut off
      store(sys::kMidiShortMessage | status | first << 8 | second << 16);
    } else if (status <= 0xF7) {
      track.skip(track.varLength());  // system exclusive: not for the stream
    } else if (status == 0xFF) {
      const uint8_t type = track.u8();
      const uint32_t length = track.varLength();
      if (track.overrun()) return;
      if (type == kMetaEndOfTrack) return;
      if (type == kMetaTempo && length >= 3 && track.remaining() >= 3) {
        const uint8_t* tempo = track.pointer();
        store(sys::kMidiTempo | uint32_t(tempo[0]) << 16 | uint32_t(tempo[1]) << 8 | tempo[2]);
      }
      track.skip(length);
    } else if (status == 0xF9 || status == 0xFD) {
      return;  // undefined: nothing after it can be trusted
    }
    // The remaining real-time bytes carry no data.
  }
}

}  // namespace

MidiPlayer::MidiPlayer() : stream(sys::make<sys::MidiStream>()) {}

MidiPlayer::~MidiPlayer() {
  stop();
}

void MidiPlayer::loadSong(const uint8_t* image, uint32_t size) {
  if (state() == Failed) return;
  stop();
  events_.clear();
  blocks_.clear();
  state_ = Failed;
  parseSong(image, size);
  if (events_.empty()) return;
  // Equal times keep file order: the tempo at the head of track 0 leads everything at time 0.
  std::stable_sort(
      events_.begin(), events_.end(),
      [](const sys::MidiEvent& a, const sys::MidiEvent& b) { return a.deltaTime < b.deltaTime; });
  uint32_t previous = events_.front().deltaTime;
  for (size_t i = 1; i < events_.size(); ++i) {
    const uint32_t absolute = events_[i].deltaTime;
    events_[i].deltaTime = absolute - previous;
    previous = absolute;
  }
  state_ = Ready;
}

void MidiPlayer::parseSong(const uint8_t* image, uint32_t size) {
  ByteReader file(image, size);
  if (!file.matchFourCC("MThd")) return;
  file.seek(10);
  const uint16_t tracks = file.u16be();
  timeDivision_ = file.u16be();
  if (file.overrun()) return;
  // Tracks are walked by their chunk lengths, so a track that ends early or lacks its
  // end-of-track event costs only that track.
  uint8_t runningStatus = 0;
  uint32_t chunkStart = 14;
  for (uint32_t track = 0; track < tracks; ++track) {
    if (size - chunkStart < 8) break;
    file.seek(chunkStart + 4);
    const uint32_t body = chunkStart + 8;
    const uint32_t length = std::min(file.u32be(), size - body);
    readTrack(ByteReader(image + body, length), runningStatus, events_);
    chunkStart = body + length;
  }
}

void MidiPlayer::play() {
  const State current = state();
  if (current != Ready && current != Stopped) return;
  state_ = Playing;
  if (!openStream()) {
    state_ = Failed;
    return;
  }
  buildBlocks();
  nextBlock_ = 0;
  onBlockDone(sys::kMidiBlockDone);  // queues the first block
  stream->restart();
}

bool MidiPlayer::openStream() {
  return stream->open(&MidiPlayer::streamCallback, this) && stream->setTimeDivision(timeDivision_);
}

void MidiPlayer::buildBlocks() {
  blocks_.clear();
  for (size_t first = 0; first < events_.size(); first += kEventsPerBlock) {
    const size_t count = std::min<size_t>(kEventsPerBlock, events_.size() - first);
    sys::MidiBlock block;
    block.data = &events_[first];
    block.bufferLength = block.bytesRecorded = uint32_t(count * sizeof(sys::MidiEvent));
    blocks_.push_back(block);
  }
  for (sys::MidiBlock& block : blocks_) stream->prepare(block);
}

void MidiPlayer::streamCallback(void* instance, uint32_t message) {
  static_cast<MidiPlayer*>(instance)->onBlockDone(message);
}

void MidiPlayer::onBlockDone(uint32_t message) {
  if (message != sys::kMidiBlockDone) return;
  std::lock_guard<std::mutex> lock(queueGuard);
  if (state_ != Playing || blocks_.empty()) return;
  int32_t index = nextBlock_;
  stream->queue(blocks_[size_t(index)]);
  if (++index >= int32_t(blocks_.size())) index = 0;
  nextBlock_ = index;
}

void MidiPlayer::stop() {
  const State current = state();
  if (current == Playing) {
    {
      // After this no completion queues anything, also one already under way.
      std::lock_guard<std::mutex> lock(queueGuard);
      state_ = Stopped;
    }
    closeStream();
  } else if (current == Failed && stream->isOpen()) {
    closeStream();
  }
}

void MidiPlayer::closeStream() {
  stream->stop();
  releaseBlocks();
  stream->close();
}

void MidiPlayer::releaseBlocks() {
  for (sys::MidiBlock& block : blocks_) stream->unprepare(block);
  blocks_.clear();
}
