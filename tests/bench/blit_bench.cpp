// Blit speed: each path of Image::blit on the game's sprites, and a whole typical play frame.
// The same drawings through SDL2's colour-key RLE blit are measured beside them
// (sdl_blit_bench.cpp).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_pictures.h"

namespace {

enum class Path { Opaque, Run, Pixel };

void blitPath(benchmark::State& state, const bench::Subject& subject, Path path) {
  const Image& original = *subject.image();
  // A private copy, so the path can be forced without touching the shared pictures.
  std::unique_ptr<Image> source(original.clone());
  if (path != Path::Opaque) {
    source->hasTransparency = true;
    source->discardRunTable();
    if (path == Path::Run) {
      source->buildRunTable();
      if (!source->runTable) {
        state.SkipWithError("no run table: more than one run per four pixels");
        return;
      }
    }
  }
  Image screen(bench::kScreenWidth, bench::kScreenHeight);
  screen.fill(0);
  for (auto _ : state) {
    if (path == Path::Opaque)
      screen.blitOpaque(*source, subject.x, subject.y);
    else
      screen.blit(*source, subject.x, subject.y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * original.pixels.byteCount);
  state.SetLabel(bench::pictures().origin);
}

void wholeFrame(benchmark::State& state) {
  const std::vector<bench::Draw>& frame = bench::typicalFrame();
  Image screen(bench::kScreenWidth, bench::kScreenHeight);
  for (auto _ : state) {
    for (const bench::Draw& draw : frame) screen.blit(*draw.image, draw.x, draw.y);
    benchmark::ClobberMemory();
  }
  state.SetLabel(bench::pictures().origin);
}

const bool registered = [] {
  const struct {
    Path path;
    const char* name;
  } paths[] = {{Path::Opaque, "opaque"}, {Path::Run, "run"}, {Path::Pixel, "pixel"}};
  for (const bench::Subject& subject : bench::subjects())
    for (const auto& path : paths)
      benchmark::RegisterBenchmark(
          (std::string("blit/") + subject.name + "/" + path.name).c_str(),
          [&subject, p = path.path](benchmark::State& state) { blitPath(state, subject, p); });
  benchmark::RegisterBenchmark("frame/ours", wholeFrame);
  return true;
}();

}  // namespace
