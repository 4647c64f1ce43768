// Building solid bodies of many faces: the time per face should stay flat from
// 1k to 100k faces. The baseline writes the same number of record bytes with fwrite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "bench/SolidOfFaces.h"
#include "catv5/catv5.h"
#include "part/CatV5Part.h"

namespace {

using bench::BenchPath;

// A part whose solid has n faces on one support, all bounded by the same loop;
// the bytes written to the geometry and B-rep map streams. `bodySeconds`, when
// given, receives the time of the body alone (the part already open).
long BuildSolid(int faces, const std::string& path, double* bodySeconds = nullptr) {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R22);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  auto* part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
  if (part == nullptr) return 0;

  const double bodyTime = bench::WallSeconds([&] {
    bench::BuildSolidOfFaces(faces);
    std::fflush(part->m_geometryStream);
    std::fflush(part->m_objectStream1);
    std::fflush(part->m_objectStream2);
  });
  if (bodySeconds != nullptr) *bodySeconds = bodyTime;
  return std::ftell(part->m_geometryStream) + std::ftell(part->m_objectStream1) + std::ftell(part->m_objectStream2);
}

void BM_SolidBodyOfFaces(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  const std::string path = BenchPath("catv5-bench-brep.CATPart");
  long bytes = 0;
  double best = 0.0;
  double bestBody = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    // The previous round's file goes first: its truncation by the next open
    // is not the body's work, and the plain write starts on a new file too.
    std::filesystem::remove(path);
    CCatiaV5Session::InitializeV5Session();
    state.ResumeTiming();
    double body = 0.0;
    const double seconds = bench::WallSeconds([&] { bytes = BuildSolid(faces, path, &body); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
    bestBody = bestBody == 0.0 ? body : std::min(bestBody, body);
    state.PauseTiming();
    if (bench::KeepFiles()) CCatiaV5Session::GetSessionObject()->CloseV5File(0);
    CCatiaV5Session::TerminateV5Session();
    state.ResumeTiming();
  }
  bench::RemoveScratch(path);
  // One plain write for both ratios, so that they differ by the part's creation alone.
  const double plain = bench::PlainFwriteSeconds(static_cast<std::size_t>(bytes));
  state.counters["fwrite_ratio"] = best > 0.0 ? plain / best : 0.0;
  // The same without the part's creation (its identifiers wait for the next
  // millisecond of the clock, up to 1 ms a part).
  state.counters["body_fwrite_ratio"] = bestBody > 0.0 ? plain / bestBody : 0.0;
  state.counters["plain_ms"] = 1e3 * plain;
  state.counters["best_ms"] = 1e3 * best;
  state.counters["body_ms"] = 1e3 * bestBody;
  state.counters["per_face"] = benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.SetComplexityN(faces);
}
BENCHMARK(BM_SolidBodyOfFaces)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The bytes the body of BM_SolidBodyOfFaces writes, with fwrite: one record
// per face of the body's bytes per face (the last takes the rest).
void BM_SolidBodyBaselineFwrite(benchmark::State& state) {
  const auto faces = static_cast<std::size_t>(state.range(0));
  const std::string path = BenchPath("catv5-bench-brep-baseline.bin");
  const std::string part = BenchPath("catv5-bench-brep-baseline.CATPart");
  CCatiaV5Session::InitializeV5Session();
  const auto bytes = static_cast<std::size_t>(std::max(0L, BuildSolid(static_cast<int>(faces), part)));
  CCatiaV5Session::TerminateV5Session();
  std::filesystem::remove(part);
  const std::size_t perFace = bytes / faces;
  const std::vector<unsigned char> record(perFace + bytes % faces, 0xA9);
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (std::size_t i = 0; i + 1 < faces; ++i) std::fwrite(record.data(), 1, perFace, f);
    std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetComplexityN(static_cast<std::int64_t>(faces));
}
BENCHMARK(BM_SolidBodyBaselineFwrite)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
