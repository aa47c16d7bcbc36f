// The song as note data: tracks with their instruments, note and drum patterns, and an
// arrangement that lays the patterns out bar by bar.
//
//   tempo 136                   quarter notes a minute
//   division 384                ticks a quarter note
//   meter 4 4
//   key 0 major                 sharps (negative: flats) and mode, for the key signature
//   section intro 4             a marker and the bars it covers; the sections give the length
//   track 1 Lead channel 1 program 80 volume 100 pan 64 reverb 40 chorus 10 gate 90 velocity 96
//   pattern name ... end        notes: key:length, key+key:length for chords, r:length rests.
//                               Keys as c4 (middle C) or f#5; lengths 1 2 4 8 16 32, dotted
//                               with '.', triplets with 't', tied with '~' (4~16); a length left
//                               out repeats the previous one; '!' louder, '?' softer. '|' marks
//                               a bar line and is checked.
//   drums name ... end          lines of "<key> <steps>", a step a sixteenth: x hit, X accent,
//                               o ghost, . rest; '|' between steps is ignored.
//   play 1 intro a*2 a^5 rest:4 program:48 volume:90
//                               the track's patterns in order: repeats, transpositions (in
//                               semitones), silent bars, instrument and volume changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SongNote {
  uint32_t tick = 0;
  uint32_t length = 0;
  uint8_t key = 0;
  uint8_t velocity = 0;
};

struct SongControl {
  uint32_t tick = 0;
  std::array<uint8_t, 3> message{};  // status with channel, data bytes; program changes use two
  uint8_t size = 3;
};

struct SongTrack {
  std::string name;
  int channel = -1;  // 0-based; -1 for the conductor track
  int program = -1;
  int volume = 100;
  int pan = 64;
  int reverb = -1;
  int chorus = -1;
  int gate = 90;  // sounding share of each note's length, percent
  int velocity = 96;
  std::vector<SongNote> notes;
  std::vector<SongControl> controls;
  bool arranged = false;
};

struct SongMarker {
  uint32_t tick;
  std::string name;
};

struct Song {
  uint32_t microsPerQuarter = 500000;
  uint16_t division = 384;
  int meterBeats = 4;
  int meterUnit = 4;
  int keySharps = 0;
  bool minor = false;
  std::vector<SongMarker> markers;
  uint32_t bars = 0;
  std::vector<SongTrack> tracks;  // tracks[0] is the conductor

  uint32_t barTicks() const { return uint32_t(division) * 4 * meterBeats / meterUnit; }
  uint32_t lengthTicks() const { return bars * barTicks(); }
};

// Reads the song; on a mistake writes where and why into error and returns false.
bool readSong(const std::string& text, Song& song, std::string& error);
