// A sound effect's recipe: the output format and a list of voices, read from a small text file.
//
//   rate 11025            samples per second
//   samples 3249          length of the effect
//   peak 0.9              the loudest sample after mixing, as a share of full scale
//   voice                 starts a voice; the lines after it describe it
//     wave pulse          sine, triangle, pulse, saw or noise
//     duty 0.25           pulse width
//     at 0.01             start, seconds
//     length 0.2          seconds
//     pitch 300 1400 exp  start and end frequency (Hz or a note name), glide exp or lin
//     notes 0.07 c5 e5 g5:0.3   a step and a run of notes, each with its own length if given
//     vibrato 7 0.5 0.1   rate (Hz), depth (semitones), delay (seconds)
//     attack 0.003        seconds
//     decay 0.08          time constant of the exponential fall after the attack; 0 holds
//     release 0.02        linear fade at the end of each note
//     lowpass 3000        one-pole filters, Hz
//     highpass 400
//     level 0.7
//     scatter 12 0.6 2500 7000 5   copies, start spread (s), frequency range (Hz), seed
#pragma once

#include <string>
#include <vector>

enum class Waveform { Sine, Triangle, Pulse, Saw, Noise };

struct NoteSpan {
  double start = 0;  // seconds from the voice's start
  double length = 0;
  double fromHz = 0;
  double toHz = 0;
};

struct EffectVoice {
  Waveform wave = Waveform::Sine;
  double duty = 0.5;
  double start = 0;
  double length = 0;
  bool expGlide = true;
  std::vector<NoteSpan> notes;  // at least one once the recipe is read
  double vibratoRate = 0;
  double vibratoDepth = 0;
  double vibratoDelay = 0;
  double attack = 0.002;
  double decay = 0;
  double release = 0.005;
  double lowpass = 0;
  double highpass = 0;
  double level = 1;
  int scatterCount = 0;
  double scatterSpread = 0;
  double scatterLowHz = 0;
  double scatterHighHz = 0;
  unsigned scatterSeed = 1;
};

struct EffectRecipe {
  unsigned rate = 11025;
  unsigned samples = 0;
  double peak = 0.9;
  std::vector<EffectVoice> voices;
};

// Reads a recipe; on a mistake writes the line and the reason to error and returns false.
bool readEffectRecipe(const std::string& text, EffectRecipe& recipe, std::string& error);
