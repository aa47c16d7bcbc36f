// Loading the game's song: parsing, the merge by time and the delta conversion all happen before
// the music starts, so this is the pause the game's start-up pays for its music.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "audio/midi_player.h"

namespace {

std::vector<uint8_t> songBytes() {
  std::vector<uint8_t> bytes;
  FILE* file = std::fopen(PLIMO_ASSET_DIR "/rcdata_271.bin", "rb");
  if (!file) return bytes;
  uint8_t chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return bytes;
}

void BM_LoadSong(benchmark::State& state) {
  const std::vector<uint8_t> song = songBytes();
  if (song.empty()) {
    state.SkipWithError("the song asset is missing");
    return;
  }
  size_t events = 0;
  for (auto _ : state) {
    MidiPlayer player;
    player.loadSong(song.data(), uint32_t(song.size()));
    events = player.events().size();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = double(events);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(song.size()));
}
BENCHMARK(BM_LoadSong)->Unit(benchmark::kMicrosecond);

}  // namespace
