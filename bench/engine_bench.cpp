// Cost of the add-sample step per sample, against a loop that only stores the
// same samples in the same rings. Cases: shown beams, samples per grid cell,
// jaggies, polyline compression, and a canvas that records every drawing or
// one that draws nothing. After the runs a table gives each case's ratio to
// the baseline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/osc_scope.h"

namespace {

constexpr int kBatch = 4096;
constexpr int kSamples = 1 << 16;

struct Samples {
  std::vector<double> v[3];
  Samples() {
    uint32_t noise = 12345;
    for (auto& b : v) b.resize(kSamples);
    for (int i = 0; i < kSamples; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double n = (static_cast<int>(noise >> 22) - 512) / 64.0;
      v[0][i] = 40 * std::sin(i * 0.013) + n;
      v[1][i] = 25 * std::sin(i * 0.0031) - 10;
      v[2][i] = (i % 700) * 0.1 - 35 + n;
    }
  }
};

const Samples& TheSamples() {
  static const Samples s;
  return s;
}

// Samples per cell 0.1, 20 and 20000 are steps 7, 0 and -9.
int32_t HorStep(int64_t spcCode) { return spcCode == 0 ? 7 : spcCode == 1 ? 0 : -9; }

// A 788 x 400 trace area with 40 px cells, free run, rings of 65536 samples.
struct BenchScope : ScopeFixture {
  BenchScope(int32_t horIdx) : ScopeFixture(788, 400, 40, horIdx, kSamples) {}
};

// Hands one batch of samples, from position i on, to take(R, beam 0's value)
// with beams 1 and 2 in AddValue1 and AddValue2, as the intake does.
template <typename Take>
void FeedBatch(TOscilloscope& R, int& i, Take take) {
  const Samples& s = TheSamples();
  for (int k = 0; k < kBatch; ++k, i = (i + 1) & (kSamples - 1)) {
    R.AddValue1 = s.v[1][i];
    R.AddValue2 = s.v[2][i];
    take(R, s.v[0][i]);
  }
}

void BM_Baseline(benchmark::State& state) {
  BenchScope f(0);
  int i = 0;
  for (auto _ : state) {
    FeedBatch(f.R, i, OscBufAdd);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

// Arguments: beams shown (1..3), samples-per-cell code, jaggies, compression,
// recording canvas.
void BM_AddSample(benchmark::State& state) {
  BenchScope f(HorStep(state.range(1)));
  f.R.ShowSecondBeam = state.range(0) >= 2;
  f.R.ShowThirdBeam = state.range(0) >= 3;
  f.R.ShowOscJaggies = state.range(2) != 0;
  f.R.ScopePolylineOptimize = state.range(3) != 0;
  f.plot.record = state.range(4) != 0;
  int i = 0;
  for (auto _ : state) {
    FeedBatch(f.R, i, OscAddSample);
    if (f.plot.calls.size() > 64) {
      // Keep the record from growing without bound; not part of the cost.
      state.PauseTiming();
      f.plot.calls.clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["pts/sample"] =
      benchmark::Counter(static_cast<double>(f.plot.pointsDrawn) / (state.iterations() * kBatch));
}

std::string CaseName(const std::vector<int64_t>& a) {
  static const char* spc[] = {"0.1", "20", "20000"};
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d beam%s, %5s smp/cell, jaggies %-3s, compress %-3s, %s",
                static_cast<int>(a[0]), a[0] > 1 ? "s" : " ", spc[a[1]], a[2] ? "on" : "off",
                a[3] ? "on" : "off", a[4] ? "recording canvas" : "null canvas");
  return buf;
}

// Keeps each run's nanoseconds per sample for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::vector<std::pair<std::string, double>> rows;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      auto it = r.counters.find("items_per_second");
      if (it == r.counters.end() || it->second.value <= 0) continue;
      rows.emplace_back(r.benchmark_name(), 1e9 / it->second.value);
    }
  }
};

}  // namespace

BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddSample)
    ->ArgsProduct({{1, 2, 3}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"beams", "spc", "jag", "cmp", "rec"})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  double base = 0;
  for (const auto& [name, ns] : reporter.rows)
    if (name.rfind("BM_Baseline", 0) == 0) base = ns;
  if (base <= 0) return 0;
  std::printf("\nNanoseconds per sample and ratio to storing only (OscBufAdd: %.2f ns)\n", base);
  for (const auto& [name, ns] : reporter.rows) {
    if (name.rfind("BM_AddSample", 0) != 0) continue;
    // Names look like BM_AddSample/beams:1/spc:0/jag:0/cmp:0/rec:0.
    std::vector<int64_t> a;
    for (size_t p = name.find(':'); p != std::string::npos; p = name.find(':', p + 1))
      a.push_back(std::stoll(name.substr(p + 1)));
    if (a.size() != 5) continue;
    std::printf("  %-72s %8.2f ns  %6.2fx\n", CaseName(a).c_str(), ns, ns / base);
  }
  return 0;
}
