// Speed of the picture generator: a full play-size picture and a list thumbnail.
#include <benchmark/benchmark.h>

#include "art/PictureGenerator.h"

namespace {

// Cycles through twelve consecutive numbers so every theme is in the median.
void BM_Picture1024(benchmark::State& state) {
  int num = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(art::GeneratePicture(num, 1024));
    num = num % 12 + 1;
  }
}
BENCHMARK(BM_Picture1024)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Thumbnail256(benchmark::State& state) {
  int num = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(art::GeneratePicture(num, 256));
    num = num % 12 + 1;
  }
}
BENCHMARK(BM_Thumbnail256)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// One picture of each theme (numbers 1..12 are themes 0..11), to see which painter costs most.
void BM_PictureByTheme1024(benchmark::State& state) {
  const int num = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(art::GeneratePicture(num, 1024));
  state.SetLabel(art::PictureThemeName(art::PictureTheme(num)));
}
BENCHMARK(BM_PictureByTheme1024)->DenseRange(1, 12)->Unit(benchmark::kMillisecond);

}  // namespace
