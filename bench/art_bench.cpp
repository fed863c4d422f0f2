// Speed of the picture generator: play-size pictures at the two sizes screens ask for, and a list thumbnail.
#include <benchmark/benchmark.h>

#include "art/PictureGenerator.h"

namespace {

// Each repetition paints one picture once, a different number each time, so the median is the median per
// picture over consecutive numbers (every theme), and each includes the picture's first-time planning.
void PaintNext(benchmark::State& state, int& next, int size) {
  const int num = next;
  next = next % art::kPictureCount + 1;
  for (auto _ : state) benchmark::DoNotOptimize(art::GeneratePicture(num, size));
  state.SetLabel(art::PictureThemeName(art::PictureTheme(num)));
}

void BM_Picture1024(benchmark::State& state) {
  static int next = 1;
  PaintNext(state, next, 1024);
}
BENCHMARK(BM_Picture1024)->Iterations(1)->Repetitions(120)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_Picture2048(benchmark::State& state) {
  static int next = 201;
  PaintNext(state, next, 2048);
}
BENCHMARK(BM_Picture2048)->Iterations(1)->Repetitions(60)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_Thumbnail256(benchmark::State& state) {
  static int next = 301;
  PaintNext(state, next, 256);
}
BENCHMARK(BM_Thumbnail256)->Iterations(1)->Repetitions(120)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// One picture of each theme (numbers 1..themes are themes 0..themes - 1) painted again and again, to see which
// painter costs most; the planning is done once before timing starts.
void BM_PictureByTheme1024(benchmark::State& state) {
  const int num = static_cast<int>(state.range(0));
  benchmark::DoNotOptimize(art::GeneratePicture(num, 64));
  for (auto _ : state) benchmark::DoNotOptimize(art::GeneratePicture(num, 1024));
  state.SetLabel(art::PictureThemeName(art::PictureTheme(num)));
}
BENCHMARK(BM_PictureByTheme1024)->DenseRange(1, art::PictureThemeCount())->Unit(benchmark::kMillisecond);

}  // namespace
