// Procedural curves on fixture records: the kind data read by the bytes left
// (4 or 6 doubles for kind 1, 16 or 18 for kind 2), the kind's width by level,
// the getters, the affine map of kind 3, the offset direction's three results,
// other types, records without a structure and short payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/geomlib/GeomProcedural.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::geom::Doubles;
using test::geom::Out;
using test::geom::Table;

namespace {

// Start 0.5, end 2.5, the kind by the level's width, then the kind data.
Bytes Payload(int level, int kind, const std::vector<double>& data) {
  // The payload has no padding: at level 21, kind 1 with four values takes 16 bytes for the two
  // limits, 4 for the kind and 32 for the data, 52 in all.
  Out o;
  o.F64(0.5).F64(2.5);
  // This choice has to match the decoder's width rule, or every value after the kind would be read
  // from the wrong offset. Kind -1 passes through the cast as 0xFFFFFFFF and must come back as -1.
  if (level == 22 || level >= 24) o.Compact(static_cast<std::uint32_t>(kind));
  else o.U32(static_cast<std::uint32_t>(kind));
  for (double d : data) o.F64(d);
  return o.b;
}

// Gives 1, 2, ... n, so entry i must read back as i + 1 and no stored value can be mistaken for a
// zero-filled one.
std::vector<double> Count(int n) {
  std::vector<double> v;
  for (int k = 0; k < n; ++k) v.push_back(k + 1.0);
  return v;
}

void ExpectVec(const double* got, std::initializer_list<double> want) {
  int k = 0;
  for (double w : want) EXPECT_EQ(got[k++], w) << "component " << k - 1;
}

}  // namespace

TEST(GeomProceduralTest, KindDataByTheBytesLeft) {
  struct Case {
    int kind, stored, block, read;
  };
  // Kind 1 with 5 doubles stored has 40 bytes left, short of the 48 that six need, so four are
  // read, the fifth is ignored and the block still has six entries.
  const Case cases[] = {
      {1, 4, 6, 4},   {1, 5, 6, 4},   {1, 6, 6, 6},  {2, 16, 18, 16}, {2, 17, 18, 16},
      {2, 18, 18, 18}, {3, 12, 12, 12}, {0, 4, 4, 4}, {7, 4, 4, 4},    {-1, 4, 4, 4},
  };
  for (int level : {21, 22, 23, 24, 30}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "level " << level << " kind " << k.kind << " stored " << k.stored);
      Table t(level);
      const int r = t.Add(110, Payload(level, k.kind, Count(k.stored)), {});
      ASSERT_EQ(CgmDecodeProcCurve(r, &t.c), 0);
      const auto* d = static_cast<const CgmProcCurveData*>(t.At(r).Data);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Kind, k.kind);
      // Fatal on a mismatch, because the loop below indexes KindData up to k.block.
      ASSERT_EQ(d->KindDataSize, k.block);
      for (int i = 0; i < k.block; ++i) EXPECT_EQ(d->KindData[i], i < k.read ? i + 1.0 : 0.0) << i;
      double s = 0, e = 0;
      EXPECT_EQ(CgmGetProcCurveStartParam(r, &s, &t.c), 0);
      EXPECT_EQ(CgmGetProcCurveEndParam(r, &e, &t.c), 0);
      EXPECT_EQ(s, 0.5);
      EXPECT_EQ(e, 2.5);
      // For kind -1 this equals the result for a record of another type, so the check of d->Kind
      // above is what shows that the record was decoded.
      EXPECT_EQ(CgmGetProcCurveKind(r, &t.c), k.kind);
    }
  }
}

TEST(GeomProceduralTest, ShortPayloadsLeaveNoStructure) {
  for (int level : {21, 22, 25}) {
    for (int kind : {1, 2, 3, 9}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " kind " << kind);
      // The smallest data each kind accepts, so that every shorter payload must fail.
      const int stored = kind == 1 ? 4 : kind == 2 ? 16 : kind == 3 ? 12 : 4;
      Table t(level);
      const Bytes full = Payload(level, kind, Count(stored));
      const int r = t.Add(110, full);
      for (std::size_t len = 0; len < full.size(); ++len) {
        // Cut copies from the payload as first added, not from the previous cut, so the length can
        // grow again from 0. It also drops the structure of an earlier decoding.
        t.Cut(r, len);
        EXPECT_EQ(CgmDecodeProcCurve(r, &t.c), -1) << len;
        // A failed decoding must not leave a partly filled structure on the record.
        EXPECT_EQ(t.At(r).Data, nullptr) << len;
      }
      t.Cut(r, full.size());
      EXPECT_EQ(CgmDecodeProcCurve(r, &t.c), 0);
      // A second decoding replaces the first structure.
      EXPECT_EQ(CgmDecodeProcCurve(r, &t.c), 0);
    }
  }
}

TEST(GeomProceduralTest, DistanceAxisAndAffineMap) {
  Table t(25);
  // The data is the distance 0.75 and then the axis (0, 0, 2), which the getter returns at its
  // stored length, not as a unit vector.
  const int offset = t.Add(110, Payload(25, 1, {0.75, 0, 0, 2}));
  // Columns (0, 1, 0), (-1, 0, 0), (0, 0, 2) and the translation (10, 20, 30).
  const int mapped = t.Add(110, Payload(25, 3, {0, 1, 0, -1, 0, 0, 0, 0, 2, 10, 20, 30}));
  const int identity = t.Add(110, Payload(25, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  for (int r : {offset, mapped, identity}) ASSERT_EQ(CgmDecodeProcCurve(r, &t.c), 0);

  double d = 9, a[3] = {9, 9, 9};
  EXPECT_EQ(CgmGetProcCurveDistance(offset, &d, &t.c), 0);
  EXPECT_EQ(d, 0.75);
  EXPECT_EQ(CgmGetProcCurveAxis(offset, a, &t.c), 0);
  ExpectVec(a, {0, 0, 2});
  // Kind 3 has neither: -1 with the outputs zeroed.
  d = 9, a[0] = a[1] = a[2] = 9;
  // A wrong kind zeroes these outputs, whereas a record of another type leaves them as they were;
  // OtherTypesAndMissingStructures checks that side.
  EXPECT_EQ(CgmGetProcCurveDistance(mapped, &d, &t.c), -1);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(CgmGetProcCurveAxis(mapped, a, &t.c), -1);
  ExpectVec(a, {0, 0, 0});

  const double p[3] = {1, 2, 3};
  double q[3];
  EXPECT_EQ(CgmTransformProcCurvePoint(mapped, p, q, &t.c), 0);
  // The point is x times the first column plus y times the second plus z times the third plus the
  // translation, which gives (8, 21, 36).
  ExpectVec(q, {0 * 1 - 1 * 2 + 0 * 3 + 10, 1 * 1 + 0 * 2 + 0 * 3 + 20, 2 * 3 + 30.0});
  EXPECT_EQ(CgmTransformProcCurvePoint(identity, p, q, &t.c), 0);
  ExpectVec(q, {1, 2, 3});
  // The map in place: the output may be the input.
  double same[3] = {1, 2, 3};
  // All three inputs must be read before the first output is written: with x already replaced by
  // 8, the second component would be 8 + 20 = 28 instead of 21.
  EXPECT_EQ(CgmTransformProcCurvePoint(mapped, same, same, &t.c), 0);
  ExpectVec(same, {8, 21, 36});
  q[0] = 7;
  // Here the output stays untouched on failure, unlike the distance and axis getters.
  EXPECT_EQ(CgmTransformProcCurvePoint(offset, p, q, &t.c), -1);
  EXPECT_EQ(q[0], 7);
  double n[3];
  EXPECT_EQ(CgmGetProcCurveOffsetDirection(mapped, p, p, n, &t.c), -1);
}

TEST(GeomProceduralTest, OffsetDirection) {
  struct Case {
    const char* name;
    int kind;
    std::vector<double> data;
    double P[3], T[3];
    int result;
    double N[3];
  };
  // Kind 2 data: d, A, C, X, Y, W. At P = (2, 0, 0) about W = z through the
  // origin with T = z, T x (W x (P - C)) is along -x.
  auto revolution = [](std::vector<double> axis, std::vector<double> y) {
    // One distance and five vectors make 16 doubles, the shorter of the two lengths of kind 2.
    std::vector<double> v = {0.5};
    v.insert(v.end(), axis.begin(), axis.end());
    for (double x : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0}) v.push_back(x);
    v.insert(v.end(), y.begin(), y.end());
    for (double x : {0.0, 0.0, 1.0}) v.push_back(x);
    return v;
  };
  // In the first row T x A = (1, 0, 0) x (0, 0, 3) = (0, -3, 0), scaled to (0, -1, 0). In the last
  // two, A points against W x (P - C) = (0, 2, 0): the result is 1 when X x Y = W and 2 when X x Y
  // = -W, and the direction changes sign between them.
  const Case cases[] = {
      {"fixed axis: T x A", 1, {0.5, 0, 0, 3}, {0, 0, 0}, {1, 0, 0}, 0, {0, -1, 0}},
      {"fixed axis, null: zero", 1, {0.5, 0, 0, 1e-7}, {0, 0, 0}, {1, 0, 0}, 0, {0, 0, 0}},
      {"other kind: T x A", 5, {0.5, 0, 2, 0}, {0, 0, 0}, {1, 0, 0}, 0, {0, 0, 1}},
      {"revolution, null axis: about W", 2, revolution({0, 0, 0}, {0, 1, 0}), {2, 0, 0}, {0, 0, 1}, 0, {-1, 0, 0}},
      {"revolution, along its direction", 2, revolution({0, 1, 0}, {0, 1, 0}), {2, 0, 0}, {0, 0, 1}, 0, {-1, 0, 0}},
      {"revolution, opposite, right-handed", 2, revolution({0, -1, 0}, {0, 1, 0}), {2, 0, 0}, {0, 0, 1}, 1,
       {1, 0, 0}},
      {"revolution, opposite, left-handed", 2, revolution({0, -1, 0}, {0, -1, 0}), {2, 0, 0}, {0, 0, 1}, 2,
       {-1, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Table t(30);
    const int r = t.Add(110, Payload(30, k.kind, k.data));
    ASSERT_EQ(CgmDecodeProcCurve(r, &t.c), 0);
    // Preset to 9 so that the null axis row passes only if zeros are really written.
    double n[3] = {9, 9, 9};
    EXPECT_EQ(CgmGetProcCurveOffsetDirection(r, k.P, k.T, n, &t.c), k.result);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], k.N[i], 1e-15) << i;
    if (k.kind == 2 && k.data[1] == 0) {
      // Perpendicular to the tangent and to W x (P - C) = (0, 2, 0).
      EXPECT_EQ(n[0] * k.T[0] + n[1] * k.T[1] + n[2] * k.T[2], 0.0);
      EXPECT_EQ(n[1], 0.0);
    }
  }
}

TEST(GeomProceduralTest, OtherTypesAndMissingStructures) {
  Table t(22);
  const int point = t.Add(100, Doubles({0, 0, 0, 1, 0, 0, 1, 0, 2}));
  const int undecoded = t.Add(110, Payload(22, 1, Count(4)));
  double x = 7, v[3] = {7, 7, 7};
  const double p[3] = {1, 0, 0};
  // A record of another type, an index past the two records and a negative index must all give -1
  // and leave the outputs alone.
  for (int r : {point, 99, -1}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(CgmGetProcCurveStartParam(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetProcCurveEndParam(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetProcCurveKind(r, &t.c), -1);
    EXPECT_EQ(CgmGetProcCurveDistance(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetProcCurveAxis(r, v, &t.c), -1);
    EXPECT_EQ(CgmTransformProcCurvePoint(r, p, v, &t.c), -1);
    EXPECT_EQ(CgmGetProcCurveOffsetDirection(r, p, p, v, &t.c), -1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(v[0], 7);
  }
  // The type is right but nothing has been decoded yet, which gives kCgmInvalid and not the -1 of
  // a wrong type; the output is still not written.
  EXPECT_EQ(CgmGetProcCurveStartParam(undecoded, &x, &t.c), kCgmInvalid);
  EXPECT_EQ(CgmGetProcCurveKind(undecoded, &t.c), kCgmInvalid);
  EXPECT_EQ(CgmGetProcCurveOffsetDirection(undecoded, p, p, v, &t.c), kCgmInvalid);
  EXPECT_EQ(x, 7);
  // The dispatch table decodes the record.
  ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
  EXPECT_EQ(CgmGetProcCurveKind(undecoded, &t.c), 1);
}
