// Reading the song text: header lines, tracks, patterns and the arrangement, with bar checks
// that catch a miscounted bar before it ever sounds.
#include "song_text.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "note_name.h"
#include "source_text.h"

namespace {

// Parses the song text line by line into tracks of timed notes. Header lines set the timing and
// declare tracks, pattern blocks collect notes at offsets from their own start, and play lines
// copy those patterns to absolute ticks at each track's cursor. Ticks are worked out as lines are
// read, so division and meter must come before the sections, patterns and play lines that use
// them, and a pattern before its play line. After the last line, each track must end exactly where
// the sections do.
struct PatternNote {
  uint32_t offset = 0;
  uint32_t length = 0;
  int key = 0;
  int accent = 0;  // added to the track's velocity
};

// Melodic lines append to length as they go; drum lines are layered from the start, and the
// longest sets it.
struct Pattern {
  std::vector<PatternNote> notes;
  uint32_t length = 0;
  bool drums = false;
};

const std::map<std::string, int> kDrumKeys = {
    {"kick", 36},   {"rim", 37},   {"snare", 38},  {"clap", 39},     {"hat", 42},
    {"pedal", 44},  {"open", 46},  {"tom3", 45},   {"tom2", 48},     {"tom1", 50},
    {"crash", 49},  {"ride", 51},  {"splash", 55}, {"tamb", 54},     {"cowbell", 56},
    {"shaker", 70}, {"bongo", 61}, {"conga", 63},  {"triangle", 81},
};

// The whole word must be a number: "12x" fails. On failure out keeps its old value.
bool toInt(const std::string& word, int& out) {
  char* end = nullptr;
  long value = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end) return false;
  out = int(value);
  return true;
}

// Holds references to the caller's song and error, and serves for one reading, since patterns and
// cursors are not reset.
class SongReader {
 public:
  SongReader(Song& song, std::string& error) : song_(song), error_(error) {}

  // Inside a block each line goes to blockLine until "end"; otherwise it is a header line. Blank
  // lines are skipped but still counted, so error positions match the text.
  bool read(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNumber_;
      const std::vector<std::string> w = wordsOf(line);
      if (w.empty()) continue;
      if (block_) {
        if (!blockLine(w)) return false;
      } else if (!headerLine(w)) {
        return false;
      }
    }
    if (block_) return fail("pattern " + blockName_ + " has no end");
    return finish();
  }

 private:
  // Returns false so that callers can report and leave in one statement. Errors from finish()
  // carry the number of the last line read.
  bool fail(const std::string& why) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    return false;
  }

  // Ticks in a whole note, from which note lengths are divided: 1536 at a division of 384.
  uint32_t whole() const { return uint32_t(song_.division) * 4; }

  // Keyword and value ranges are tested together, so a known keyword with a bad value ends in the
  // same "cannot read" error as an unknown one.
  bool headerLine(const std::vector<std::string>& w) {
    int a = 0, b = 0;
    const std::string& key = w[0];
    if (key == "tempo" && w.size() == 2 && toInt(w[1], a) && a > 0) {
      // Adding half the divisor rounds to the nearest microsecond: 136 gives 441176.
      song_.microsPerQuarter = uint32_t((60000000 + a / 2) / a);
    } else if (key == "division" && w.size() == 2 && toInt(w[1], a) && a > 0 && a < 0x8000) {
      // Kept below 0x8000 because a set top bit in a MIDI file's division means SMPTE time instead
      // of ticks a quarter note.
      song_.division = uint16_t(a);
    } else if (key == "meter" && w.size() == 3 && toInt(w[1], a) && toInt(w[2], b) && a > 0 &&
               (b == 2 || b == 4 || b == 8)) {
      song_.meterBeats = a;
      song_.meterUnit = b;
    } else if (key == "key" && w.size() == 3 && toInt(w[1], a) && a >= -7 && a <= 7 &&
               (w[2] == "major" || w[2] == "minor")) {
      song_.keySharps = a;
      song_.minor = w[2] == "minor";
    } else if (key == "section" && w.size() == 3 && toInt(w[2], a) && a > 0) {
      // The marker is placed before the bars are added, so it stands at the section's start: after
      // a 4-bar intro in 4/4 at 384, the next one is at tick 6144.
      song_.markers.push_back({song_.bars * song_.barTicks(), w[1]});
      song_.bars += uint32_t(a);
    } else if (key == "track") {
      return trackLine(w);
    } else if ((key == "pattern" || key == "drums") && w.size() == 2) {
      if (patterns_.count(w[1])) return fail("pattern " + w[1] + " is defined twice");
      block_ = true;
      blockName_ = w[1];
      current_ = Pattern();
      current_.drums = key == "drums";
      // A first note without a length is a quarter note, whatever the previous pattern ended with.
      previousLength_ = whole() / 4;
    } else if (key == "play" && w.size() >= 3) {
      return playLine(w);
    } else {
      return fail("cannot read \"" + key + "\" here");
    }
    return true;
  }

  bool trackLine(const std::vector<std::string>& w) {
    int number = 0;
    if (w.size() < 3 || !toInt(w[1], number) || number < 1 || number > 15)
      return fail("a track needs a number 1 to 15 and a name");
    // Index 0 stays with the conductor. Numbers may be declared out of order; a gap keeps channel
    // -1, which finish() reports.
    if (song_.tracks.size() < size_t(number) + 1) song_.tracks.resize(size_t(number) + 1);
    SongTrack& track = song_.tracks[size_t(number)];
    track.name = w[2];
    // Settings are read in pairs; a leftover word is caught after the loop.
    for (size_t i = 3; i + 1 < w.size(); i += 2) {
      int value = 0;
      if (!toInt(w[i + 1], value) || value < 0 || value > 127) return fail("bad value for " + w[i]);
      // Range limits are part of each match, so "channel 0" or "gate 101" falls through to the
      // error at the end.
      if (w[i] == "channel" && value >= 1 && value <= 16) {
        track.channel = value - 1;
      } else if (w[i] == "program") {
        track.program = value;
      } else if (w[i] == "volume") {
        track.volume = value;
      } else if (w[i] == "pan") {
        track.pan = value;
      } else if (w[i] == "reverb") {
        track.reverb = value;
      } else if (w[i] == "chorus") {
        track.chorus = value;
      } else if (w[i] == "gate" && value > 0 && value <= 100) {
        track.gate = value;
      } else if (w[i] == "velocity" && value > 0) {
        track.velocity = value;
      } else {
        return fail("cannot read track setting " + w[i]);
      }
    }
    if ((w.size() - 3) % 2) return fail("a track setting lacks its value");
    if (track.channel < 0) return fail("track " + w[2] + " needs a channel");
    return true;
  }

  bool blockLine(const std::vector<std::string>& w) {
    if (w[0] == "end" && w.size() == 1) {
      block_ = false;
      // Whole bars only, so that a pattern played after another starts on a bar line.
      if (current_.length == 0 || current_.length % song_.barTicks())
        return fail("pattern " + blockName_ + " does not fill whole bars");
      // The pattern is stored only at its "end", after the check, so play lines cannot find an
      // unfinished one.
      patterns_[blockName_] = current_;
      return true;
    }
    return current_.drums ? drumLine(w) : noteLine(w);
  }

  // One line is one drum. Each line starts again at offset 0, so the lines of a block sound
  // together.
  bool drumLine(const std::vector<std::string>& w) {
    int key = 0;
    auto named = kDrumKeys.find(w[0]);
    if (named != kDrumKeys.end()) {
      key = named->second;
    } else if (!toInt(w[0], key) || key < 0 || key > 127) {
      return fail("unknown drum " + w[0]);
    }
    // A sixteenth: 1536 / 16 = 96 ticks, so a 4/4 bar takes 16 steps.
    const uint32_t step = whole() / 16;
    uint32_t offset = 0;
    for (size_t i = 1; i < w.size(); ++i) {
      for (char c : w[i]) {
        if (c == '|') continue;
        if (c == 'x' || c == 'X' || c == 'o') {
          current_.notes.push_back({offset, step, key, c == 'X' ? 24 : (c == 'o' ? -40 : 0)});
        } else if (c != '.') {
          return fail(std::string("unknown step '") + c + "'");
        }
        offset += step;
      }
    }
    if (offset % song_.barTicks()) return fail("drum line does not fill whole bars");
    // Lines may differ in length; a shorter one is silent for the rest of the pattern.
    if (offset > current_.length) current_.length = offset;
    return true;
  }

  // Adds up the parts tied by '~': at 384, "4~16" is 384 + 96 = 480. A divisor, dot or triplet
  // that would leave a fraction of a tick is refused, so that bars add up exactly. Empty text
  // fails because the sum stays 0.
  bool lengthOf(const std::string& text, uint32_t& out) {
    out = 0;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, '~');) {
      int divisor = 0;
      size_t digits = 0;
      while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits])))
        ++digits;
      if (!toInt(part.substr(0, digits), divisor) || divisor <= 0 || whole() % divisor)
        return false;
      uint32_t ticks = whole() / uint32_t(divisor);
      const std::string marks = part.substr(digits);
      if (marks == ".") {
        if (ticks % 2) return false;
        // "8." is 192 + 96 = 288 ticks.
        ticks += ticks / 2;
      } else if (marks == "t") {
        if (ticks * 2 % 3) return false;
        // "8t" is 192 * 2 / 3 = 128 ticks, so three of them fill a quarter note.
        ticks = ticks * 2 / 3;
      } else if (!marks.empty()) {
        return false;
      }
      out += ticks;
    }
    return out > 0;
  }

  // current_.length is the write position and lasts from line to line, so a bar may be split over
  // several lines.
  bool noteLine(const std::vector<std::string>& w) {
    for (const std::string& word : w) {
      if (word == "|") {
        if (current_.length % song_.barTicks())
          return fail("bar line after " + std::to_string(current_.length % song_.barTicks()) +
                      " ticks of a bar in " + blockName_);
        continue;
      }
      // Works on a copy, so that error messages can quote the word as written. The accent mark
      // comes off first because it follows the length, as in "c4:8!".
      std::string token = word;
      int accent = 0;
      if (token.back() == '!' || token.back() == '?') {
        accent = token.back() == '!' ? 20 : -20;
        token.pop_back();
      }
      const size_t colon = token.find(':');
      uint32_t length = previousLength_;
      if (colon != std::string::npos && !lengthOf(token.substr(colon + 1), length))
        return fail("bad length in " + word);
      // Rests set the remembered length too: after "r:2", a plain "c4" is a half note.
      previousLength_ = length;
      const std::string keys = token.substr(0, colon);
      if (keys != "r") {
        std::istringstream chord(keys);
        // The notes of a chord share one offset; the position moves on once, after the loop.
        for (std::string name; std::getline(chord, name, '+');) {
          const int key = noteKey(name);
          if (key < 0) return fail("bad note " + name + " in " + word);
          current_.notes.push_back({current_.length, length, key, accent});
        }
      }
      current_.length += length;
    }
    return true;
  }

  bool playLine(const std::vector<std::string>& w) {
    int number = 0;
    if (!toInt(w[1], number) || number < 1 || size_t(number) >= song_.tracks.size() ||
        song_.tracks[size_t(number)].channel < 0)
      return fail("play names a track that was not declared");
    SongTrack& track = song_.tracks[size_t(number)];
    // The cursor is kept by track number, so a second play line for a track continues where the
    // first stopped.
    uint32_t& cursor = cursors_[number];
    track.arranged = true;
    const uint8_t channel = uint8_t(track.channel);
    for (size_t i = 2; i < w.size(); ++i) {
      std::string item = w[i];
      int value = 0;
      if (item.rfind("rest:", 0) == 0) {
        if (!toInt(item.substr(5), value) || value <= 0) return fail("bad rest " + item);
        // Rests count bars, not notes: rest:4 in 4/4 at 384 moves the cursor 6144 ticks.
        cursor += uint32_t(value) * song_.barTicks();
        continue;
      }
      if (item.rfind("program:", 0) == 0) {
        if (!toInt(item.substr(8), value) || value < 0 || value > 127) return fail(item);
        // The change takes effect at the cursor, before the next item's notes. A program change
        // has one data byte, so size is 2 and the third byte is filler.
        track.controls.push_back({cursor, {uint8_t(0xC0 | channel), uint8_t(value), 0}, 2});
        continue;
      }
      if (item.rfind("volume:", 0) == 0) {
        if (!toInt(item.substr(7), value) || value < 0 || value > 127) return fail(item);
        track.controls.push_back({cursor, {uint8_t(0xB0 | channel), 7, uint8_t(value)}, 3});
        continue;
      }
      int repeats = 1;
      int transpose = 0;
      // The repeat is cut off before the transposition, so the order is name, '^', '*': "a^5*2"
      // reads, while "a*2^5" fails because "2^5" is not a number.
      const size_t star = item.find('*');
      if (star != std::string::npos) {
        if (!toInt(item.substr(star + 1), repeats) || repeats < 1) return fail("bad " + item);
        item.erase(star);
      }
      const size_t caret = item.find('^');
      if (caret != std::string::npos) {
        if (!toInt(item.substr(caret + 1), transpose)) return fail("bad " + item);
        item.erase(caret);
      }
      auto found = patterns_.find(item);
      if (found == patterns_.end()) return fail("no pattern " + item);
      const Pattern& pattern = found->second;
      for (int r = 0; r < repeats; ++r) {
        for (const PatternNote& n : pattern.notes) {
          // Drum keys choose sounds rather than pitches, so a transposition leaves them alone.
          const int key = n.key + (pattern.drums ? 0 : transpose);
          if (key < 0 || key > 127) return fail(item + " leaves the keyboard");
          int velocity = track.velocity + n.accent;
          // Accents can push velocity out of range: 110 + 24 is held at 127. The floor is 1
          // because a note-on with velocity 0 would mean note-off.
          velocity = velocity < 1 ? 1 : (velocity > 127 ? 127 : velocity);
          uint32_t sounding = n.length * uint32_t(track.gate) / 100;
          // The gate shortens the sound but not the step: 384 ticks at 90 percent sound for 345. A
          // small gate is held to a 64th note, 24 ticks at 384.
          if (sounding < song_.division / 16) sounding = song_.division / 16;
          track.notes.push_back({cursor + n.offset, sounding, uint8_t(key), uint8_t(velocity)});
        }
        // Moves by the pattern's full length, so rests at its end are kept.
        cursor += pattern.length;
      }
    }
    return true;
  }

  bool finish() {
    if (song_.bars == 0) return fail("the sections give the song no length");
    if (song_.tracks.size() < 2) return fail("the song has no tracks");
    for (size_t t = 1; t < song_.tracks.size(); ++t) {
      const SongTrack& track = song_.tracks[t];
      if (track.channel < 0) return fail("track " + std::to_string(t) + " is missing");
      if (!track.arranged) return fail("track " + track.name + " plays nothing");
      // The entry exists already, because playLine creates it when it marks the track as arranged.
      const uint32_t end = cursors_[int(t)];
      if (end != song_.lengthTicks())
        return fail("track " + track.name + " ends after " +
                    std::to_string(end / song_.barTicks()) + " bars and " +
                    std::to_string(end % song_.barTicks()) + " ticks, not " +
                    std::to_string(song_.bars) + " bars");
    }
    song_.tracks[0].name = "Conductor";
    return true;
  }

  Song& song_;
  std::string& error_;
  // Raised before a line is parsed, so the first line is 1.
  int lineNumber_ = 0;
  bool block_ = false;
  std::string blockName_;
  Pattern current_;
  // Length for the next note that gives none, in ticks.
  uint32_t previousLength_ = 0;
  std::map<std::string, Pattern> patterns_;
  // Next free tick by track number; a new entry starts at 0.
  std::map<int, uint32_t> cursors_;
};

}  // namespace

// Earlier contents of song are discarded, and slot 0 is made first so that track numbers serve as
// indexes. On failure song holds whatever was read up to the mistake.
bool readSong(const std::string& text, Song& song, std::string& error) {
  song = Song();
  song.tracks.resize(1);
  return SongReader(song, error).read(text);
}
