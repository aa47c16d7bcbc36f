// Renders the song to a 16-bit WAVE file with a small General MIDI-like synthesiser, to check
// the music on a machine without a MIDI device. The song is read with the game's own player, so
// the preview hears exactly the event list the game hands to the stream.
// Usage: render_song <song.mid> <out.wav> [loops]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/midi_player.h"
#include "wave_file.h"

namespace {

// Plays the song's event list through a set of software voices and writes the scaled mix as a WAVE
// file. The main loop renders the time before each event, then applies that event to the tempo,
// the channel settings or the voices. Each voice carries its own phase, age, filter and noise
// state, which the drum and tone functions advance sample by sample. Samples pile up unscaled in
// one buffer, because the peak that sets the final gain is known only at the end.
constexpr double kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Family { Piano, Mallet, Organ, Bass, Pluck, Strings, Brass, Pipe, Lead, Drum };

// Channel 9 is tested before the programs because its keys choose drums. Program 45 must come
// before the 40 to 55 range, which would otherwise make it Strings. Programs 24 to 31 and those
// from 80 up fall through to Lead.
Family familyOf(int program, int channel) {
  if (channel == 9) return Family::Drum;
  if (program == 45) return Family::Pluck;
  if (program < 8) return Family::Piano;
  if (program < 16) return Family::Mallet;
  if (program < 24) return Family::Organ;
  if (program >= 32 && program < 40) return Family::Bass;
  if (program >= 40 && program < 56) return Family::Strings;
  if (program >= 56 && program < 64) return Family::Brass;
  if (program >= 64 && program < 80) return Family::Pipe;
  return Family::Lead;
}

struct Voice {
  Family family;
  int key;
  int program;
  double amplitude;
  double hz;
  double phase = 0;
  double age = 0;          // seconds since the note began
  // Negative while the note is held; tone() starts the release fade once it is zero or more.
  double releasedAt = -1;  // seconds of age at note-off
  double low = 0;          // filter state
  uint32_t noise = 12345;
  int channel;
};

// Xorshift generator: a zero state would stay zero for good, so the seed must not be zero. The low
// 16 bits are mapped to -1 up to just below 1.
double noiseSample(Voice& v) {
  v.noise ^= v.noise << 13;
  v.noise ^= v.noise >> 17;
  v.noise ^= v.noise << 5;
  return (v.noise & 0xFFFF) / 32768.0 - 1;
}

// One-pole low-pass with cutoff hz. The state lives in the voice, so a voice can run one filter,
// stepped once a sample; the cutoff may change between samples without a jump in the output.
double lowpass(Voice& v, double x, double hz) {
  v.low += (1 - std::exp(-2 * kPi * hz / kRate)) * (x - v.low);
  return v.low;
}

// One sample of a drum sound by its key; false once the sound has died away.
double drum(Voice& v) {
  const double t = v.age;
  switch (v.key) {
    case 36:  // kick
      // The pitch falls from 135 Hz towards 45 Hz. Adding up phase step by step keeps the wave
      // continuous while the frequency moves.
      v.phase += (45 + 90 * std::exp(-t * 30)) / kRate;
      return std::sin(2 * kPi * v.phase) * std::exp(-t * 9);
    case 38:
    case 37:
    case 39:  // snare, rim, clap
      v.phase += 190 / kRate;
      return (0.6 * noiseSample(v) + 0.4 * std::sin(2 * kPi * v.phase)) *
             std::exp(-t * (v.key == 37 ? 60 : 22));
    case 42:
    case 44:
    case 46:  // hats
      return (noiseSample(v) - lowpass(v, noiseSample(v), 6000)) *
             std::exp(-t * (v.key == 46 ? 8 : 45)) * 0.7;
    case 49:
    case 51:
    case 55:  // cymbals
      return (noiseSample(v) - lowpass(v, noiseSample(v), 4000)) *
             std::exp(-t * (v.key == 51 ? 10 : 2.5)) * 0.6;
    case 45:
    case 48:
    case 50:  // toms
      // The pitch starts half as high again and settles: key 50 drops from 300 Hz to 200 Hz.
      v.phase += (v.key == 50   ? 200
                  : v.key == 48 ? 150
                                : 110) *
                 (1 + 0.5 * std::exp(-t * 20)) / kRate;
      return std::sin(2 * kPi * v.phase) * std::exp(-t * 10);
    default:  // shakers, tambourines and the rest
      return (noiseSample(v) - lowpass(v, noiseSample(v), 7000)) * std::exp(-t * 30) * 0.5;
  }
}

double tone(Voice& v) {
  v.phase += v.hz / kRate;
  // Wrapped to 0..1, because the saw and square below are computed straight from the phase.
  v.phase -= std::floor(v.phase);
  const double p = v.phase;
  const double t = v.age;
  const double sine = std::sin(2 * kPi * p);
  const double saw = 2 * p - 1;
  const double square = p < 0.5 ? 1 : -1;
  double level = 1;
  double value = 0;
  switch (v.family) {
    case Family::Piano:
      value = sine + 0.3 * std::sin(4 * kPi * p);
      level = std::exp(-t * 1.5);
      break;
    case Family::Mallet:
      value = sine + (v.program == 9 ? 0.4 * std::sin(8 * kPi * p) : 0.2 * std::sin(8 * kPi * p));
      level = std::exp(-t * (v.program == 9 ? 2.5 : 7));
      break;
    case Family::Organ:
      // No decay here, so level stays 1 until the release.
      value = sine + 0.5 * std::sin(4 * kPi * p);
      break;
    case Family::Bass:
      value = lowpass(v, saw, 300 + 1500 * std::exp(-t * 12));
      level = 0.6 + 0.4 * std::exp(-t * 4);
      break;
    case Family::Pluck:
      value = lowpass(v, saw, 2500);
      level = std::exp(-t * 9);
      break;
    case Family::Strings:
      value = lowpass(v, saw, 1800);
      // Linear attack: full level is reached after 0.12 s.
      level = std::min(1.0, t / 0.12);
      break;
    case Family::Brass:
      value = lowpass(v, saw, 900 + 1800 * std::min(1.0, t / 0.04));
      level = std::min(1.0, t / 0.02) * (0.75 + 0.25 * std::exp(-t * 6));
      break;
    case Family::Pipe:
      value = sine + 0.05 * noiseSample(v);
      level = std::min(1.0, t / 0.04);
      break;
    case Family::Lead:
      value = lowpass(v, v.program == 81 ? saw : square, 3500) * 0.7;
      level = std::min(1.0, t / 0.005);
      break;
    case Family::Drum:
      break;
  }
  // The release multiplies the family's own envelope, so a note let go during its attack or decay
  // fades from where it stands. After 0.3 s the factor is about 0.0006, which is why renderFor can
  // drop the voice then.
  if (v.releasedAt >= 0) level *= std::exp(-(t - v.releasedAt) * 25);
  return value * level;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: render_song <song.mid> <out.wav> [loops]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  MidiPlayer player;
  player.loadSong(bytes.data(), uint32_t(bytes.size()));
  if (player.state() != MidiPlayer::Ready) {
    std::fprintf(stderr, "%s: not a song the game can play\n", argv[1]);
    return 1;
  }
  const int loops = argc > 3 ? std::atoi(argv[3]) : 1;

  int program[16] = {};
  double volume[16];
  for (double& v : volume) v = 100 / 127.0;
  // Half a second a quarter note, the MIDI default, holds until the first tempo event.
  double secondsPerTick = 0.5 / player.timeDivision();
  std::vector<Voice> voices;
  std::vector<double> mix;
  auto renderFor = [&](double seconds) {
    // The time is rounded to whole samples for each call. Events at the same tick have a zero
    // delta and add no samples.
    const size_t count = size_t(std::lround(seconds * kRate));
    for (size_t i = 0; i < count; ++i) {
      double sum = 0;
      for (Voice& v : voices) {
        sum += v.amplitude * (v.family == Family::Drum ? drum(v) : tone(v));
        v.age += 1 / kRate;
      }
      mix.push_back(sum);
    }
    // Voices that have died away are dropped between events.
    std::vector<Voice> alive;
    // A pitched voice goes 0.3 s after its release; one still held is kept even if its envelope
    // has decayed. Drums ignore note-offs, so their age alone ends them.
    for (Voice& v : voices) {
      const bool gone = (v.releasedAt >= 0 && v.age - v.releasedAt > 0.3) ||
                        (v.family == Family::Drum && v.age > 2.5);
      if (!gone) alive.push_back(v);
    }
    voices.swap(alive);
  };

  // Tempo, programs, volumes and sounding voices carry over from one pass to the next. With a loop
  // count of 0 only the closing second of silence is rendered.
  for (int loop = 0; loop < loops; ++loop) {
    for (const sys::MidiEvent& e : player.events()) {
      // Time passes before the event acts, so the samples up to it still use the old tempo and
      // settings.
      renderFor(e.deltaTime * secondsPerTick);
      if (e.event >> 24 == 1) {
        // The low 24 bits hold microseconds a quarter note: 500000 at a division of 384 gives
        // about 0.0013 s a tick.
        secondsPerTick = (e.event & 0xFFFFFF) / 1e6 / player.timeDivision();
        continue;
      }
      const int status = e.event & 0xF0;
      const int channel = e.event & 0x0F;
      const int a = (e.event >> 8) & 0x7F;
      const int b = (e.event >> 16) & 0x7F;
      if (status == 0xC0) program[channel] = a;
      if (status == 0xB0 && a == 7) volume[channel] = b / 127.0;
      const bool on = status == 0x90 && b > 0;
      // A note-on with velocity 0 counts as a note-off, as MIDI defines it.
      const bool off = status == 0x80 || (status == 0x90 && b == 0);
      if (off) {
        for (Voice& v : voices)
          if (v.channel == channel && v.key == a && v.releasedAt < 0 && v.family != Family::Drum)
            v.releasedAt = v.age;
      }
      if (on) {
        Voice v;
        v.channel = channel;
        v.key = a;
        // Program and volume are taken at the start of the note, so later changes leave sounding
        // notes alone.
        v.program = program[channel];
        v.family = familyOf(program[channel], channel);
        v.hz = 440 * std::pow(2.0, (a - 69) / 12.0);
        // Volume is squared, so 100 of 127 gives a gain of about 0.62 rather than 0.79. One voice
        // at full volume and velocity has an amplitude of 0.12.
        v.amplitude = 0.12 * volume[channel] * volume[channel] * b / 127.0;
        // The key and the position in the mix vary the seed, so drums struck together do not share
        // one noise sequence.
        v.noise = uint32_t(12345 + a * 7919 + mix.size());
        voices.push_back(v);
      }
    }
  }
  // One more second lets the last releases and drum tails ring out.
  renderFor(1.0);
  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  std::vector<float> out(mix.size());
  // The loudest sample lands at 0.9; a silent mix divides by 1 instead of zero.
  for (size_t i = 0; i < mix.size(); ++i) out[i] = float(mix[i] / (peak > 0 ? peak : 1) * 0.9);
  std::printf("%.1f s, peak before scaling %.2f\n", mix.size() / kRate, peak);
  return writeWaveFile(argv[2], uint32_t(kRate), 16, out) ? 0 : 1;
}
