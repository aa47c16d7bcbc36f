// Parsing of effect recipes, line by line.
#include "effect_recipe.h"

#include <cstdlib>
#include <sstream>

#include "note_name.h"
#include "source_text.h"

namespace {

// Turns the text of an effect recipe into voices ready for rendering. readEffectRecipe() splits
// the text into words, handles the output format itself and passes each line inside a voice to
// readVoiceLine(), which checks the value as it stores it. Numbers must use up the whole word, so
// "0.2s" is refused. The first bad line ends the reading with its number in the error. Lines of a
// voice may come in different orders, so missing notes and lengths are settled only after the last
// line.
bool toNumber(const std::string& word, double& out) {
  char* end = nullptr;
  out = std::strtod(word.c_str(), &end);
  return !word.empty() && *end == 0;
}

// A frequency in Hz, or a note name.
bool toFrequency(const std::string& word, double& out) {
  // The note name is tried first; a negative key means the word is no note and has to be a
  // positive number.
  const int key = noteKey(word);
  if (key >= 0) {
    out = keyFrequency(key);
    return true;
  }
  return toNumber(word, out) && out > 0;
}

bool toWave(const std::string& word, Waveform& out) {
  static const std::pair<const char*, Waveform> kNames[] = {
      {"sine", Waveform::Sine}, {"triangle", Waveform::Triangle}, {"pulse", Waveform::Pulse},
      {"saw", Waveform::Saw},   {"noise", Waveform::Noise},
  };
  for (const auto& [name, wave] : kNames) {
    if (word == name) {
      out = wave;
      return true;
    }
  }
  return false;
}

// Reads "step note note:length ..." into spans; the voice lasts until the last note ends.
bool readNotes(const std::vector<std::string>& words, EffectVoice& voice) {
  // Notes follow each other without gaps. For "notes 0.07 c5 e5 g5:0.3" the starts are 0, 0.07 and
  // 0.14, and the voice lasts 0.44 seconds.
  double step = 0;
  if (words.size() < 3 || !toNumber(words[1], step) || step <= 0) return false;
  double time = 0;
  voice.notes.clear();
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& word = words[i];
    const size_t colon = word.find(':');
    NoteSpan span;
    span.start = time;
    span.length = step;
    if (colon != std::string::npos && !toNumber(word.substr(colon + 1), span.length)) return false;
    // Without a colon the substring is the whole word, and the span keeps the common step as its
    // length.
    if (!toFrequency(word.substr(0, colon), span.fromHz)) return false;
    span.toHz = span.fromHz;
    voice.notes.push_back(span);
    time += span.length;
  }
  // Replaces the value of an earlier length line.
  voice.length = time;
  return true;
}

// Needs at least one word, which the caller ensures by skipping blank lines. A missing argument
// fails like an unreadable one, and an unknown keyword falls through to false.
bool readVoiceLine(const std::vector<std::string>& w, EffectVoice& voice) {
  const std::string& key = w[0];
  auto number = [&](size_t i, double& out) { return i < w.size() && toNumber(w[i], out); };
  if (key == "wave") return w.size() == 2 && toWave(w[1], voice.wave);
  if (key == "duty") return number(1, voice.duty) && voice.duty > 0 && voice.duty < 1;
  if (key == "at") return number(1, voice.start) && voice.start >= 0;
  if (key == "length") return number(1, voice.length) && voice.length > 0;
  if (key == "attack") return number(1, voice.attack) && voice.attack >= 0;
  if (key == "decay") return number(1, voice.decay) && voice.decay >= 0;
  if (key == "release") return number(1, voice.release) && voice.release >= 0;
  if (key == "lowpass") return number(1, voice.lowpass) && voice.lowpass > 0;
  if (key == "highpass") return number(1, voice.highpass) && voice.highpass > 0;
  if (key == "level") return number(1, voice.level);
  if (key == "notes") return readNotes(w, voice);
  if (key == "pitch") {
    NoteSpan span;
    if (w.size() < 2 || w.size() > 4 || !toFrequency(w[1], span.fromHz)) return false;
    // With a single frequency both ends are equal and the pitch stays level. The span's length is
    // left at 0, since the length line may still follow; readEffectRecipe() fills it in.
    span.toHz = span.fromHz;
    if (w.size() >= 3 && !toFrequency(w[2], span.toHz)) return false;
    if (w.size() == 4) {
      if (w[3] != "exp" && w[3] != "lin") return false;
      voice.expGlide = w[3] == "exp";
    }
    voice.notes = {span};
    return true;
  }
  if (key == "vibrato") {
    // The first two numbers guarantee three words, so a size of exactly 3 means the delay was left
    // out.
    return number(1, voice.vibratoRate) && number(2, voice.vibratoDepth) &&
           (w.size() == 3 || number(3, voice.vibratoDelay));
  }
  if (key == "scatter") {
    double count = 0, seed = 0;
    if (!number(1, count) || !number(2, voice.scatterSpread) || !number(3, voice.scatterLowHz) ||
        !number(4, voice.scatterHighHz) || !number(5, seed) || count < 1)
      return false;
    // The fraction is dropped: 12.7 gives 12 copies. The check against 1 above keeps the count
    // from becoming 0, which would mean no scatter.
    voice.scatterCount = int(count);
    voice.scatterSeed = unsigned(seed);
    return true;
  }
  return false;
}

}  // namespace

// Voices are appended to the recipe passed in, and after a failure it keeps what was read before
// the mistake.
bool readEffectRecipe(const std::string& text, EffectRecipe& recipe, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  EffectVoice* voice = nullptr;
  while (std::getline(lines, line)) {
    ++number;
    const std::vector<std::string> w = wordsOf(line);
    if (w.empty()) continue;
    double value = 0;
    bool ok = true;
    if (w[0] == "voice") {
      recipe.voices.emplace_back();
      // Adding a voice may move the earlier ones in memory, so the pointer is taken afresh after
      // each addition.
      voice = &recipe.voices.back();
    } else if (voice) {
      // Once a voice has begun, every line other than "voice" belongs to it. Rate, samples and
      // peak must therefore come before the first voice; later they are refused as unknown
      // keywords.
      ok = readVoiceLine(w, *voice);
    } else if (w[0] == "rate" && w.size() == 2 && toNumber(w[1], value) && value >= 4000) {
      recipe.rate = unsigned(value);
    } else if (w[0] == "samples" && w.size() == 2 && toNumber(w[1], value) && value >= 1) {
      recipe.samples = unsigned(value);
    } else if (w[0] == "peak" && w.size() == 2 && toNumber(w[1], value) && value > 0) {
      recipe.peak = value;
    } else {
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  for (EffectVoice& v : recipe.voices) {
    // Noise without a pitch is white: a new value every sample.
    if (v.notes.empty() && v.wave == Waveform::Noise) v.notes = {NoteSpan{0, 0, 1e9, 1e9}};
    // Scattered copies draw their own pitches.
    if (v.notes.empty() && v.scatterCount > 0) v.notes = {NoteSpan{0, 0, 1, 1}};
    // Checked after the defaults above, so noise and scattered voices may omit the pitch but still
    // need a length.
    if (v.notes.empty() || v.length <= 0) {
      error = "every voice needs a pitch or notes, and a length";
      return false;
    }
    // Length 0 marks a span from a pitch line or a default, which lasts as long as the voice:
    // "length 0.2" makes it 0.2 seconds.
    if (v.notes.size() == 1 && v.notes[0].length == 0) v.notes[0].length = v.length;
  }
  // A samples line accepts nothing below 1, so the default of 0 shows that none was given.
  if (recipe.samples == 0 || recipe.voices.empty()) {
    error = "a recipe needs samples and at least one voice";
    return false;
  }
  return true;
}
