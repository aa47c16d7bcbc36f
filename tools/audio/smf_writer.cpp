// Standard MIDI File encoding: big-endian chunks, variable-length delta times, running status.
#include "smf_writer.h"

#include <algorithm>

namespace {

// Turns a parsed song into the bytes of a MIDI file, one chunk a track. Conductor and part events
// are gathered with absolute ticks in whatever order is handy. The track encoder then sorts them
// by tick and order, turns ticks into deltas and adds the chunk header once the body's size is
// known. Callers must keep events at or before the end tick, since the closing delta is an
// unsigned subtraction.
struct TimedEvent {
  uint32_t tick;
  int order;  // at one tick: note-offs, then settings, then note-ons
  std::vector<uint8_t> bytes;
};

// Writes the lowest bytes of value, highest first: 384 in two bytes becomes 01 80.
void putBE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// Seven bits a byte, most significant group first, with the top bit set on each byte but the last.
// 384 splits into 3 and 0 and is written as 83 00. Five groups are enough for 32 bits.
void putVarLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int count = 0;
  // The body runs at least once, so zero still gives one byte.
  do {
    groups[count++] = uint8_t(value & 0x7F);
    value >>= 7;
  } while (value);
  while (count > 1) out.push_back(uint8_t(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

// A meta event is FF, the type, the data length and the data; order 1 puts it among the settings.
TimedEvent meta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& data) {
  TimedEvent event{tick, 1, {0xFF, type}};
  putVarLength(event.bytes, uint32_t(data.size()));
  event.bytes.insert(event.bytes.end(), data.begin(), data.end());
  return event;
}

TimedEvent text(uint32_t tick, uint8_t type, const std::string& words) {
  return meta(tick, type, std::vector<uint8_t>(words.begin(), words.end()));
}

// One MTrk chunk; the end-of-track event comes at endTick.
std::vector<uint8_t> trackChunk(std::vector<TimedEvent> events, uint32_t endTick) {
  // A stable sort keeps insertion order among equals. Note-offs come first at a tick, so a
  // repeated key is released before it is struck again instead of being cut off at once.
  std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  uint8_t runningStatus = 0;
  for (const TimedEvent& event : events) {
    putVarLength(body, event.tick - now);
    now = event.tick;
    const uint8_t status = event.bytes[0];
    // A channel message with the same status as the one before leaves the status byte out, so a
    // chord's second note takes one byte less.
    if (status < 0xF0 && status == runningStatus) {
      body.insert(body.end(), event.bytes.begin() + 1, event.bytes.end());
    } else {
      body.insert(body.end(), event.bytes.begin(), event.bytes.end());
      // System messages cancel running status.
      runningStatus = status < 0xF0 ? status : 0;
    }
  }
  putVarLength(body, endTick - now);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
  putBE(chunk, uint32_t(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::vector<TimedEvent> conductorEvents(const Song& song, const std::string& title) {
  // The meter event stores the unit as a power of two: 8 becomes 3.
  int unitPower = 0;
  while ((1 << unitPower) < song.meterUnit) ++unitPower;
  std::vector<TimedEvent> events = {
      text(0, 0x03, title),
      meta(0, 0x58, {uint8_t(song.meterBeats), uint8_t(unitPower), 24, 8}),
      meta(0, 0x59, {uint8_t(int8_t(song.keySharps)), uint8_t(song.minor ? 1 : 0)}),
      meta(0, 0x51,
           {uint8_t(song.microsPerQuarter >> 16), uint8_t(song.microsPerQuarter >> 8),
            uint8_t(song.microsPerQuarter)}),
  };
  for (const SongMarker& marker : song.markers)
    events.push_back(text(marker.tick, 0x06, marker.name));
  return events;
}

// Offsets come from the track's settings and notes; a negative program or controller value means
// unset and writes nothing.
std::vector<TimedEvent> partEvents(const SongTrack& track, uint32_t endTick) {
  const uint8_t channel = uint8_t(track.channel);
  std::vector<TimedEvent> events = {text(0, 0x03, track.name)};
  auto controller = [&](uint8_t number, int value) {
    if (value >= 0) events.push_back({0, 1, {uint8_t(0xB0 | channel), number, uint8_t(value)}});
  };
  if (track.program >= 0)
    events.push_back({0, 1, {uint8_t(0xC0 | channel), uint8_t(track.program)}});
  controller(7, track.volume);
  controller(10, track.pan);
  controller(91, track.reverb);
  controller(93, track.chorus);
  for (const SongControl& c : track.controls)
    events.push_back(
        {c.tick, 1, std::vector<uint8_t>(c.message.begin(), c.message.begin() + c.size)});
  for (const SongNote& note : track.notes) {
    // Notes starting at or after the end are dropped and longer ones are cut at endTick, which
    // keeps the final delta from wrapping.
    if (note.tick >= endTick) continue;
    const uint32_t off = std::min(note.tick + note.length, endTick);
    events.push_back({note.tick, 2, {uint8_t(0x90 | channel), note.key, note.velocity}});
    events.push_back({off, 0, {uint8_t(0x80 | channel), note.key, 0x40}});
  }
  return events;
}

}  // namespace

std::vector<uint8_t> writeSmf(const Song& song, const std::string& title) {
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  putBE(file, 6, 4);
  putBE(file, 1, 2);  // format 1
  putBE(file, uint32_t(song.tracks.size()), 2);
  putBE(file, song.division, 2);
  const uint32_t end = song.lengthTicks();
  // Track 0 yields the conductor chunk; its own notes and settings are not read.
  for (size_t t = 0; t < song.tracks.size(); ++t) {
    std::vector<uint8_t> chunk =
        trackChunk(t == 0 ? conductorEvents(song, title) : partEvents(song.tracks[t], end), end);
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}
