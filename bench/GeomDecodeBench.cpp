// Decoding synthetic geometry record tables of 1k to 1M records (bodies,
// cloud bodies, point sets, clouds of points and meshes in turn; planes,
// lines, faces and loops; procedural curves, parabolas, hyperbolas and
// transformed surfaces): the time per record should stay flat and the decoded
// structures' memory proportional to the payload.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"

namespace {

// Level-21 payloads: 32-bit integers, little-endian.
struct Payload {
  std::vector<unsigned char> b;
  // Keeps the low eight bits only, so the wider writers can pass a shifted value unmasked: 0xFFFF
  // through U16 becomes FF FF.
  void U8(int v) { b.push_back(static_cast<unsigned char>(v)); }
  void U16(std::uint32_t v) {
    U8(static_cast<int>(v));
    U8(static_cast<int>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>(v >> (8 * i)));
  }
  // The bits go through an integer and are shifted out, so the low byte comes first whatever the
  // host's byte order; F64 does the same over eight bytes.
  void F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void F64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) U8(static_cast<int>(bits >> (8 * i)));
  }
};

// Builds the payload of one record, with n = 8 entries where the layout holds a list. The values
// are mostly simple ramps; what matters is the width and order of the fields, since each call
// appends. Sizes run from 2 bytes for type 512 to 322 for type 245, and a type without a case gets
// the layout of 404.
Payload Make(int type) {
  Payload p;
  constexpr int n = 8;
  switch (type) {
    case 500:
      p.U32(1);
      p.U8(1);
      for (int k = 0; k < 6; ++k) p.F32(k + 0.5f);
      break;
    case 400:
      for (int k = 0; k < 7; ++k) p.F64(k);
      break;
    case 420:
      p.U32(n);
      for (int k = 1; k <= n; ++k) p.U32(static_cast<std::uint32_t>(k));
      p.U32(n);
      for (int k = 0; k < 3 * n; ++k) p.F32(static_cast<float>(k));
      for (int k = 0; k < 6; ++k) p.F64(k);
      break;
    case 401:
      p.U8(0);
      p.U32(n);
      for (int k = 1; k <= n; ++k) {
        p.U32(static_cast<std::uint32_t>(k));
        p.U8(1);
      }
      for (int k = 0; k < 6; ++k) p.F64(k);
      break;
    case 200:  // plane: the 15 doubles
      for (int k = 0; k < 15; ++k) p.F64(k + 1.0);
      break;
    case 100:  // line: origin, direction, scale, limits
      for (int k = 0; k < 9; ++k) p.F64(k + 1.0);
      break;
    case 512:  // face: its sense
      p.U16(1);
      break;
    case 521:  // loop of four edges: the masked count, then 3 n + 3 senses
      // 0x84 without its top bit is 4, the edge count, hence 3 * 4 + 3 = 15 senses, alternating
      // between 1 and 0xFFFF.
      p.U8(0x84);
      for (int k = 0; k < 15; ++k) p.U16(k % 2 == 0 ? 1 : 0xFFFF);
      break;
    case 110:  // offset curve: limits, kind 1, distance and axis
      p.F64(0.0);
      p.F64(1.0);
      p.U32(1);
      for (int k = 0; k < 4; ++k) p.F64(k + 0.5);
      break;
    case 153:
      for (int k = 0; k < 9; ++k) p.F64(k + 1.0);
      break;
    case 154:
      for (int k = 0; k < 10; ++k) p.F64(k + 1.0);
      break;
    case 245:  // bounds, parameter, law kind, a law of 2, two maps, reserved, copies
    case 246:  // bounds and one map
      // Both types share the 48 bytes of bounds and copies and the first map; the two checks on
      // 245 add its extra fields in their places, while 246 ends at 144 bytes.
      for (int k = 0; k < 4; ++k) p.F64(k * 0.25);
      for (int k = 1; k <= 4; ++k) p.U32(static_cast<std::uint32_t>(k));
      if (type == 245) {
        p.F64(0.5);
        p.U16(1);
        p.U32(2);
        p.F64(0.7);
        p.F64(1.0);
        p.U16(0);
      }
      // Ones at indices 0, 4 and 8: a 3 by 3 identity followed by three zeros.
      for (int k = 0; k < 12; ++k) p.F64(k % 4 == 0 ? 1.0 : 0.0);
      if (type == 245) {
        p.U16(0);
        for (int k = 0; k < 12; ++k) p.F64(k % 4 == 0 ? 1.0 : 0.0);
        for (int k = 0; k < 4; ++k) p.F64(0.0);
        for (int k = 5; k <= 8; ++k) p.U32(static_cast<std::uint32_t>(k));
      }
      break;
    default:  // 404
      for (int k = 0; k < 5; ++k) p.U8(k);
      p.U32(n);
      for (int k = 1; k <= n; ++k) {
        p.U32(static_cast<std::uint32_t>(k));
        p.U8(5);
      }
      // A strip of 6 triangles, (1, 2, 3) to (6, 7, 8), so no index passes the n points written
      // above, which are numbered from 1.
      p.U32(n - 2);
      for (int t = 0; t < n - 2; ++t) {
        for (int k = 0; k < 3; ++k) p.U32(static_cast<std::uint32_t>(t + k + 1));
        for (int k = 0; k < 3; ++k) p.U32(0);
      }
      break;
  }
  return p;
}

const std::vector<int> kCloudTypes = {500, 400, 420, 401, 404};
const std::vector<int> kShapeTypes = {200, 100, 100, 512, 521};
const std::vector<int> kProceduralTypes = {110, 153, 154, 245, 246};

// A table of `count` records of the types in turn at level 21, with its payload byte total.
struct Table {
  V5FileContext c;
  std::size_t payloadBytes = 0;
  // Initialises the context before setting its fields. Each payload is built once per entry of
  // `types` and copied, so every record has an allocation of its own.
  Table(int count, const std::vector<int>& types) {
    V5FileInitContext(&c, 0);
    c.CgmLevel = 21;
    std::vector<Payload> payloads;
    for (int t : types) payloads.push_back(Make(t));
    c.Records = static_cast<CgmRecord**>(std::calloc(static_cast<std::size_t>(count), sizeof(CgmRecord*)));
    for (int i = 0; i < count; ++i) {
      auto* r = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
      const std::size_t kind = static_cast<std::size_t>(i) % types.size();
      const Payload& p = payloads[kind];
      r->Type = types[kind];
      r->Tag = static_cast<std::uint32_t>(i + 1);
      r->Size = static_cast<std::int32_t>(p.b.size());
      r->Payload = static_cast<unsigned char*>(std::malloc(p.b.size()));
      std::memcpy(r->Payload, p.b.data(), p.b.size());
      payloadBytes += p.b.size();
      c.Records[i] = r;
      // Raised only once the slot is filled, so the count never covers an empty entry.
      c.RecordCount = i + 1;
    }
  }
  ~Table() { V5FileFreeContext(&c); }
  // Clears the decoded side of every record and leaves the payloads, so that the same table serves
  // every iteration.
  void Undecode() {
    for (int i = 0; i < c.RecordCount; ++i) {
      CgmResetDecoded(c.Records[i]);
    }
  }
};

void DecodeTable(benchmark::State& state, const std::vector<int>& types) {
  const int count = static_cast<int>(state.range(0));
  Table table(count, types);
  std::size_t decodedBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    table.Undecode();
    // Read after the reset, so that the difference below is the growth of this pass alone. The
    // reset and both heap readings stay out of the timed part.
    const std::size_t before = bench::HeapInUse();
    state.ResumeTiming();
    if (CgmDecodeRecords(&table.c) != 0) state.SkipWithError("a record did not decode");
    state.PauseTiming();
    decodedBytes = bench::HeapInUse() - before;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  // The rate multiplies by the iterations, and the inversion turns records per second into seconds
  // per record: 1000 records over 10 iterations in 1 ms are 1e7 a second, so 1e-7 s, or 100 ns
  // each.
  state.counters["ns/record"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
  state.counters["payload MB"] = static_cast<double>(table.payloadBytes) / 1e6;
  state.counters["decoded MB"] = static_cast<double>(decodedBytes) / 1e6;
  state.counters["decoded/payload"] = static_cast<double>(decodedBytes) / static_cast<double>(table.payloadBytes);
}
void BM_DecodeRecords(benchmark::State& state) { DecodeTable(state, kCloudTypes); }
void BM_DecodeShapeRecords(benchmark::State& state) { DecodeTable(state, kShapeTypes); }
void BM_DecodeProceduralRecords(benchmark::State& state) { DecodeTable(state, kProceduralTypes); }
// Every count is a multiple of the five list entries, so the mix is the same at each size: 1000
// records are 200 rounds of 559 payload bytes, 111,800 in all.
BENCHMARK(BM_DecodeRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeShapeRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeProceduralRecords)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
