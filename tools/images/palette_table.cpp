// Palette tables: parsing entries and ramps, and looking colours up by name.
#include "images/palette_table.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "images/indexed_image.h"
#include "tool_files.h"

namespace images {
namespace {

// Turns palette text into a 256-colour table and answers lookups by name. parse reads it line by
// line, and define claims each index once, recording the colour and marking it as taken. Names are
// kept apart from colours, in one map for entries and one for ramps, and find searches both. Load
// the table before any lookup, since index and ramp end the program on an unknown name. What
// remains unclaimed is reported by freeIndices and can be filled through set.
bool parseHex(const std::string& word, Rgb& out) {
  if (word.size() != 7 || word[0] != '#') return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(word.c_str() + 1, &end, 16);
  if (end != word.c_str() + 7) return false;
  out = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return true;
}

// Adding 0.5 rounds to nearest: halfway from 0 to 255 gives 128. t must lie between 0 and 1 to
// stay within a byte.
Rgb mix(Rgb a, Rgb b, double t) {
  auto lerp = [t](uint8_t x, uint8_t y) { return uint8_t(x + (y - x) * t + 0.5); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

}  // namespace

PaletteTable::PaletteTable() {
  // The transparent index is never drawn; magenta makes a stray one obvious on review sheets.
  colours_[kClear] = {255, 0, 255};
  defined_[kClear] = true;
}

bool PaletteTable::define(int index, Rgb colour, std::string& error) {
  // The range test comes first so that a bad index never reaches the array. The constructor has
  // already claimed the transparent index, so a table line cannot redefine it.
  if (index < 0 || index > 255 || defined_[size_t(index)]) {
    error = "palette index " + std::to_string(index) + " is out of range or defined twice";
    return false;
  }
  colours_[size_t(index)] = colour;
  defined_[size_t(index)] = true;
  return true;
}

bool PaletteTable::parse(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    const std::string where = "palette line " + std::to_string(number) + ": ";
    if (kind == "entry") {
      int index = -1;
      std::string name, hex;
      Rgb colour;
      if (!(words >> index >> name >> hex) || !parseHex(hex, colour)) {
        error = where + "expected: entry <index> <name> #rrggbb";
        return false;
      }
      if (!define(index, colour, error)) {
        error = where + error;
        return false;
      }
      entries_[name] = index;
    } else if (kind == "ramp") {
      int first = -1, count = 0;
      std::string name, hex;
      std::vector<Rgb> keys;
      // If a number or the name fails to read, the stream stays failed, no keys are collected, and
      // the check below rejects the line.
      words >> first >> count >> name;
      while (words >> hex) {
        Rgb colour;
        if (!parseHex(hex, colour)) break;
        keys.push_back(colour);
      }
      if (first < 0 || count < 2 || keys.size() < 2) {
        error = where + "expected: ramp <first> <count> <name> #rrggbb #rrggbb [...]";
        return false;
      }
      for (int k = 0; k < count; ++k) {
        // Position of shade k along the keys. With 3 keys and 6 shades, k = 3 gives 1.2, which is
        // 0.2 of the way from the second key to the third.
        double at = double(k) * double(keys.size() - 1) / double(count - 1);
        size_t segment = size_t(at);
        // The last shade lands exactly on the last key; stepping back one segment gives a blend of
        // 1 and keeps segment + 1 inside the vector.
        if (segment >= keys.size() - 1) segment = keys.size() - 2;
        if (!define(first + k, mix(keys[segment], keys[segment + 1], at - double(segment)),
                    error)) {
          error = where + error;
          return false;
        }
      }
      ramps_[name] = {first, count};
    } else {
      error = where + "unknown line kind '" + kind + "'";
      return false;
    }
  }
  return true;
}

bool PaletteTable::load(const std::string& path, std::string& error) {
  std::string text;
  if (!readTextFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  return parse(text, error);
}

int PaletteTable::find(const std::string& name) const {
  auto entry = entries_.find(name);
  if (entry != entries_.end()) return entry->second;
  // Entries win over ramps. Otherwise the last dot splits off the shade, so a ramp "gold" starting
  // at 16 would give 19 for "gold.3".
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return -1;
  auto ramp = ramps_.find(name.substr(0, dot));
  if (ramp == ramps_.end()) return -1;
  int shade = std::atoi(name.c_str() + dot + 1);
  if (shade < 0 || shade >= ramp->second.count) return -1;
  return ramp->second.first + shade;
}

uint8_t PaletteTable::index(const std::string& name) const {
  int found = find(name);
  if (found < 0) {
    std::fprintf(stderr, "unknown palette colour '%s'\n", name.c_str());
    std::exit(1);
  }
  return uint8_t(found);
}

const Ramp& PaletteTable::ramp(const std::string& name) const {
  auto found = ramps_.find(name);
  if (found == ramps_.end()) {
    std::fprintf(stderr, "unknown palette ramp '%s'\n", name.c_str());
    std::exit(1);
  }
  return found->second;
}

// Unlike define, this overwrites without complaint and does no range check. Marking the index as
// defined removes it from freeIndices.
void PaletteTable::set(int index, Rgb colour) {
  colours_[size_t(index)] = colour;
  defined_[size_t(index)] = true;
}

std::vector<int> PaletteTable::freeIndices() const {
  std::vector<int> out;
  for (int i = 0; i < 256; ++i)
    if (!defined_[size_t(i)]) out.push_back(i);
  return out;
}

}  // namespace images
