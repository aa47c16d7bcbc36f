// A 256-colour palette as the asset tools plan it: named entries and named ramps (runs of
// shades from dark to light) read from a palette table, the rest free for generated colours.
// Pictures refer to colours by name: "ink", or "gold.3" for shade 3 of the ramp "gold".
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "images/rgb.h"

namespace images {

struct Ramp {
  int first = 0;
  int count = 0;
};

class PaletteTable {
 public:
  PaletteTable();

  // Reads table lines:
  //   entry <index> <name> #rrggbb
  //   ramp <first> <count> <name> #rrggbb #rrggbb [...]   (shades spread evenly over the keys)
  // '#' at the start of a line begins a comment. False with a message on a malformed line or an
  // entry defined twice.
  bool parse(const std::string& text, std::string& error);
  bool load(const std::string& path, std::string& error);

  // Index of a named entry or ramp shade; -1 when unknown.
  int find(const std::string& name) const;
  // Index of a name that must exist (the tool stops with a message otherwise).
  uint8_t index(const std::string& name) const;
  const Ramp& ramp(const std::string& name) const;
  bool hasRamp(const std::string& name) const { return ramps_.count(name) != 0; }

  void set(int index, Rgb colour);
  bool defined(int index) const { return defined_[size_t(index)]; }
  Rgb colour(int index) const { return colours_[size_t(index)]; }
  const std::array<Rgb, 256>& colours() const { return colours_; }
  // Indices no table line defined, in ascending order, without the transparent index.
  std::vector<int> freeIndices() const;

 private:
  bool define(int index, Rgb colour, std::string& error);

  std::array<Rgb, 256> colours_{};
  std::array<bool, 256> defined_{};
  std::map<std::string, int> entries_;
  std::map<std::string, Ramp> ramps_;
};

}  // namespace images
