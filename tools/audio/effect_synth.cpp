// The effect synthesiser. Deterministic: noise and scattered voices come from seeded generators,
// so a recipe always gives the same bytes.
#include "effect_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Renders a recipe into one buffer of samples. Each voice, or each scattered copy of it, is added
// to a shared mix of doubles: the oscillator makes the raw wave, the filters shape it and the
// envelope scales it. Only when all voices are in the mix is the loudest sample known, so scaling
// to the wanted peak and the closing fade come last. Phase, filter memory and noise carry on from
// note to note within a voice, so samples must be computed in order.
constexpr double kPi = 3.14159265358979323846;

class Random {
 public:
  // The multiplier spreads neighbouring seeds far apart. Adding 1 gives seed 0 a usable start, as
  // a state of 0 would stay 0 for ever.
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // Uniform in 0..1.
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Uses the low 24 bits divided by 2 to the 24th, so 0 is possible but 1 is not.
    return (state_ & 0xFFFFFF) / double(0x1000000);
  }

 private:
  uint32_t state_;
};

// Softens the jump of a discontinuous wave over one sample, which keeps the harmonics above
// half the sample rate from folding back as whistles.
double polyBlep(double t, double dt) {
  // t is the phase since the jump and dt the phase step per sample. With dt 0.1 the correction is
  // -0.25 at phase 0.05 and 0.25 at 0.95; further than one step from the jump it is 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

struct VoiceState {
  double phase = 0;
  double held = 0;  // the current value of stepped noise
  double low = 0;   // low-pass state
  double high = 0;  // state of the low-pass that the high-pass subtracts
};

double oscillator(const EffectVoice& voice, VoiceState& s, double hz, double rate, Random& noise) {
  // The phase step is capped at half a cycle per sample, the highest frequency the rate can hold.
  // 441 Hz at 11025 gives 0.04.
  const double dt = std::min(hz / rate, 0.5);
  double value = 0;
  switch (voice.wave) {
    case Waveform::Sine:
      value = std::sin(2 * kPi * s.phase);
      break;
    case Waveform::Triangle:
      value = 1 - 4 * std::fabs(s.phase - 0.5);
      break;
    case Waveform::Saw:
      value = 2 * s.phase - 1 - polyBlep(s.phase, dt);
      break;
    case Waveform::Pulse: {
      // The wave jumps up at phase 0 and down at the duty point. Shifting the phase by the duty
      // puts the falling edge at 0, so the same correction serves both with opposite signs.
      value = (s.phase < voice.duty ? 1 : -1) + polyBlep(s.phase, dt) -
              polyBlep(std::fmod(s.phase + 1 - voice.duty, 1.0), dt);
      // Removes the mean. At duty 0.25 the mean is -0.5, so the levels become 1.5 for a quarter of
      // the cycle and -0.5 for the rest, which balance.
      value -= 2 * voice.duty - 1;  // no offset for narrow pulses
      break;
    }
    case Waveform::Noise:
      value = s.held;
      break;
  }
  s.phase += dt;
  if (s.phase >= 1) {
    s.phase -= 1;
    if (voice.wave == Waveform::Noise) s.held = noise.next() * 2 - 1;
  }
  // At the cap the phase wraps only every second sample; this draw gives a new value on every one.
  if (voice.wave == Waveform::Noise && dt >= 0.5) s.held = noise.next() * 2 - 1;
  return value;
}

// The three stages multiply. With length 0.2 and release 0.02, time 0.19 is halfway through the
// fade and halves the level. A decay of 0 holds the level after the attack.
double envelope(const EffectVoice& voice, double t, double length) {
  double level = voice.attack > 0 && t < voice.attack ? t / voice.attack : 1;
  if (voice.decay > 0 && t > voice.attack) level *= std::exp(-(t - voice.attack) / voice.decay);
  if (voice.release > 0 && t > length - voice.release)
    level *= std::max(0.0, (length - t) / voice.release);
  return level;
}

double filtered(const EffectVoice& voice, VoiceState& s, double x, double rate) {
  if (voice.lowpass > 0) {
    // The step towards the input follows from cutoff and rate: 3000 Hz at 11025 moves about 0.82
    // of the way per sample.
    s.low += (1 - std::exp(-2 * kPi * voice.lowpass / rate)) * (x - s.low);
    x = s.low;
  }
  if (voice.highpass > 0) {
    s.high += (1 - std::exp(-2 * kPi * voice.highpass / rate)) * (x - s.high);
    x -= s.high;
  }
  return x;
}

void renderVoice(const EffectVoice& voice, double level, uint32_t seed, double rate,
                 std::vector<double>& mix) {
  VoiceState state;
  Random noise(seed);
  state.held = noise.next() * 2 - 1;
  for (const NoteSpan& span : voice.notes) {
    const long first = std::lround((voice.start + span.start) * rate);
    const long count = std::lround(span.length * rate);
    for (long i = 0; i < count; ++i) {
      const long at = first + i;
      // Samples outside the buffer are skipped before the oscillator runs, so they do not advance
      // the phase.
      if (at < 0 || at >= long(mix.size())) continue;
      const double t = i / rate;
      const double share = t / span.length;
      // The exponential glide moves by equal ratios: halfway from 300 to 1400 Hz it is at about
      // 648, where the linear one is at 850. It needs both ends above 0.
      double hz = voice.expGlide ? span.fromHz * std::pow(span.toHz / span.fromHz, share)
                                 : span.fromHz + (span.toHz - span.fromHz) * share;
      const double voiceTime = span.start + t;
      if (voice.vibratoDepth > 0 && voiceTime > voice.vibratoDelay) {
        // The vibrato grows over 50 ms after its delay, which avoids a sudden bend. Depth is in
        // semitones, so 12 would swing an octave each way.
        const double fadeIn = std::min(1.0, (voiceTime - voice.vibratoDelay) / 0.05);
        hz *= std::pow(2.0, fadeIn * voice.vibratoDepth / 12 *
                                std::sin(2 * kPi * voice.vibratoRate * voiceTime));
      }
      const double raw = oscillator(voice, state, hz, rate, noise);
      mix[size_t(at)] +=
          level * envelope(voice, t, span.length) * filtered(voice, state, raw, rate);
    }
  }
}

}  // namespace

std::vector<float> renderEffect(const EffectRecipe& recipe) {
  const double rate = recipe.rate;
  std::vector<double> mix(recipe.samples, 0.0);
  // Counts up for every voice and copy rendered, so their noise differs yet repeats from run to
  // run.
  uint32_t seed = 1;
  for (const EffectVoice& voice : recipe.voices) {
    if (voice.scatterCount == 0) {
      renderVoice(voice, voice.level, seed++, rate, mix);
      continue;
    }
    // Copies of the voice at random times and pitches, as for shards of glass.
    Random scatter(voice.scatterSeed);
    for (int copy = 0; copy < voice.scatterCount; ++copy) {
      EffectVoice one = voice;
      // Start, pitch and level are drawn in this order from one generator; reordering the draws
      // changes the sound of existing recipes.
      one.start = voice.start + scatter.next() * voice.scatterSpread;
      const double hz =
          voice.scatterLowHz * std::pow(voice.scatterHighHz / voice.scatterLowHz, scatter.next());
      one.notes = {NoteSpan{0, voice.length, hz, hz}};
      const double level = voice.level * (0.45 + 0.55 * scatter.next());
      renderVoice(one, level, seed++, rate, mix);
    }
  }

  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  // A silent mix gets gain 0 instead of a division by zero.
  const double gain = peak > 0 ? recipe.peak / peak : 0;
  std::vector<float> out(mix.size());
  // The last few milliseconds fade to silence so that the buffer never ends on a click.
  const size_t fade = std::min<size_t>(mix.size(), size_t(rate * 0.004));
  for (size_t i = 0; i < mix.size(); ++i) {
    double v = mix[i] * gain;
    const size_t left = mix.size() - i;
    // At 11025 Hz the fade covers 44 samples: the first is scaled by 43/44 and the last, with left
    // at 1, by 0.
    if (left <= fade) v *= double(left - 1) / double(fade);
    out[i] = float(v);
  }
  return out;
}
