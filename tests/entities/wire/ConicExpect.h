/*
 * Builds the byte strings that conic tests compare with what the library writes. ConicObjects
 * lists the objects of an arc or a whole curve as a small graph of indexes, then writes each one
 * as a header and a body, with Link, PointOnCurve and Domain supplying the parts that vary by
 * release. ConicObjectRecord builds the matching record and sub-records, which point back at the
 * same objects through kFirst. Object numbers follow the position in the list, and each header is
 * given the number before its own, so reordering the list changes the links as well as the
 * sequence.
 */
#pragma once
// Expected geometry objects and object records of circles and ellipses (arcs of
// eleven objects, whole curves of thirteen), built field by field from the
// layout tables, for a curve made on a new part right after set-up.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/entities/brep/BRepFixture.h"

namespace conic_test {

using test::RecordBytes;

// After set-up the next number is 115 and the last written the template's last
// tag; twelve numbers are passed over, so the top object is 127.
constexpr int kFirst = 127;

struct ConicCase {
  int release;
  bool whole;
  int curveTypeUpToR9;
  int curveTypeFromR10;
  std::vector<double> curveValues;  // all of them, the last one only from release index 1
  // Bounds in the curve's own parameter, not in degrees: 0 to 90 degrees on an ellipse with radii
  // 4 and 3 runs from 0 to 7.854.
  double s;
  double e;
  bool compactCurveHeaderFromR13;  // the circle's five-byte header
};

// Up to release 10 a link holds the target's number itself, later the distance back to it, which
// is negative for a target further on. From 127 to 128 it is 08 80 at release 10 and Fixed(-1) at
// release 11.
inline RecordBytes Link(int r, int own, int target) {
  RecordBytes b;
  if (r <= 10) {
    if (target < 128) b.U8(0x80 | target);
    else b.U8(0x08).U8(target);
  } else {
    b.Fixed(own - target);
  }
  return b;
}

// Up to release 12 the parameter and its span are written twice, from 13 once. Release 11 returns
// to the 32-bit span of release 9, so the branches cannot be merged into one threshold.
inline void PointOnCurve(RecordBytes& b, int r, double p) {
  if (r == 0) {
    b.U32(2);
    for (int i = 0; i < 2; ++i) b.F64(p).U32(1);
  } else if (r <= 9) {
    b.U8(0x82);
    for (int i = 0; i < 2; ++i) b.F64(p).U32(1);
  } else if (r == 10) {
    b.U8(0x82);
    for (int i = 0; i < 2; ++i) b.F64(p).U8(5);
  } else if (r == 11) {
    for (int i = 0; i < 2; ++i) b.F64(p).U32(1);
  } else if (r == 12) {
    for (int i = 0; i < 2; ++i) b.F64(p).U8(5);
  } else {
    b.U8(0x80).F64(p).U8(5);
  }
}

// From release 13 the start is left out, so there s shows in the output through the curve values
// and the first point on curve, not through the domain.
inline void Domain(RecordBytes& b, int r, double s, double e) {
  if (r == 0) b.U32(1).U16(0).F64(s).F64(e).F64(0.0).U32(0);
  else if (r <= 9) b.U8(0x81).U16(0).F64(s).F64(e).F64(0.0).U32(0);
  else if (r == 10) b.U8(0x81).U8(1).F64(s).F64(e).F64(0.0).U8(1);
  else if (r <= 12) b.U8(0x0F).F64(s).F64(e);
  else b.U8(0x0F).U8(0x85).F64(e);
}

struct Expected {
  test::Bytes bytes;
  int recordLength = 0;  // headers and bodies
};

inline Expected ConicObjects(const ConicCase& c) {
  const int r = c.release;
  const bool counts = r <= 10;
  enum Kind { Top, Wire, Edge, Dom, Curve, Vertex, Point, Poc };
  struct Obj {
    Kind kind;
    std::vector<int> links;  // object indexes
    double p;                // parameter of a point on curve
  };
  const double m = (c.e - c.s) * 0.5 + c.s;
  std::vector<Obj> objects;
  if (!c.whole) {
    // The edge links the domain, its start and end vertices, then the points on curve at s and e.
    // Each vertex has a point of its own, which refers to one of those points on curve.
    objects = {{Top, {1}, 0},     {Wire, {2}, 0},        {Edge, {3, 5, 8, 7, 10}, 0}, {Dom, {4}, 0},
               {Curve, {}, 0},    {Vertex, {6}, 0},      {Point, {7}, 0},             {Poc, {3, 4}, c.s},
               {Vertex, {9}, 0},  {Point, {10}, 0},      {Poc, {3, 4}, c.e}};
  } else {
    // A whole curve is split at the middle parameter m into two edges that share one domain and
    // one curve. Its start and end coincide, so point 6 carries the points on curve for both e and
    // s. The closing edge 12 runs from vertex 9 back to vertex 5, and the wire names it before
    // edge 2.
    objects = {{Top, {1}, 0},          {Wire, {12, 2}, 0},  {Edge, {3, 5, 9, 7, 11}, 0}, {Dom, {4}, 0},
               {Curve, {}, 0},         {Vertex, {6}, 0},    {Point, {8, 7}, 0},          {Poc, {3, 4}, c.s},
               {Poc, {3, 4}, c.e},     {Vertex, {10}, 0},   {Point, {11}, 0},            {Poc, {3, 4}, m},
               {Edge, {3, 9, 5, 11, 8}, 0}};
  }
  Expected out;
  RecordBytes all;
  std::uint32_t last = test::LastTemplateTag(r);
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const Obj& o = objects[k];
    const int own = kFirst + static_cast<int>(k);
    const int n = static_cast<int>(o.links.size());
    RecordBytes body;
    // These three kinds drop their link count after release 10; the others keep it. An edge with
    // five links starts with 85 at release 10 and directly with its links from 11.
    const bool optional = o.kind == Edge || o.kind == Vertex || o.kind == Curve;
    if (!optional || counts) body.U8(0x80 + n);
    for (int i = 0; i < n; ++i) {
      // Release 11 has no link from edge to domain. No count needs adjusting, because the edge's
      // count is already gone at that release.
      if (o.kind == Edge && i == 0 && r == 11) continue;
      body.Append(Link(r, own, kFirst + o.links[static_cast<std::size_t>(i)]));
    }
    int oldType = 0;
    int newType = 0;
    switch (o.kind) {
      case Top:
        oldType = 500, newType = 91;
        if (r <= 9 || r == 11) body.U32(1).U16(0).U8(1);
        else body.U8(5).U8(0).U16(20);
        break;
      case Wire:
        oldType = 502, newType = 92;
        body.U8(0x80 + n);
        for (int i = 0; i < 2 * n; ++i) body.U16(1);
        if (r == 10 || r >= 12) body.U8(5).U8(13);
        else body.U16(1).U16(3);
        break;
      case Edge: oldType = 511, newType = 94; body.U8(0x21); break;
      case Dom: oldType = 192, newType = 36; Domain(body, r, c.s, c.e); break;
      case Curve:
        oldType = c.curveTypeUpToR9, newType = c.curveTypeFromR10;
        for (std::size_t i = 0; i < c.curveValues.size(); ++i) {
          // Release 0 stops one value short, so an ellipse has 14 doubles there instead of 15; the
          // header length follows because it is taken from the finished body.
          if (i + 1 == c.curveValues.size() && r == 0) break;
          body.F64(c.curveValues[i]);
        }
        break;
      case Vertex: oldType = 510, newType = 93; body.U8(0); break;
      case Point: oldType = 13, newType = 5; break;
      case Poc: oldType = 14, newType = 6; PointOnCurve(body, r, o.p); break;
    }
    const auto length = static_cast<std::uint32_t>(body.bytes().size());
    // This short header takes neither the object's number nor the previous one, and its length
    // field is one byte, so the body must stay below 256 bytes.
    if (o.kind == Curve && c.compactCurveHeaderFromR13 && r >= 13) {
      all.U8(0xB2).U8(0x03).U8(newType).U8(static_cast<int>(length)).U8(5);
      out.recordLength += 5;
    } else {
      all.Append(test::RecordHeader(r, oldType, newType, length, static_cast<std::uint32_t>(own), last, 0x03));
      out.recordLength += r <= 9 ? 13 : (r == 10 ? 11 : 12);
    }
    out.recordLength += static_cast<int>(length);
    last = static_cast<std::uint32_t>(own);
    all.Append(body);
  }
  out.bytes = all.bytes();
  return out;
}

// The object record of "mfb1" and its sub-records of "mfb2" (record number
// `number`, geometry id kFirst).
inline void ConicObjectRecord(int r, bool whole, int number, int specId, RecordBytes& header,
                              RecordBytes& nodes) {
  const int flag = r >= 2 && r < 14 ? 1 : 0;
  const int subs = whole ? 2 : 3;
  // The length counts the bytes after the length field. An arc adds one four-byte sub-record
  // number. Release 10 adds four bytes, two for the wider count and two for the extra word, and
  // release 11 adds four more: 36, 40, 44 for a whole curve.
  const int length = whole ? (r <= 9 ? 36 : (r == 10 ? 40 : 44)) : (r <= 9 ? 40 : (r == 10 ? 44 : 48));
  header.U16(2).U32(number).U32(length).U8(0);
  header.Raw({0x75, 0xCD, 0x9A, 0x41, 0xA0, 0x7A, 0x03, 0x00}).U16(4).U32(specId).U8(flag);
  if (r <= 9) header.U16(subs);
  else header.U32(subs);
  for (int i = 1; i <= subs; ++i) header.U32(number + i);
  header.U16(0).U16(1).U16(4).U32(kFirst);
  if (r >= 10) header.U16(0);
  if (r >= 11) header.U32(0);

  struct Sub {
    std::vector<int> text;  // the counted digit
    int object;
  };
  // A whole curve has one sub-record per edge; an arc has one for its edge, without text, and one
  // for each vertex. The offsets are the list positions in ConicObjects and must move with them.
  const std::vector<Sub> list = whole ? std::vector<Sub>{{{1, 0, 0, 0, '1'}, kFirst + 2}, {{1, 0, 0, 0, '2'}, kFirst + 12}}
                                      : std::vector<Sub>{{{}, kFirst + 2}, {{1, 0, 0, 0, '2'}, kFirst + 5},
                                                         {{1, 0, 0, 0, '3'}, kFirst + 8}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Sub& sub = list[i];
    // Again counted after the length field: 22 bytes without text, and 5 more for a four-byte
    // count and one digit. The trailing byte from release 10 and the wider flag from 14 add one
    // each.
    const int base = sub.text.empty() ? 22 : 27;
    const int len = base + (r >= 10 ? 1 : 0) + (r >= 14 ? 1 : 0);
    nodes.U16(3).U32(number + 1 + static_cast<int>(i)).U32(len).U32(number).U16(0).U8(0);
    nodes.U16(static_cast<int>(sub.text.size()));
    for (int b : sub.text) nodes.U8(b);
    nodes.U16(0);
    if (r <= 13) nodes.U8(flag);
    else nodes.U16(flag);
    nodes.U16(0).U16(1).U16(4).U32(sub.object);
    if (r >= 10) nodes.U8(0);
  }
}

}  // namespace conic_test
