/*
 * Writes the payloads that follow the links of the shared curve objects, in the layout a release
 * index calls for. kRows maps the index to the link rules and to one form per payload; the
 * emitters look up their row through Row on each call and keep no state. The caller pushes its
 * links by CurveLinks and must give the emitters the same release index, or links and payload
 * would follow different layouts. The half range of unbounded lines comes from a separate table.
 */
#include "entities/wire/CurvePayloads.h"

#include <iterator>

#include "part/features/FeatureTemplates.h"

namespace catv5::wire {

namespace {

// u32 1, u16 0, u8 1 | u8 5, u8 0, u16 20.
enum class TopForm : std::uint8_t { Words, Bytes };
// Wire end: u16 1, u16 3 | u8 5, u8 13.
enum class WireEnd : std::uint8_t { Words, Bytes };
// Curve domain: u32 1, u16 0 ... | u8 0x81, u16 0 ... | u8 0x81, u8 1 ... u8 1 |
// u8 0x0F and both ends | u8 0x0F and the form's tail.
enum class DomainForm : std::uint8_t { Word, Compact, R10, Pair, Tagged };
// Point on curve: u32 2 and twice | u8 0x82 and twice | u8 0x82 and twice with
// the short span | twice | twice with the short span | u8 0x80 and once.
enum class PointForm : std::uint8_t { Word, Compact, CompactShort, Twice, TwiceShort, Once };

// The choices of one release. The enumerators name byte layouts, so releases that share a layout
// share the enumerator and the emitters need no release numbers of their own.
struct CurveReleaseRow {
  CurveLinkRules links;
  TopForm top;
  WireEnd wire;
  DomainForm domain;
  PointForm point;
};

// Indexed directly by release index, so the order of the rows matters. If kReleaseCount grows
// without a new row here, the code still compiles and the added entry is zero-initialized: no
// optional links and the first form of each enum.
constexpr CurveReleaseRow kRows[catv5::features::kReleaseCount] = {
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Word, PointForm::Word},             // 0
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 1
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 2
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 3
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 4
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 5
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 6
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 7
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 8
    {{true, true}, TopForm::Words, WireEnd::Words, DomainForm::Compact, PointForm::Compact},       // 9
    {{true, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::R10, PointForm::CompactShort},      // 10
    {{false, false}, TopForm::Words, WireEnd::Words, DomainForm::Pair, PointForm::Twice},          // 11
    {{false, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::Pair, PointForm::TwiceShort},      // 12
    {{false, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::Tagged, PointForm::Once},          // 13
    {{false, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::Tagged, PointForm::Once},          // 14
    {{false, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::Tagged, PointForm::Once},          // 15
    {{false, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::Tagged, PointForm::Once},          // 16
    {{false, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::Tagged, PointForm::Once},          // 17
    {{false, true}, TopForm::Bytes, WireEnd::Bytes, DomainForm::Tagged, PointForm::Once},          // 18
};

// Clamps instead of failing: -1 reads row 0, and an index past the end reads the last row.
const CurveReleaseRow& Row(int releaseIndex) {
  if (releaseIndex < 0) return kRows[0];
  if (releaseIndex >= catv5::features::kReleaseCount) return kRows[catv5::features::kReleaseCount - 1];
  return kRows[releaseIndex];
}

constexpr std::uint8_t kCompactBase = 0x80;
constexpr std::uint8_t kDomainTag = 0x0F;
constexpr std::uint8_t kDomainEndOnly = 0x85;
constexpr std::uint8_t kDomainBothEnds = 0x84;
constexpr std::uint8_t kShortSpan = 0x05;
constexpr std::uint8_t kFixedTag = 0x10;

// With SpanForm::Short the value of `span` is not written at all, just the one byte;
// SpanForm::Fixed takes five bytes and keeps it.
void ShortSpan(RecordSink& sink, std::uint32_t span, SpanForm form) {
  if (form == SpanForm::Short) {
    sink.U8(kShortSpan);
  } else {
    sink.U8(kFixedTag);
    sink.U32(span);
  }
}

// Half range of an unbounded line, by release index range.
struct HalfRangeRow {
  int lastRelease;
  double halfRange;
};
// Must stay sorted by lastRelease, as InfiniteLineHalfRange takes the first row that reaches the
// index: 3 stops at the first row, 4 goes on to the second. A negative index gets the first value.
constexpr HalfRangeRow kHalfRanges[] = {{3, 1.0e6}, {catv5::features::kReleaseCount - 1, 1.0e7}};

}  // namespace

double InfiniteLineHalfRange(int releaseIndex) {
  for (const HalfRangeRow& row : kHalfRanges) {
    if (releaseIndex <= row.lastRelease) return row.halfRange;
  }
  // Reached for an index beyond the last row, which then gets the last row's value.
  return kHalfRanges[std::size(kHalfRanges) - 1].halfRange;
}

const CurveLinkRules& CurveLinks(int releaseIndex) { return Row(releaseIndex).links; }

void EmitTopTail(RecordSink& sink, int releaseIndex) {
  if (Row(releaseIndex).top == TopForm::Words) {
    sink.U32(1);
    sink.U16(0);
    sink.U8(1);
  } else {
    sink.U8(5);
    sink.U8(0);
    sink.U16(20);
  }
}

// Valid for 0 to 127 edges: at 128 the sum 0x80 + 128 no longer fits the byte and would be written
// as 0. Two edges give 0x82, four words 1 and the end pair. EmitWireTailCompact handles larger
// counts.
void EmitWireTail(RecordSink& sink, int releaseIndex, int edges) {
  sink.U8(static_cast<std::uint8_t>(kCompactBase + edges));
  for (int i = 0; i < 2 * edges; ++i) sink.U16(1);
  if (Row(releaseIndex).wire == WireEnd::Words) {
    sink.U16(1);
    sink.U16(3);
  } else {
    sink.U8(5);
    sink.U8(13);
  }
}

// `form` matters in the Tagged layout alone; the others write both ends whatever it says. Tagged
// with EndOnly leaves t0 out of the output, so [2, 5] is written as the two tag bytes and 5.0.
void EmitCurveDomain(RecordSink& sink, int releaseIndex, double t0, double t1, CurveDomainForm form) {
  switch (Row(releaseIndex).domain) {
    case DomainForm::Word:
    case DomainForm::Compact:
      if (Row(releaseIndex).domain == DomainForm::Word) {
        sink.U32(1);
      } else {
        sink.U8(0x81);
      }
      sink.U16(0);
      sink.F64(t0);
      sink.F64(t1);
      sink.F64(0.0);
      sink.U32(0);
      break;
    case DomainForm::R10:
      sink.U8(0x81);
      sink.U8(1);
      sink.F64(t0);
      sink.F64(t1);
      sink.F64(0.0);
      sink.U8(1);
      break;
    case DomainForm::Pair:
      sink.U8(kDomainTag);
      sink.F64(t0);
      sink.F64(t1);
      break;
    case DomainForm::Tagged:
      sink.U8(kDomainTag);
      if (form == CurveDomainForm::EndOnly) {
        sink.U8(kDomainEndOnly);
      } else {
        sink.U8(kDomainBothEnds);
        sink.F64(t0);
      }
      sink.F64(t1);
      break;
  }
}

// Except in the Once layout, parameter and span are written twice with the same values. `form` has
// an effect just in the layouts that go through ShortSpan; the first group writes the full span.
// At index 13, t = 5 with a short span gives 0x80, 5.0 and 0x05, ten bytes.
void EmitPointOnCurve(RecordSink& sink, int releaseIndex, double t, std::uint32_t span, SpanForm form) {
  switch (Row(releaseIndex).point) {
    case PointForm::Word:
    case PointForm::Compact:
    case PointForm::Twice:
      if (Row(releaseIndex).point == PointForm::Word) sink.U32(2);
      if (Row(releaseIndex).point == PointForm::Compact) sink.U8(0x82);
      for (int i = 0; i < 2; ++i) {
        sink.F64(t);
        sink.U32(span);
      }
      break;
    case PointForm::CompactShort:
    case PointForm::TwiceShort:
      if (Row(releaseIndex).point == PointForm::CompactShort) sink.U8(0x82);
      for (int i = 0; i < 2; ++i) {
        sink.F64(t);
        ShortSpan(sink, span, form);
      }
      break;
    case PointForm::Once:
      sink.U8(kCompactBase);
      sink.F64(t);
      ShortSpan(sink, span, form);
      break;
  }
}

void EmitVertexTail(RecordSink& sink) { sink.U8(0); }
void EmitEdgeTail(RecordSink& sink) { sink.U8(0x21); }

}  // namespace catv5::wire

// ----- Added for the composite curve (wire objects of any edge count) -----
namespace catv5::wire {
// Delegates while the count fits one byte, so small wires come out identical to those of
// EmitWireTail.
void EmitWireTailCompact(RecordSink& sink, int releaseIndex, int edges) {
  if (edges >= 0 && edges < 128) {
    EmitWireTail(sink, releaseIndex, edges);
    return;
  }
  std::uint8_t buffer[5];
  const int count = EncodeCompactIntTo(edges, buffer);
  for (int i = 0; i < count; ++i) sink.U8(buffer[i]);
  // Two words per edge, as in EmitWireTail: 200 edges give 400 words after the encoded count. The
  // end pair below must also stay in step with that function.
  for (int i = 0; i < 2 * edges; ++i) sink.U16(1);
  if (Row(releaseIndex).wire == WireEnd::Words) {
    sink.U16(1);
    sink.U16(3);
  } else {
    sink.U8(5);
    sink.U8(13);
  }
}
}  // namespace catv5::wire
