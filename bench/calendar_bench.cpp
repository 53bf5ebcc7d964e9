// The calendar path of a chart run: lunar date and pillars, data files read afresh each time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "calendar/lunar_date.h"
#include "calendar/pillars.h"

namespace {

using namespace quorvel;

const std::filesystem::path kProgramFolder = QUORVEL_PROGRAM_DIR;

// A late date reads the most month records.
void BM_CalendarPath(benchmark::State& state) {
  for (auto _ : state) {
    const LunarDate lunar = ConvertToLunar(kProgramFolder, 120, 12, 31);
    const Pillars pillars = ComputePillars(kProgramFolder, 120, 12, 31, 23, 30);
    benchmark::DoNotOptimize(lunar);
    benchmark::DoNotOptimize(pillars);
  }
}
BENCHMARK(BM_CalendarPath)->Unit(benchmark::kMicrosecond);

void BM_ConvertToLunar(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ConvertToLunar(kProgramFolder, 94, 1, 4));
}
BENCHMARK(BM_ConvertToLunar)->Unit(benchmark::kMicrosecond);

void BM_ComputePillars(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ComputePillars(kProgramFolder, 94, 1, 4, 14, 5));
}
BENCHMARK(BM_ComputePillars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
