// The chart run in typed-pillar mode: tables, line bits, every analysis stage.
#include <benchmark/benchmark.h>

#include "console/chart_run.h"

namespace {

using namespace quorvel;

// The record and environment are built once before the loop, so the timing covers ChartRun alone.
// One surface serves all iterations.
void BM_ChartRunTypedPillars(benchmark::State& state) {
  CastRecord record;
  record.CASEA = TypedPillars;
  const char* lines = "322411";
  for (int line = 1; line <= 6; ++line) {
    record.Line(line) = FieldValue::Text(std::string(1, lines[line - 1]));
  }
  record.古Y1 = 2;
  record.古Y2 = 10;
  record.古M1 = 3;
  record.古M2 = 1;
  record.古D1 = 9;
  record.古D2 = 1;
  record.古H1 = 4;
  record.古H2 = 8;
  const RunEnvironment environment{};
  ChartSurface shown;
  for (auto _ : state) {
    ChartRun(record, environment, shown);
    benchmark::DoNotOptimize(shown.Placements().data());
  }
  // Read after the timed loop, so it reports the surface as the last run left it and adds nothing
  // to the measured time.
  state.counters["placements"] = static_cast<double>(shown.Placements().size());
}
BENCHMARK(BM_ChartRunTypedPillars);

// The whole run with a typed moment: the seven data files are read again each time.
void BM_ChartRunTypedTime(benchmark::State& state) {
  CastRecord record;
  record.CASEA = TypedTime;
  const char* lines = "132413";
  for (int line = 1; line <= 6; ++line) {
    record.Line(line) = FieldValue::Text(std::string(1, lines[line - 1]));
  }
  record.Year = FieldValue::Number(120);
  record.Month = FieldValue::Number(12);
  record.Day = FieldValue::Number(31);
  record.Hour = FieldValue::Number(23);
  record.Minute = FieldValue::Number(59);
  RunEnvironment environment;
  // The typed moment needs this folder for its data files; the typed-pillar benchmark leaves it at
  // the default.
  environment.programFolder = QUORVEL_PROGRAM_DIR;
  ChartSurface shown;
  for (auto _ : state) {
    ChartRun(record, environment, shown);
    benchmark::DoNotOptimize(shown.Placements().data());
  }
}
BENCHMARK(BM_ChartRunTypedTime)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
