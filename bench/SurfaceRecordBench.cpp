// Compressed B-spline surface poles decoded from 10k to 1M poles (the time per
// pole should stay flat), and evaluations per second of a circular-section
// fillet (point and all derivatives) and of an elliptic one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomBSplineSurface.h"
#include "reader/geomlib/GeomFillets.h"

namespace {

// Builds encoded surface records in memory and times the reader's functions on them. Bytes lays
// numbers down low byte first, and BitWriter packs the variable-length corrections that
// CompressedBlock appends behind its full coordinates. The pole benchmark decodes that block in
// every iteration, whereas the fillet benchmark decodes its payload once and then times
// evaluations alone.
struct Bytes {
  std::vector<unsigned char> b;
  void U8(int v) { b.push_back(static_cast<unsigned char>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<int>(v >> (8 * i)));
  }
  void F64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    U64(bits);
  }
};

// Bits fill each word from the top down. The count of used bits starts at 64, as if a word were
// full, so the first Put opens one.
struct BitWriter {
  std::vector<std::uint64_t> words;
  int used = 64;
  void Put(std::uint64_t value, int count) {
    while (count > 0) {
      if (used == 64) {
        words.push_back(0);
        used = 0;
      }
      // A value that doesn't fit is split, high bits first: with 60 bits used, the six bits 101101
      // put 1011 at the end of this word and 01 at the top of the next.
      const int take = std::min(count, 64 - used);
      // A shift by 64 is undefined, so a whole-word mask is chosen separately.
      const std::uint64_t part = (value >> (count - take)) & (take == 64 ? ~0ull : ((1ull << take) - 1));
      words.back() |= part << (64 - used - take);
      used += take;
      count -= take;
    }
  }
};

// Between doubles of the same sign, the difference of these patterns counts the representable
// steps from one to the other.
std::uint64_t Bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}

// A gently curved surface of nU x nV poles, its interior coordinates coded as
// small corrections of the prediction.
std::vector<unsigned char> CompressedBlock(int nU, int nV) {
  std::vector<double> poles(static_cast<std::size_t>(nU) * nV * 3);
  for (int i = 0; i < nU; ++i) {
    for (int j = 0; j < nV; ++j) {
      double* p = &poles[(static_cast<std::size_t>(i) * nV + j) * 3];
      p[0] = 10 + i * 0.5;
      p[1] = 20 + j * 0.25;
      p[2] = 5 + std::sin(i * 0.01) * std::cos(j * 0.02);
    }
  }
  // The first row and then the first column go out in full, since each interior pole is predicted
  // from its left, diagonal and upper neighbours.
  Bytes head;
  for (int j = 0; j < nV; ++j)
    for (int k = 0; k < 3; ++k) head.F64(poles[j * 3 + k]);
  for (int i = 1; i < nU; ++i)
    for (int k = 0; k < 3; ++k) head.F64(poles[static_cast<std::size_t>(i) * nV * 3 + k]);
  BitWriter bits;
  for (int i = 1; i < nU; ++i) {
    for (int j = 1; j < nV; ++j) {
      for (int k = 0; k < 3; ++k) {
        const auto at = [&](int a, int b) { return poles[(static_cast<std::size_t>(a) * nV + b) * 3 + k]; };
        const double p = CgmPredictPoleCoordinate(at(i, j - 1), at(i - 1, j - 1), at(i - 1, j));
        const std::uint64_t want = Bits(at(i, j));
        // This case carries no length prefix, so a reader has to recognise it from the prediction
        // alone.
        if (p > -1 && p < 1) {
          bits.Put(want, 64);
          continue;
        }
        const std::uint64_t from = Bits(p);
        const bool down = want < from;
        const std::uint64_t delta = down ? from - want : want - from;
        // Length 0 stands for an exact hit. It also keeps zero away from __builtin_clzll, whose
        // result is undefined there.
        if (delta == 0) {
          bits.Put(0, 6);
          continue;
        }
        const int n = 64 - __builtin_clzll(delta);  // delta = 2^(n-1) + m
        // Six bits can't hold 64, and 63 is taken as the mark for a raw value, so corrections end
        // at 62 bits.
        if (n > 62) {
          bits.Put(63, 6);
          bits.Put(want, 64);
          continue;
        }
        bits.Put(static_cast<std::uint64_t>(n), 6);
        bits.Put(down ? 1 : 0, 1);
        // The top bit follows from the length and is left out. A delta of 13 has n = 4 and stores
        // 13 - 8 = 5 in three bits, ten bits in all with length and sign.
        bits.Put(delta - (1ull << (n - 1)), n - 1);
      }
    }
  }
  for (std::uint64_t w : bits.words) head.U64(w);
  return head.b;
}

void BM_CompressedPoles(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<unsigned char> block = CompressedBlock(side, side);
  std::vector<double> poles(static_cast<std::size_t>(side) * side * 3);
  V5FileContext c;
  V5FileInitContext(&c, 0);
  for (auto _ : state) {
    const bool ok = CgmDecodeCompressedPoles(block.data(), block.size(), side, side, poles.data(), &c);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("decoding failed");
  }
  const double n = static_cast<double>(side) * side;
  state.counters["poles"] = n;
  // Inverting the rate turns poles per second into seconds per pole.
  state.counters["time_per_pole"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_pole"] = static_cast<double>(block.size()) / n;
}
// The argument is the side of a square net, giving 10,000, 99,856 and 1,000,000 poles.
BENCHMARK(BM_CompressedPoles)->Arg(100)->Arg(316)->Arg(1000)->Unit(benchmark::kMillisecond);

// A level-22 fillet record of two knots: radius 3 between perpendicular
// planes (circular), or with the end point moved off the circle (elliptic).
std::vector<unsigned char> FilletPayload(bool elliptic) {
  Bytes o;
  auto compact = [&](std::uint32_t v) {
    o.U8(0x10);
    o.U32(v);
  };
  compact(7);
  compact(5);
  compact(0);
  compact(0);
  compact(2);
  compact(0);
  o.F64(0);
  o.F64(1);
  compact(6);
  compact(6);
  // The points (3, 0) and (0, 3) both lie 3 from the centre (3, 3). Moving the second to (0, 2)
  // puts it about 3.16 away.
  const double end = elliptic ? 2.0 : 3.0;
  for (int k = 0; k < 2; ++k) {
    for (double v : {3.0, 0.0, double(k), 0.0, end, double(k), 3.0, 3.0, double(k), elliptic ? 1.4 : M_PI / 2})
      o.F64(v);
  }
  // Ten slopes per knot match the ten values above: from knot 0 to knot 1 each point rises by 1 in
  // z, and the last value stays the same.
  for (int k = 0; k < 2; ++k)
    for (double v : {0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0}) o.F64(v);
  for (int k = 0; k < 20; ++k) o.F64(0);
  for (double v : {0.0, 0.0, 0.0, 2.0, 2.0}) o.F64(v);
  compact(1);
  o.F64(0);
  o.F64(0);
  o.U8(0x08);
  o.U8(1);
  o.U8(0);
  o.U8(0);
  return o.b;
}

void BM_FilletEval(benchmark::State& state) {
  const std::vector<unsigned char> payload = FilletPayload(state.range(0) != 0);
  V5FileContext c;
  V5FileInitContext(&c, 0);
  c.CgmLevel = 22;
  CgmRecord record{};
  record.Type = kCgmTypeFilletCR;
  record.Size = static_cast<std::int32_t>(payload.size());
  // The record only points at the payload, which must outlive its use here.
  record.Payload = const_cast<unsigned char*>(payload.data());
  CgmRecord* records[1] = {&record};
  c.Records = records;
  c.RecordCount = 1;
  if (CgmDecodeFilletCR(0, &c) != 0) {
    state.SkipWithError("decoding failed");
    return;
  }
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  int k = 0;
  for (auto _ : state) {
    // u stays below 1 and v below 2. As 97 and 89 share no factor, a pair repeats only after 8,633
    // evaluations.
    const double u = (k % 97) / 97.0, v = (k % 89) / 44.5;
    ++k;
    benchmark::DoNotOptimize(CgmEvalFilletCR(0, u, v, P, Pu, Pv, Puu, Puv, Pvv, &c));
    benchmark::DoNotOptimize(P);
  }
  state.SetItemsProcessed(state.iterations());
  CgmDiscardDecoded(record.Type, record.Data);
  record.Data = nullptr;
  // The context was declared first and so is destroyed after the local record array; it is
  // detached before that array goes away.
  c.Records = nullptr;
  c.RecordCount = 0;
}
BENCHMARK(BM_FilletEval)->Arg(0)->Arg(1);

}  // namespace
