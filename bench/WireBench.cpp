// Writing many wireframe curves into one part: 1k to 100k lines and 1k to 10k
// B-spline curves of 100 poles. The time per curve should stay flat; each curve
// keeps its feature's spec records in memory until the part is closed, so the
// heap growth per curve is reported too. The baseline writes the same number
// of geometry bytes with fwrite.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/catv5.h"
#include "entities/wire/BSplineCurve.h"
#include "entities/wire/Line3D.h"
#include "part/CatV5Part.h"

namespace {

using bench::BenchPath;
using bench::HeapInUse;
using bench::OpenPart;

constexpr int kPoles = 100;

long GeometryBytes(CCatV5Part* part) {
  std::fflush(part->m_geometryStream);
  return std::ftell(part->m_geometryStream);
}

// Creates `count` curves with `make(i)`, timed; the heap growth and the
// geometry bytes of the last iteration.
template <typename Make>
void RunCurves(benchmark::State& state, const char* file, Make make) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = BenchPath(file);
  long bytes = 0;
  double heapPerCurve = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    CCatiaV5Session::InitializeV5Session();
    CCatV5Part* part = OpenPart(path);
    const long before = part != nullptr ? GeometryBytes(part) : 0;
    const std::size_t heap = HeapInUse();
    state.ResumeTiming();
    for (int i = 0; i < count && part != nullptr; ++i) make(i);
    state.PauseTiming();
    if (part != nullptr) {
      heapPerCurve = static_cast<double>(HeapInUse() - heap) / count;
      bytes = GeometryBytes(part) - before;
    }
    if (bench::KeepFiles()) CCatiaV5Session::GetSessionObject()->CloseV5File(0);
    CCatiaV5Session::TerminateV5Session();
    state.ResumeTiming();
  }
  bench::RemoveScratch(path);
  state.counters["per_curve"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
  state.counters["heap_bytes_per_curve"] = heapPerCurve;
  state.counters["cgm_bytes_per_curve"] = static_cast<double>(bytes) / count;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.SetComplexityN(count);
}

void BM_Lines(benchmark::State& state) {
  RunCurves(state, "catv5-bench-lines.CATPart", [](int i) {
    auto* line = new CLine3D();
    const double x = i;
    if (line->CreateEntity(K7RVector{x, 0, 0}, K7RVector{x, 1, 2}, nullptr) < 0) delete line;
  });
}
BENCHMARK(BM_Lines)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_BSplineCurvesOf100Poles(benchmark::State& state) {
  // Degree 3, clamped, 98 distinct knots: 4 + 96 + 4 - 4 = 100 poles.
  std::vector<double> knots;
  std::vector<int> mults;
  for (int k = 0; k < kPoles - 2; ++k) {
    knots.push_back(k);
    mults.push_back(k == 0 || k == kPoles - 3 ? 4 : 1);
  }
  std::vector<K7RVector> poles(kPoles);
  for (int p = 0; p < kPoles; ++p) poles[static_cast<std::size_t>(p)] = K7RVector{double(p), double(p % 7), 0.5 * p};
  RunCurves(state, "catv5-bench-splines.CATPart", [&](int) {
    auto* curve = new CBSpline();
    if (curve->CreateEntity(3, static_cast<int>(knots.size()), knots.data(), mults.data(), kPoles, poles.data(),
                            nullptr, nullptr) < 0) {
      delete curve;
    }
  });
}
BENCHMARK(BM_BSplineCurvesOf100Poles)->RangeMultiplier(10)->Range(1000, 10000)->Complexity()->Unit(benchmark::kMillisecond);

// fwrite of the geometry bytes per curve that the curves write: a line 358, a 100-pole spline 4023.
void BM_CurvesBaselineFwrite(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<unsigned char> record(static_cast<std::size_t>(state.range(1)), 0xA9);
  const std::string path = BenchPath("catv5-bench-wire-baseline.bin");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (std::size_t i = 0; i < count; ++i) std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * record.size()));
  state.SetComplexityN(static_cast<std::int64_t>(count));
}
BENCHMARK(BM_CurvesBaselineFwrite)
    ->Args({1000, 358})
    ->Args({100000, 358})
    ->Args({1000, 4023})
    ->Args({10000, 4023})
    ->Unit(benchmark::kMillisecond);

}  // namespace
