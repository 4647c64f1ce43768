// B-spline surface records (231) built byte by byte at levels 21 to 30 with
// each stream option word: a plane patch and a rational cylinder patch decode
// and evaluate (points exact, derivatives against central differences); the
// compressed poles decode to the bit patterns hand-encoded from the bit rules;
// coded weight rows; limits, locate and trimmed ranges; hostile records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/geomlib/GeomBSplineSurface.h"
#include "reader/geomlib/GeomRecords.h"
#include "tests/reader/file/CgmRecordFixtures.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::cgm::Out;
using test::geom::Table;

namespace {

constexpr unsigned kWords[] = {0x75F5, 0x77F5, 0xF506, 0xF508};

struct Surf {
  int degree[2];
  std::vector<double> knots[2];
  std::vector<std::int32_t> mults[2];
  std::vector<double> poles;    // nU nV poles, x y z
  std::vector<double> weights;  // empty: plain
  bool uniform = false;         // from level 23: multiplicities not written
  std::int32_t offset[2] = {0, 0};
};

bool Compact(int level) { return level == 22 || level >= 24; }
bool Compressed(unsigned w) { return w == 0x75F5 || w == 0x77F5 || w == 0xF506 || w == 0xF508; }

Out& Short(Out& o, int level, std::uint16_t v) {
  if (Compact(level)) return o.U8(0x08).U16(v);
  return o.U16(v);
}
using test::cgm::Int;

std::uint64_t Bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}
double FromBits(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}

// A bit stream packed into 64-bit words, most significant bit first.
struct BitWriter {
  std::vector<std::uint64_t> words;
  int used = 64;
  void Put(std::uint64_t value, int count) {
    for (int k = count - 1; k >= 0; --k) {
      if (used == 64) {
        words.push_back(0);
        used = 0;
      }
      words.back() |= ((value >> k) & 1) << (63 - used);
      ++used;
    }
  }
};

// The compressed block: the first row, the first column, then one field per
// interior coordinate (64 raw bits when the prediction lies in (-1, 1), else
// class 63 and the raw bits).
Bytes CompressedBlock(const Surf& s, int nU, int nV) {
  Out o;
  for (int j = 0; j < nV; ++j)
    for (int k = 0; k < 3; ++k) o.F64(s.poles[j * 3 + k]);
  for (int i = 1; i < nU; ++i)
    for (int k = 0; k < 3; ++k) o.F64(s.poles[i * nV * 3 + k]);
  BitWriter bits;
  for (int i = 1; i < nU; ++i) {
    for (int j = 1; j < nV; ++j) {
      for (int k = 0; k < 3; ++k) {
        const double a = s.poles[(i * nV + j - 1) * 3 + k], b = s.poles[((i - 1) * nV + j - 1) * 3 + k],
                     c = s.poles[((i - 1) * nV + j) * 3 + k];
        const double p = a - b + c;
        const double value = s.poles[(i * nV + j) * 3 + k];
        if (!(p > -1 && p < 1)) bits.Put(63, 6);
        bits.Put(Bits(value), 64);
      }
    }
  }
  for (std::uint64_t w : bits.words) o.F64(FromBits(w));
  Out block;
  block.U32(static_cast<std::uint32_t>(o.size())).Raw(o.b);
  return block.b;
}

int PoleCount(const Surf& s, int d) {
  int total = 0;
  for (int m : s.mults[d]) total += m;
  return total - s.degree[d] - 1;
}

// The record as the stream layout of the level and option word lays it out.
Bytes Encode(const Surf& s, int level, unsigned w) {
  if (level < 22) w = 0;  // the option word counts from level 22 on
  Out o;
  bool fixedMults = false;
  for (int d = 0; d < 2; ++d) {
    const auto n = static_cast<std::int32_t>(s.knots[d].size());
    const bool offset = s.offset[d] != 0;
    if (level < 22) {
      o.U32(s.degree[d]).U32(11).U32(12).U32(n).U32(s.offset[d]);
    } else if (level == 22) {
      o.Compact(s.degree[d]).Compact(11).Compact(12).Compact(n).Compact(s.offset[d]);
    } else if (level == 23) {
      o.U32(s.degree[d]).U32(n).U8(offset ? 0 : 1);
      if (offset) o.U32(s.offset[d]);
    } else if (level == 24) {
      o.Compact(s.degree[d]).Compact(n).U8(offset ? 0 : 1);
      if (offset) o.Compact(s.offset[d]);
    } else {
      o.Compact(s.degree[d]).Compact(n).U8((offset ? 0 : 4) | (s.uniform ? 8 : 0));
      if (offset) o.Compact(s.offset[d]);
    }
    for (double k : s.knots[d]) o.F64(k);
    const bool uniform = s.uniform && level >= 23;
    if (level == 23 || level == 24) o.U8(uniform ? 1 : 0);
    if (!uniform) {
      fixedMults = !Compact(level);
      for (std::int32_t m : s.mults[d]) Int(o, level, m);
    }
  }
  const bool uniform = s.uniform && level >= 23;
  const std::uint16_t kind = s.weights.empty() ? 0 : 1;
  if (!uniform && !fixedMults) {
    if (w != 0xF506 && w != 0xF508) Short(o, level, kind);
  } else if (!uniform) {
    if (level == 23 && w == 0x75F5) o.U8(kind);
    else o.U16(kind);
  } else if (Compressed(w)) {
    if (level == 23) o.U8(kind);
  } else if (level == 23) {
    o.U16(kind);
  } else {
    Short(o, level, kind);
  }
  const int nU = PoleCount(s, 0), nV = PoleCount(s, 1);
  if (Compressed(w)) o.Raw(CompressedBlock(s, nU, nV));
  else
    for (double p : s.poles) o.F64(p);
  const bool flagWord = (level == 24 && w == 0xF506) || w == 0xF508;
  if (flagWord) {
    // Every group present but the u end segment (bit 0x20), and no dropped doubles (k = 3).
    Short(o, level, static_cast<std::uint16_t>(kind | 0x20 | 0xC000));
    Short(o, level, 0);
    Short(o, level, 0);  // end trims
    Short(o, level, 7);
    Short(o, level, 9);  // range codes
    Short(o, level, 1);
    Short(o, level, 1);  // start segments
    Short(o, level, 1);                     // v end segment
    o.F64(0).F64(0).F64(1.0).F64(1.0);      // start locals, u and v end locals
    o.F64(1).F64(1).F64(0).F64(0);          // auxiliaries 1, 3, 2, 4
    Short(o, level, 0);                     // skipped
    Short(o, level, 0);                     // extra block kind
  }
  if (!s.weights.empty()) {
    if (level < 28 || w == 0xF508) {
      for (double x : s.weights) o.F64(x);
    } else {
      for (int i = 0; i < nU; ++i) {
        o.U8(0);
        for (int j = 0; j < nV; ++j) o.F64(s.weights[i * nV + j]);
      }
    }
  }
  if (!flagWord) {
    Short(o, level, 1);
    Short(o, level, static_cast<std::uint16_t>(s.knots[0].size() - 1));
    Short(o, level, 1);
    Short(o, level, static_cast<std::uint16_t>(s.knots[1].size() - 1));
    // Local parameters of the limits: the first segment from 0, the last one to its end.
    o.F64(0).F64(s.knots[0].back() - s.knots[0][s.knots[0].size() - 2]).F64(0);
    o.F64(s.knots[1].back() - s.knots[1][s.knots[1].size() - 2]);
    o.F64(1).F64(0).F64(1).F64(0);
    if (w == 0x75F5) {
      for (int k = 0; k < 8; ++k) o.F64(0);
    } else {
      Short(o, level, 0);
      Int(o, level, 5);
      if (Compact(level)) o.U8(0);
      for (int k = 0; k < 8; ++k) o.F64(0.5);
    }
    if (level >= 12) {
      Short(o, level, 0).U8(1);
      Short(o, level, 7);
      Short(o, level, 0).U8(0);
    }
  }
  return o.b;
}

// A plane patch: quadratic in u over three knots, linear in v, poles at the
// Greville abscissae so that the surface is O + 4 u U + 3 v V exactly.
Surf Plane() {
  Surf s;
  s.degree[0] = 2;
  s.knots[0] = {0, 0.5, 1};
  s.mults[0] = {3, 1, 3};
  s.degree[1] = 1;
  s.knots[1] = {0, 1};
  s.mults[1] = {2, 2};
  const double xi[4] = {0, 0.25, 0.75, 1};
  for (double x : xi) {
    for (double y : {0.0, 1.0}) {
      s.poles.insert(s.poles.end(), {5 + 4 * x, -2 + 3 * y, 0.25 + 2 * x - y});
    }
  }
  return s;
}

void PlanePoint(double u, double v, double p[3]) {
  p[0] = 5 + 4 * u;
  p[1] = -2 + 3 * v;
  p[2] = 0.25 + 2 * u - v;
}

// A quarter cylinder of radius 10 and height 5: rational quadratic in u.
Surf Cylinder() {
  Surf s;
  s.degree[0] = 2;
  s.knots[0] = {0, 1};
  s.mults[0] = {3, 3};
  s.degree[1] = 1;
  s.knots[1] = {0, 1};
  s.mults[1] = {2, 2};
  const double h = std::sqrt(0.5);
  const double xy[3][2] = {{10, 0}, {10, 10}, {0, 10}};
  const double w[3] = {1, h, 1};
  for (int i = 0; i < 3; ++i) {
    for (double z : {0.0, 5.0}) {
      s.poles.insert(s.poles.end(), {xy[i][0], xy[i][1], z});
      s.weights.push_back(w[i]);
    }
  }
  return s;
}

// Derivatives against central differences of the evaluated points.
void CheckDerivatives(const Table& t, int i, double u, double v) {
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  ASSERT_EQ(CgmEvalBSplineSurface(i, u, v, P, Pu, Pv, Puu, Puv, Pvv, &t.c), 0);
  const double h = 1e-5;
  double a[3], b[3], au[3], bu[3], av[3], bv[3];
  CgmEvalBSplineSurface(i, u + h, v, a, au, av, nullptr, nullptr, nullptr, &t.c);
  CgmEvalBSplineSurface(i, u - h, v, b, bu, bv, nullptr, nullptr, nullptr, &t.c);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Pu[k], (a[k] - b[k]) / (2 * h), 1e-6);
    EXPECT_NEAR(Puu[k], (au[k] - bu[k]) / (2 * h), 1e-6);
    EXPECT_NEAR(Puv[k], (av[k] - bv[k]) / (2 * h), 1e-6);
  }
  CgmEvalBSplineSurface(i, u, v + h, a, au, av, nullptr, nullptr, nullptr, &t.c);
  CgmEvalBSplineSurface(i, u, v - h, b, bu, bv, nullptr, nullptr, nullptr, &t.c);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Pv[k], (a[k] - b[k]) / (2 * h), 1e-6);
    EXPECT_NEAR(Pvv[k], (av[k] - bv[k]) / (2 * h), 1e-6);
  }
}

// The level and word combinations that store no rational kind (the surface
// then decodes without weights).
bool ReadsRationalKind(const Surf& s, int level, unsigned w) {
  if (level < 22) w = 0;
  const bool flagWord = (level == 24 && w == 0xF506) || w == 0xF508;
  if (flagWord) return true;
  const bool uniform = s.uniform && level >= 23;
  if (!uniform) return Compact(level) ? (w != 0xF506 && w != 0xF508) : true;
  return !Compressed(w) || level == 23;
}

}  // namespace

TEST(GeomBSplineSurfaceTest, PlanePatchAtEveryLevelAndWord) {
  for (bool uniform : {false, true}) {
    for (int level = 21; level <= 30; ++level) {
      for (unsigned w : {0u, kWords[0], kWords[1], kWords[2], kWords[3]}) {
        Surf s = Plane();
        if (uniform) {
          // Uniform multiplicities of a quadratic over three knots are 3, 0, 3.
          s.knots[0] = {0, 1};
          s.mults[0] = {3, 3};
          s.poles.clear();
          for (double x : {0.0, 0.5, 1.0})
            for (double y : {0.0, 1.0}) s.poles.insert(s.poles.end(), {5 + 4 * x, -2 + 3 * y, 0.25 + 2 * x - y});
          s.uniform = true;
        }
        SCOPED_TRACE(testing::Message() << "level " << level << " word " << std::hex << w << " uniform " << uniform);
        Table t(level);
        t.c.ModellerVersion = w;
        const int i = t.Add(231, Encode(s, level, w));
        ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
        EXPECT_EQ(CgmGetBSplineSurfaceRationalKind(i, &t.c), 0);
        std::vector<double> poles;
        ASSERT_EQ(CgmCopyBSplineSurfacePoles(i, &poles, &t.c), static_cast<int>(s.poles.size() / 3));
        for (std::size_t k = 0; k < poles.size(); ++k) EXPECT_EQ(Bits(poles[k]), Bits(s.poles[k])) << k;
        for (double u : {0.0, 0.1, 0.5, 0.8, 1.0}) {
          for (double v : {0.0, 0.3, 1.0}) {
            double P[3], e[3];
            ASSERT_EQ(CgmEvalBSplineSurface(i, u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
            PlanePoint(u, v, e);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(P[k], e[k], 1e-12);
          }
        }
        CheckDerivatives(t, i, 0.3, 0.6);
        double lim[4];
        ASSERT_EQ(CgmGetBSplineSurfaceLimits(i, &lim[0], &lim[1], &lim[2], &lim[3], &t.c), 0);
        EXPECT_DOUBLE_EQ(lim[0], 0.0);
        EXPECT_DOUBLE_EQ(lim[1], 1.0);
        EXPECT_DOUBLE_EQ(lim[2], 0.0);
        EXPECT_DOUBLE_EQ(lim[3], 1.0);
      }
    }
  }
}

TEST(GeomBSplineSurfaceTest, RationalCylinderPatchAtEveryLevelAndWord) {
  for (int level = 21; level <= 30; ++level) {
    for (unsigned w : {0u, kWords[0], kWords[1], kWords[2], kWords[3]}) {
      const Surf s = Cylinder();
      // The combinations that store no kind are the next test's.
      if (!ReadsRationalKind(s, level, w)) continue;
      SCOPED_TRACE(testing::Message() << "level " << level << " word " << std::hex << w);
      Table t(level);
      t.c.ModellerVersion = w;
      const int i = t.Add(231, Encode(s, level, w));
      ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
      EXPECT_EQ(CgmGetBSplineSurfaceRationalKind(i, &t.c), 1);
      std::vector<double> weights;
      ASSERT_EQ(CgmCopyBSplineSurfaceWeights(i, &weights, &t.c), 6);
      for (int k = 0; k < 6; ++k) EXPECT_EQ(weights[k], s.weights[k]);
      for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        for (double v : {0.0, 0.5, 1.0}) {
          double P[3];
          ASSERT_EQ(CgmEvalBSplineSurface(i, u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
          EXPECT_NEAR(std::hypot(P[0], P[1]), 10.0, 1e-12);
          EXPECT_NEAR(P[2], 5 * v, 1e-12);
        }
      }
      double P[3];
      CgmEvalBSplineSurface(i, 0.5, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c);
      EXPECT_NEAR(P[0], 10 * std::sqrt(0.5), 1e-12);
      EXPECT_NEAR(P[1], 10 * std::sqrt(0.5), 1e-12);
      CheckDerivatives(t, i, 0.4, 0.7);
    }
  }
}

TEST(GeomBSplineSurfaceTest, CombinationsWithoutRationalKindDecodeWithoutWeights) {
  // Uniform multiplicities with a compressed word from level 24 on (and 0xF506
  // at levels other than 23 and 24) store neither the kind nor the weights.
  for (int level : {25, 28, 30}) {
    for (unsigned w : {kWords[0], kWords[1], kWords[2]}) {
      Surf s = Plane();
      s.knots[0] = {0, 1};
      s.mults[0] = {3, 3};
      s.poles.resize(18);
      s.uniform = true;
      ASSERT_FALSE(ReadsRationalKind(s, level, w));
      Table t(level);
      t.c.ModellerVersion = w;
      const int i = t.Add(231, Encode(s, level, w));
      ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
      EXPECT_EQ(CgmGetBSplineSurfaceRationalKind(i, &t.c), 0);
      std::vector<double> weights;
      EXPECT_EQ(CgmCopyBSplineSurfaceWeights(i, &weights, &t.c), 0);
    }
  }
}

TEST(GeomBSplineSurfaceTest, WeightsAllOneGiveKind100) {
  Surf s = Cylinder();
  for (double& w : s.weights) w = 1.0 + 5e-9;
  Table t(22);
  const int i = t.Add(231, Encode(s, 22, 0));
  ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
  EXPECT_EQ(CgmGetBSplineSurfaceRationalKind(i, &t.c), 100);
  std::vector<double> weights;
  EXPECT_EQ(CgmCopyBSplineSurfaceWeights(i, &weights, &t.c), 6);
  // Evaluated as plain: the middle point is the pole average of a quadratic.
  double P[3];
  ASSERT_EQ(CgmEvalBSplineSurface(i, 0.5, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
  EXPECT_NEAR(P[0], 7.5, 1e-12);
  EXPECT_NEAR(P[1], 7.5, 1e-12);
}

TEST(GeomBSplineSurfaceTest, TruncatingSumOfThePrediction) {
  struct Case {
    double a, b, c;
    std::uint64_t expected;
  };
  const double tiny53 = std::ldexp(1.0, -53), tiny60 = std::ldexp(1.0, -60);
  const Case cases[] = {
      {3.0, 1.0, 2.0, Bits(4.0)},
      {0.5, 0.25, 0.0, Bits(0.25)},
      // 1 + 2^-52 plus 2^-53: the double expression rounds up to 1 + 2^-51, the sum truncates.
      {1.0 + 2 * tiny53, -tiny53, 0.0, 0x3FF0000000000001ull},
      // 1 - 2^-60: the double expression gives 1, the sum the double below it.
      {1.0, tiny60, 0.0, 0x3FEFFFFFFFFFFFFFull},
      {-2.0, 1.0, 0.0, Bits(-3.0)},
  };
  for (const Case& k : cases) EXPECT_EQ(Bits(CgmPredictPoleCoordinate(k.a, k.b, k.c)), k.expected) << k.a;
  EXPECT_NE(Bits((1.0 + 2 * tiny53) + tiny53), 0x3FF0000000000001ull);
}

TEST(GeomBSplineSurfaceTest, CompressedPolesHandEncoded) {
  // nU = 2, nV = 3: first row (0,0) (0,1) (0,2), first column (1,0), then the
  // six coordinates of poles (1,1) and (1,2).
  //   (0,0) = (1, 1, 0.5)   (0,1) = (3, 2, 4)   (0,2) = (5, 2, 0.25)
  //   (1,0) = (2, 1, 0.75)
  // (1,1): x predicted 2 - 1 + 3 = 4, class 0 -> 4;
  //        y predicted 1 - 1 + 2 = 2, class 3, s 0, m 01 -> bits(2) + 5;
  //        z predicted 0.75 - 0.5 + 4 = 4.25, class 63 -> raw bits of -7.5.
  // (1,2): x predicted 4 - 3 + 5 = 6, class 1, s 1 -> bits(6) - 1;
  //        y predicted bits(2)+5 - 2 + 2: 2 + 5 ulp(2), raw... see below;
  //        z predicted -7.5 - 4 + 0.25 = -11.25, class 62 (s 0, 61 bits m = 0) -> bits(-11.25) + 2^61.
  const double y11 = FromBits(Bits(2.0) + 5);
  // y of (1,2): a = y11, b = 2, c = 2 -> exactly y11 (2 + 5 ulp); class 2, s 1, m 1 -> bits(y11) - 3.
  Out head;
  for (double d : {1.0, 1.0, 0.5, 3.0, 2.0, 4.0, 5.0, 2.0, 0.25, 2.0, 1.0, 0.75}) head.F64(d);
  BitWriter bits;
  bits.Put(0, 6);                                // x11: class 0
  bits.Put(3, 6), bits.Put(0, 1), bits.Put(1, 2);  // y11
  bits.Put(63, 6), bits.Put(Bits(-7.5), 64);    // z11
  bits.Put(1, 6), bits.Put(1, 1);                // x12: class 1, s 1, no m bits
  bits.Put(2, 6), bits.Put(1, 1), bits.Put(1, 1);  // y12
  bits.Put(62, 6), bits.Put(0, 1), bits.Put(0, 61);  // z12
  for (std::uint64_t w : bits.words) head.F64(FromBits(w));
  const std::uint64_t expected[6] = {Bits(4.0),          Bits(2.0) + 5, Bits(-7.5), Bits(6.0) - 1, Bits(y11) - 3,
                                     Bits(-11.25) + (std::uint64_t{1} << 61)};
  for (bool big : {false, true}) {
    Out block;
    block.big = big;
    for (double d : {1.0, 1.0, 0.5, 3.0, 2.0, 4.0, 5.0, 2.0, 0.25, 2.0, 1.0, 0.75}) block.F64(d);
    for (std::uint64_t w : bits.words) block.F64(FromBits(w));
    V5FileContext c;
    V5FileInitContext(&c, 0);
    // Big-endian stored data: the swap flag of the context.
    c.SwapBytes = big ? 1 : 0;
    double poles[18];
    ASSERT_TRUE(CgmDecodeCompressedPoles(block.b.data(), block.b.size(), 2, 3, poles, &c));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Bits(poles[9 + 3 + k]), expected[k]) << k;
    EXPECT_EQ(poles[9], 2.0);
    // The stream ending before the last coordinate fails, whatever is cut.
    for (std::size_t cut = 96; cut < block.b.size(); ++cut) {
      EXPECT_FALSE(CgmDecodeCompressedPoles(block.b.data(), cut, 2, 3, poles, &c)) << cut;
    }
  }
  // A prediction inside (-1, 1) always takes 64 raw bits.
  Out small;
  for (double d : {0.5, 10.0, 10.0, 0.25, 10.0, 10.0, 0.5, 10.0, 10.0}) small.F64(d);  // nU = 2, nV = 2
  BitWriter raw;
  for (double d : {0.125, 7.0, -9.0}) {
    if (d != 0.125) raw.Put(63, 6);
    raw.Put(Bits(d), 64);
  }
  for (std::uint64_t w : raw.words) small.F64(FromBits(w));
  V5FileContext c;
  V5FileInitContext(&c, 0);
  double poles[12];
  ASSERT_TRUE(CgmDecodeCompressedPoles(small.b.data(), small.b.size(), 2, 2, poles, &c));
  EXPECT_EQ(poles[9], 0.125);
  EXPECT_EQ(poles[10], 7.0);
  EXPECT_EQ(poles[11], -9.0);
}

TEST(GeomBSplineSurfaceTest, CodedWeightRows) {
  // nU = 4 rows of nV = 7 weights (linear in u, degree 6 in v), level 28.
  Surf s;
  s.degree[0] = 1;
  s.knots[0] = {0, 1, 2, 3};
  s.mults[0] = {2, 1, 1, 2};
  s.degree[1] = 6;
  s.knots[1] = {0, 1};
  s.mults[1] = {7, 7};
  for (int k = 0; k < 28; ++k) s.poles.insert(s.poles.end(), {double(k), 2.0 * k, 3.0});
  s.weights.assign(28, 1.0);
  const int level = 28;
  Bytes all = Encode(s, level, 0);
  Surf plain = s;
  plain.weights.clear();
  Bytes before = Encode(plain, level, 0);
  Out rows;
  // Row 0, code 5, r = 2, mask 1: w0 then w5, w4 and the middle w3.
  rows.U8(5).U16(1).U16(2).F64(0.5).F64(0.6).F64(0.7).F64(0.8);
  // Row 1, code 1, mask 0b101, nV = 7: w0 (w6 mirrors it); d 1 reads w1 and w5;
  // d 2 reads w2 (w4 mirrors it); last the middle w3.
  rows.U8(1).U16(5).F64(1.5).F64(1.25).F64(1.75).F64(2.25).F64(2.5);
  // Row 2, code 2: a copy of row 1; row 3, code 0: seven doubles.
  rows.U8(2);
  rows.U8(0);
  for (int k = 0; k < 7; ++k) rows.F64(3.0 + k);
  const std::size_t weightBytes = 4 * (1 + 7 * 8);
  // The plain record and the rational one share every byte but the kind and
  // the rows: the rows sit right before the trailer of the plain record.
  std::size_t polesEnd = 0;
  for (std::size_t k = 0; k + weightBytes <= all.size(); ++k) {
    if (std::equal(all.begin() + static_cast<std::ptrdiff_t>(k + weightBytes), all.end(),
                   before.begin() + static_cast<std::ptrdiff_t>(k))) {
      polesEnd = k;
      break;
    }
  }
  ASSERT_GT(polesEnd, 0u);
  Bytes record(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd));
  record.insert(record.end(), rows.b.begin(), rows.b.end());
  record.insert(record.end(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd + weightBytes), all.end());
  Table t(level);
  const int i = t.Add(231, record);
  ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
  std::vector<double> w;
  ASSERT_EQ(CgmCopyBSplineSurfaceWeights(i, &w, &t.c), 28);
  const std::vector<double> expected = {0.5,  0.5, 0.5,  0.8, 0.7,  0.6, 0.5,   // code 5
                                        1.5,  1.25, 2.25, 2.5, 2.25, 1.75, 1.5,  // code 1
                                        1.5,  1.25, 2.25, 2.5, 2.25, 1.75, 1.5,  // code 2
                                        3,    4,    5,    6,   7,    8,   9};
  for (int k = 0; k < 28; ++k) EXPECT_EQ(w[k], expected[k]) << k;
  EXPECT_EQ(CgmGetBSplineSurfaceRationalKind(i, &t.c), 1);

  // r >= nV fails; codes without data leave zero rows (and a surface of zero
  // weights does not evaluate).
  Out bad;
  bad.U8(5).U16(0).U16(7).F64(1.0);
  Bytes refused(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd));
  refused.insert(refused.end(), bad.b.begin(), bad.b.end());
  refused.insert(refused.end(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd + weightBytes), all.end());
  const int j = t.Add(231, refused);
  EXPECT_EQ(CgmDecodeBSplineSurface(j, &t.c), -1);
  EXPECT_EQ(t.At(j).Data, nullptr);
  Bytes empty(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd));
  for (int code : {3, 4, 6, 200}) empty.push_back(static_cast<unsigned char>(code));
  empty.insert(empty.end(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd + weightBytes), all.end());
  const int z = t.Add(231, empty);
  ASSERT_EQ(CgmDecodeBSplineSurface(z, &t.c), 0);
  ASSERT_EQ(CgmCopyBSplineSurfaceWeights(z, &w, &t.c), 28);
  for (double x : w) EXPECT_EQ(x, 0.0);
  double P[3];
  EXPECT_EQ(CgmEvalBSplineSurface(z, 0.5, 0.5, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), kCgmInvalid);
}

TEST(GeomBSplineSurfaceTest, CodedWeightRowsOfOneByteEach) {
  // nU = 40 rows of nV = 6: row 0 mirrored (code 1), rows 1 to 39 of one byte each,
  // so fewer than 9 bytes a row are left after the poles.
  Surf s;
  s.degree[0] = 1;
  for (int k = 0; k < 40; ++k) s.knots[0].push_back(k);
  s.mults[0].assign(40, 1);
  s.mults[0].front() = 2;
  s.mults[0].back() = 2;
  s.degree[1] = 5;
  s.knots[1] = {0, 1};
  s.mults[1] = {6, 6};
  const int n = 40 * 6;
  for (int k = 0; k < n; ++k) s.poles.insert(s.poles.end(), {double(k % 6), double(k / 6), 0.0});
  s.weights.assign(n, 1.0);
  const int level = 28;
  for (unsigned word : {0u, 0xB508u}) {
    Bytes all = Encode(s, level, static_cast<std::uint16_t>(word));
    Surf plain = s;
    plain.weights.clear();
    Bytes before = Encode(plain, level, static_cast<std::uint16_t>(word));
    // The encoder writes the weights as coded rows of code 0.
    const std::size_t weightBytes = 40 * (1 + 6 * 8);
    std::size_t polesEnd = 0;
    ASSERT_EQ(all.size(), before.size() + weightBytes);
    for (std::size_t k = 0; k + weightBytes <= all.size(); ++k) {
      if (std::equal(all.begin() + static_cast<std::ptrdiff_t>(k + weightBytes), all.end(),
                     before.begin() + static_cast<std::ptrdiff_t>(k))) {
        polesEnd = k;
        break;
      }
    }
    ASSERT_GT(polesEnd, 0u);
    struct Case {
      int code;
      std::vector<double> row;
    };
    const Case cases[] = {{2, {1, 0.25, 0.5, 0.5, 0.25, 1}}, {3, {0, 0, 0, 0, 0, 0}}};
    Table t(level);
    for (const Case& c : cases) {
      Out rows;
      rows.U8(1).U16(7).F64(1.0).F64(0.25).F64(0.5);
      for (int i = 1; i < 40; ++i) rows.U8(static_cast<std::uint8_t>(c.code));
      Bytes record(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd));
      record.insert(record.end(), rows.b.begin(), rows.b.end());
      record.insert(record.end(), all.begin() + static_cast<std::ptrdiff_t>(polesEnd + weightBytes), all.end());
      ASSERT_LT(record.size() - polesEnd, 40u * 9u);
      const int i = t.Add(231, record);
      ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0) << "word " << word << " code " << c.code;
      std::vector<double> w;
      ASSERT_EQ(CgmCopyBSplineSurfaceWeights(i, &w, &t.c), n);
      const std::vector<double> first = {1, 0.25, 0.5, 0.5, 0.25, 1};
      for (int k = 0; k < 6; ++k) EXPECT_EQ(w[k], first[k]) << k;
      for (int r = 1; r < 40; ++r) {
        for (int k = 0; k < 6; ++k) EXPECT_EQ(w[r * 6 + k], c.row[k]) << "row " << r << " at " << k;
      }
      EXPECT_EQ(CgmGetBSplineSurfaceRationalKind(i, &t.c), 1);
    }
  }
}

TEST(GeomBSplineSurfaceTest, SegmentsLocateLimitsAndTrims) {
  // Level 25, header byte 12: no index offset, uniform multiplicities; a cubic
  // over 4 distinct knots gets 4, 1, 1, 4 (nU = 6).
  Surf s;
  s.degree[0] = 3;
  s.knots[0] = {0, 1, 2, 4};
  s.mults[0] = {4, 1, 1, 4};
  s.degree[1] = 1;
  s.knots[1] = {-1, 1};
  s.mults[1] = {2, 2};
  s.uniform = true;
  for (int k = 0; k < 12; ++k) s.poles.insert(s.poles.end(), {double(k / 2), double(k % 2), 0.0});
  Table t(25);
  const int i = t.Add(231, Encode(s, 25, 0));
  ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
  EXPECT_EQ(CgmGetBSplineSurfaceUKnotVectorLength(i, &t.c), 10);
  EXPECT_EQ(CgmGetBSplineSurfaceUDegree(i, &t.c), 3);
  EXPECT_EQ(CgmGetBSplineSurfaceVDegree(i, &t.c), 1);
  EXPECT_EQ(CgmGetBSplineSurfaceUSegmentCount(i, &t.c), 3);
  EXPECT_EQ(CgmGetBSplineSurfaceVSegmentCount(i, &t.c), 1);
  std::vector<double> knots;
  ASSERT_EQ(CgmCopyBSplineSurfaceUKnotVector(i, &knots, &t.c), 10);
  EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 2, 4, 4, 4, 4}));
  const double* own = nullptr;
  EXPECT_EQ(CgmGetBSplineSurfaceVKnotVector(i, &own, &t.c), 4);
  EXPECT_EQ(own[0], -1.0);
  struct Locate {
    double u;
    int segment;
    double local;
  };
  for (const Locate& k : {Locate{-3, 1, 0}, Locate{0.5, 1, 0.5}, Locate{1, 2, 0}, Locate{3, 3, 1}, Locate{4, 3, 2},
                          Locate{9, 3, 2}}) {
    double local = -1;
    EXPECT_EQ(CgmLocateBSplineSurfaceUSegment(i, k.u, &local, &t.c), k.segment) << k.u;
    EXPECT_EQ(local, k.local) << k.u;
  }
  EXPECT_EQ(CgmGetBSplineSurfaceUParamFromSegment(i, 0.5, 3, &t.c), 2.5);
  EXPECT_EQ(CgmApplyBSplineSurfaceUIndexOffset(i, 4, &t.c), 4);
  double a = 0, b = 0;
  ASSERT_EQ(CgmGetBSplineSurfaceUMin(i, &a, &t.c), 0);
  ASSERT_EQ(CgmGetBSplineSurfaceUMax(i, &b, &t.c), 0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 4.0);
  ASSERT_EQ(CgmGetBSplineSurfaceUTrimmedRange(i, &a, &b, &t.c), 0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 4.0);
  EXPECT_EQ(CgmGetBSplineSurfaceURangeCode(i, &t.c), 7);
  EXPECT_EQ(CgmGetBSplineSurfaceVRangeCode(i, &t.c), -1);
  // A degree-1 direction is not clamped: v = 3 extrapolates.
  double P[3];
  ASSERT_EQ(CgmEvalBSplineSurface(i, 0.0, 3.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
  EXPECT_NEAR(P[1], 2.0, 1e-12);
  // The cubic direction is clamped.
  double Q[3];
  ASSERT_EQ(CgmEvalBSplineSurface(i, 7.0, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
  ASSERT_EQ(CgmEvalBSplineSurface(i, 4.0, 0.0, Q, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), 0);
  EXPECT_EQ(P[0], Q[0]);

  // Wrong types.
  const int other = t.Add(200, Bytes{});
  EXPECT_EQ(CgmGetBSplineSurfaceUDegree(other, &t.c), 0);
  EXPECT_EQ(CgmGetBSplineSurfaceLimits(other, &a, &b, &a, &b, &t.c), -1);
  EXPECT_EQ(CgmGetBSplineSurfaceURangeCode(other, &t.c), -2);
  EXPECT_EQ(CgmEvalBSplineSurface(other, 0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, &t.c), kCgmInvalid);
  EXPECT_EQ(CgmGetBSplineSurfaceUParamFromSegment(other, 1, 1, &t.c), 0.0);
}

TEST(GeomBSplineSurfaceTest, FlagWordGroups) {
  // Level 24 with 0xF506: the flag word's clear bits announce their groups; bit 0x20 keeps u end segment 1.
  const Surf s = Cylinder();
  Table t(24);
  t.c.ModellerVersion = 0xF506;
  const int i = t.Add(231, Encode(s, 24, 0xF506));
  ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
  const CgmBSplineSurfaceData* d = CgmGetBSplineSurfaceData(i, &t.c);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->U.EndSegment, 1);
  EXPECT_EQ(d->U.RangeCode, 7);
  EXPECT_EQ(d->V.RangeCode, 9);
  EXPECT_EQ(d->U.EndLocal, 1.0);
  EXPECT_EQ(d->Owned.Arrays[8], nullptr);
  EXPECT_EQ(d->RationalKind, 1);
}

TEST(GeomBSplineSurfaceTest, HostileRecordsFail) {
  for (int level : {21, 22, 23, 24, 25, 28}) {
    for (unsigned w : {0u, 0x75F5u, 0xF508u}) {
      const Bytes good = Encode(Cylinder(), level, w);
      Table t(level);
      t.c.ModellerVersion = w;
      const int i = t.Add(231, good);
      ASSERT_EQ(CgmDecodeBSplineSurface(i, &t.c), 0);
      // Every truncation of the mandatory part fails and leaves no structure.
      for (std::size_t cut = 0; cut < good.size(); ++cut) {
        t.Cut(i, cut);
        const int r = CgmDecodeBSplineSurface(i, &t.c);
        if (r != 0) {
          EXPECT_EQ(t.At(i).Data, nullptr);
        }
        // Only the optional end-trim groups may be missing.
        if (cut + 16 < good.size()) {
          EXPECT_EQ(r, -1) << level << " " << cut;
        }
      }
    }
  }
  // Fewer than two knots in a direction; huge counts; nU nV overflow; a degree past the evaluators.
  struct Bad {
    int degree;
    std::int32_t knotCount;
    std::int32_t mult;
  };
  for (const Bad& b : {Bad{2, 1, 3}, Bad{2, 0x7FFFFFFF, 3}, Bad{2, -5, 3}, Bad{40, 2, 41}, Bad{1, 2, 0x40000000},
                       Bad{-1, 2, 1}}) {
    Out o;
    for (int d = 0; d < 2; ++d) {
      o.Compact(b.degree).Compact(0).Compact(0).Compact(static_cast<std::uint32_t>(b.knotCount)).Compact(0);
      for (int k = 0; k < 2; ++k) o.F64(k);
      for (int k = 0; k < 2; ++k) o.Compact(static_cast<std::uint32_t>(b.mult));
    }
    o.U8(0x08).U16(0);
    for (int k = 0; k < 64; ++k) o.F64(0);
    Table t(22);
    const int i = t.Add(231, o.b);
    EXPECT_EQ(CgmDecodeBSplineSurface(i, &t.c), -1) << b.knotCount << " " << b.mult;
    EXPECT_EQ(t.At(i).Data, nullptr);
  }
  // A compressed block longer than the payload.
  Out o;
  for (int d = 0; d < 2; ++d) o.Compact(1).Compact(0).Compact(0).Compact(2).Compact(0).F64(0).F64(1).Compact(2).Compact(2);
  o.U8(0x08).U16(0).U32(0x7FFFFFF0);
  Table t(22);
  t.c.ModellerVersion = 0x75F5;
  const int i = t.Add(231, o.b);
  EXPECT_EQ(CgmDecodeBSplineSurface(i, &t.c), -1);
}
