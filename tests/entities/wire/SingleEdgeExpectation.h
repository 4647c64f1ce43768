// Expected "cgm" bytes of the curves written as one curve object and one
// edge (lines, axis lines, axis directions), hand-built from the object tables.
#pragma once

#include <vector>

#include "tests/entities/brep/BRepFixture.h"

namespace wire_test {

using test::RecordBytes;

// Expected objects of a line whose next geometry number was n on entry: O1 n+12,
// O2 n+13, O3..O11 n+15..n+23; `last` is the stream's last written number.
struct LineExpectation {
  std::vector<double> curve;  // nine doubles
  double t0;
  double t1;
  int edgeFormat;
  // From release index 13 the curve domain carries both ends after 0x0F 0x84.
  bool bothEnds = false;
};
inline test::Bytes ExpectedLine(int r, int n, int last, const LineExpectation& e) {
  const int o[12] = {0, n + 12, n + 13, n + 15, n + 16, n + 17, n + 18, n + 19, n + 20, n + 21, n + 22, n + 23};
  const bool counts = r <= 10;
  auto link = [r](int own, int target) {
    RecordBytes b;
    if (r <= 10) {
      // Compact: 0..127 in one byte, else the tag 0x08 (one non-zero byte) and the byte.
      if (target < 128) b.U8(0x80 | target);
      else b.U8(0x08).U8(target);
    } else {
      b.Fixed(own - target);
    }
    return b;
  };
  const bool shortForms = r == 10 || r >= 12;
  auto domain = [&](RecordBytes& b) {
    if (r == 0) b.U32(1).U16(0).F64(e.t0).F64(e.t1).F64(0.0).U32(0);
    else if (r <= 9) b.U8(0x81).U16(0).F64(e.t0).F64(e.t1).F64(0.0).U32(0);
    else if (r == 10) b.U8(0x81).U8(1).F64(e.t0).F64(e.t1).F64(0.0).U8(1);
    else if (r <= 12) b.U8(0x0F).F64(e.t0).F64(e.t1);
    else if (e.bothEnds) b.U8(0x0F).U8(0x84).F64(e.t0).F64(e.t1);
    else b.U8(0x0F).U8(0x85).F64(e.t1);
  };
  auto onCurve = [&](RecordBytes& b, double t) {
    if (r == 0) b.U32(2).F64(t).U32(1).F64(t).U32(1);
    else if (r <= 9) b.U8(0x82).F64(t).U32(1).F64(t).U32(1);
    else if (r == 10) b.U8(0x82).F64(t).U8(5).F64(t).U8(5);
    else if (r == 11) b.F64(t).U32(1).F64(t).U32(1);
    else if (r == 12) b.F64(t).U8(5).F64(t).U8(5);
    else b.U8(0x80).F64(t).U8(5);
  };
  RecordBytes b[12];
  if (counts) b[1].U8(0x80);
  for (double v : e.curve) b[1].F64(v);
  b[2].U8(0x81).Append(link(o[2], o[3]));
  if (shortForms) b[2].U8(5).U8(0).U16(20);
  else b[2].U32(1).U16(0).U8(1);
  b[3].U8(0x81).Append(link(o[3], o[11])).U8(0x81).U16(1).U16(1);
  if (shortForms) b[3].U8(5).U8(13);
  else b[3].U16(1).U16(3);
  b[4].U8(0x81).Append(link(o[4], o[1]));
  domain(b[4]);
  b[5].U8(0x82).Append(link(o[5], o[4])).Append(link(o[5], o[1]));
  onCurve(b[5], e.t0);
  b[6].U8(0x82).Append(link(o[6], o[4])).Append(link(o[6], o[1]));
  onCurve(b[6], e.t1);
  b[7].U8(0x81).Append(link(o[7], o[5]));
  b[8].U8(0x81).Append(link(o[8], o[6]));
  if (counts) b[9].U8(0x81);
  b[9].Append(link(o[9], o[7])).U8(0);
  if (counts) b[10].U8(0x81);
  b[10].Append(link(o[10], o[8])).U8(0);
  if (counts) b[11].U8(0x85);
  if (r != 11) b[11].Append(link(o[11], o[4]));
  b[11].Append(link(o[11], o[9])).Append(link(o[11], o[10])).Append(link(o[11], o[5])).Append(link(o[11], o[6]));
  b[11].U8(0x21);

  const int types[12][2] = {{0, 0},    {100, 14}, {500, 91}, {502, 92}, {192, 36}, {14, 6},
                            {14, 6},   {13, 5},   {13, 5},   {510, 93}, {510, 93}, {511, 94}};
  RecordBytes all;
  int previous = last;
  for (int i = 1; i <= 11; ++i) {
    const int format = i <= 2 ? 0x13 : (i == 11 ? e.edgeFormat : 0x03);
    all.Append(test::RecordHeader(r, types[i][0], types[i][1], static_cast<std::uint32_t>(b[i].bytes().size()), o[i],
                                  previous, format));
    all.Append(b[i]);
    previous = o[i];
  }
  return all.bytes();
}

}  // namespace wire_test
