// Note-name parsing shared by the effect and song tools.
#include "note_name.h"

#include <cctype>
#include <cmath>

// Turns note names into MIDI keys and keys into hertz, keeping no state; g9 gives (9 + 1) * 12 + 7
// = 127, the highest key accepted.
int noteKey(const std::string& name) {
  static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (name.size() < 2) return -1;
  const char letter = char(std::tolower(static_cast<unsigned char>(name[0])));
  if (letter < 'a' || letter > 'g') return -1;
  int key = kSemitones[letter - 'a'];
  size_t i = 1;
  if (name[i] == '#') {
    ++key;
    ++i;
  } else if (name[i] == 'b' && i + 1 < name.size()) {
    --key;
    ++i;
  }
  bool negative = i < name.size() && name[i] == '-';
  if (negative) ++i;
  // Exactly one digit may remain, so a missing octave or trailing text is refused.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  const int octave = (name[i] - '0') * (negative ? -1 : 1);
  const int midi = (octave + 1) * 12 + key;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

// Twelve keys double the frequency, so 81 gives 880.
double keyFrequency(double key) {
  return 440.0 * std::pow(2.0, (key - 69) / 12);
}
