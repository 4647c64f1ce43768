// Evaluation of decoded Hermite curve records (type 120): 1k to 1M segments
// in records of at most 25,000 segments each (a record counts its points in
// 16 bits), each segment evaluated once at its middle with P, D1 and D2. The
// time per evaluation should stay flat as the segment count grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomHermite.h"

namespace {

// A full record has 25,001 points, which fits the 16-bit count.
constexpr int kSegmentsPerRecord = 25000;

void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
}
void Put16(std::vector<unsigned char>& b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void PutDouble(std::vector<unsigned char>& b, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  for (int k = 0; k < 8; ++k) b.push_back(static_cast<unsigned char>(bits >> (8 * k)));
}

// A level-21 cubic Hermite record of `segments` unit segments starting at `first`.
std::vector<unsigned char> HermiteRecord(int segments, double first) {
  // One point more than segments, since neighbouring segments share a point. The record takes 60 n
  // + 40 bytes, so 1,500,100 for a full one.
  const int n = segments + 1;
  std::vector<unsigned char> b;
  Put32(b, 3);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, static_cast<std::uint32_t>(n));
  Put32(b, 0);
  for (int k = 0; k < n; ++k) PutDouble(b, first + k);
  // Multiplicity 4 at both ends and 1 inside, as a clamped cubic has.
  for (int k = 0; k < n; ++k) Put32(b, k == 0 || k == n - 1 ? 4 : 1);
  Put16(b, static_cast<std::uint16_t>(n));
  // Stored by coordinate: all X values, then all Y, then all Z, each a sine shifted by e.
  for (int e = 0; e < 3; ++e) {
    for (int k = 0; k < n; ++k) PutDouble(b, std::sin(0.1 * (first + k) + e));
  }
  // The exact derivatives of the sines above, in the same order, so that positions and tangents
  // agree.
  for (int e = 0; e < 3; ++e) {
    for (int k = 0; k < n; ++k) PutDouble(b, 0.1 * std::cos(0.1 * (first + k) + e));
  }
  Put16(b, 0);
  PutDouble(b, first);
  PutDouble(b, first + segments);
  return b;
}

// A record table of the Hermite records covering `segments` segments, decoded.
struct HermiteTable {
  V5FileContext c;
  std::vector<CgmRecord*> records;
  explicit HermiteTable(int segments) {
    V5FileInitContext(&c, 0);
    c.CgmLevel = 21;
    for (int done = 0; done < segments; done += kSegmentsPerRecord) {
      const int count = std::min(kSegmentsPerRecord, segments - done);
      // `done` is also the first parameter, so the records continue one another: the second starts
      // at 25000. The last one may be shorter.
      const std::vector<unsigned char> payload = HermiteRecord(count, done);
      auto* r = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
      r->Type = 120;
      r->Size = static_cast<std::int32_t>(payload.size());
      // Ten zero bytes follow the payload and are not counted in Size.
      r->Payload = static_cast<unsigned char*>(std::calloc(payload.size() + 10, 1));
      std::memcpy(r->Payload, payload.data(), payload.size());
      r->Tag = static_cast<std::uint32_t>(records.size() + 1);
      records.push_back(r);
    }
    // The context borrows the vector's storage, so `records` must not grow after this. Decoding
    // starts only when the table is complete.
    c.Records = records.data();
    c.RecordCount = static_cast<std::int32_t>(records.size());
    for (int i = 0; i < c.RecordCount; ++i) CgmDecodePolynomialCurve(i, &c);
  }
  ~HermiteTable() {
    // The records are released by hand, the decoded data first because its release needs the type.
    // The context is then cleared, as its array belongs to the vector.
    for (CgmRecord* r : records) {
      CgmDiscardDecoded(r->Type, r->Data);
      std::free(r->Payload);
      std::free(r);
    }
    c.Records = nullptr;
    c.RecordCount = 0;
  }
};

void BM_HermiteRecordEval(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  HermiteTable table(segments);
  double sum = 0.0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < table.c.RecordCount; ++i) {
      // Must match the start the constructor gave record i, because the evaluator takes the
      // parameter of the whole curve: record 1, segment 0 is evaluated at 25000.5.
      const int first = i * kSegmentsPerRecord;
      const int count = std::min(kSegmentsPerRecord, segments - first);
      for (int s = 0; s < count; ++s) {
        double P[3], D1[3], D2[3];
        CgmEvalPolynomialCurve(i, first + s + 0.5, P, D1, D2, &table.c);
        // One component of each result goes into the sum, which is handed to DoNotOptimize below,
        // so the evaluations cannot be dropped as unused.
        sum += P[0] + D1[1] + D2[2];
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(sum);
  const double evaluations = static_cast<double>(segments) * static_cast<double>(state.iterations());
  state.counters["per_evaluation_ns"] = seconds / evaluations * 1e9;
  state.counters["evaluations_per_second"] = evaluations / seconds;
}
// One pass is enough, as the smallest size already makes 1000 evaluations.
BENCHMARK(BM_HermiteRecordEval)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
