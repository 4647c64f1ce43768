// The payloads shared by the curve entities, release by release: top, wire,
// curve-domain, point-on-curve objects and the optional link rules.
#include <gtest/gtest.h>

#include <vector>

#include "entities/wire/CurvePayloads.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using namespace catv5::wire;
using test::RecordBytes;

// The emitters get the release as an argument, so one part serves for the whole test and its own
// release does not select the form under check.
class CurvePayloadTest : public test::BRepTest {
protected:
  void SetUp() override {
    test::BRepTest::SetUp();
    ASSERT_NE(NewPart(13), nullptr);
    Flush();
  }
  // The bytes an emitter writes into "cgm".
  template <typename Emit>
  test::Bytes Written(Emit emit) {
    const EntityRecordList<EntityEncodedValue> none;
    RecordSink sink(part, none, 0);
    emit(sink);
    // The sink has to be flushed before the stream is read, since the result is the growth of the
    // stream since the last call.
    sink.Flush();
    const test::Bytes all = test::StreamBytes(part->m_geometryStream);
    test::Bytes added(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    EXPECT_EQ(sink.Bytes(), added.size());
    return added;
  }
  // Must run before the first Written of a test; otherwise seen_ is still 0 and the set-up bytes
  // are returned as if the emitter had written them.
  void SkipSetUpBytes() { seen_ = test::StreamBytes(part->m_geometryStream).size(); }

private:
  std::size_t seen_ = 0;
};

// The values sit on both sides of the form changes checked below, between 0 and 1 and at each step
// from 9 to 13.
const int kAll[] = {0, 1, 6, 7, 9, 10, 11, 12, 13, 16, 18};

TEST_F(CurvePayloadTest, TopAndWireTails) {
  SkipSetUpBytes();
  for (int r : kAll) {
    SCOPED_TRACE(r);
    const bool bytes = r == 10 || r >= 12;
    RecordBytes top;
    if (bytes) top.U8(5).U8(0).U16(20);
    else top.U32(1).U16(0).U8(1);
    EXPECT_EQ(Written([&](RecordSink& s) { EmitTopTail(s, r); }), top.bytes());
    for (int edges : {1, 2}) {
      RecordBytes wire;
      wire.U8(0x80 + edges);
      for (int i = 0; i < 2 * edges; ++i) wire.U16(1);
      if (bytes) wire.U8(5).U8(13);
      else wire.U16(1).U16(3);
      EXPECT_EQ(Written([&](RecordSink& s) { EmitWireTail(s, r, edges); }), wire.bytes());
    }
    // Both emitters run in one call, so the two expected bytes also fix their order: 00 for the
    // vertex, then 21 for the edge.
    EXPECT_EQ(Written([&](RecordSink& s) {
                EmitVertexTail(s);
                EmitEdgeTail(s);
              }),
              (test::Bytes{0x00, 0x21}));
  }
}

// The form makes a difference from release 13 on, where 85 introduces the end alone and 84 both
// ends. Before that both passes expect identical bytes, with the start written even for EndOnly.
TEST_F(CurvePayloadTest, CurveDomainBothFormsPerRelease) {
  SkipSetUpBytes();
  const double t0 = -2.5;
  const double t1 = 7.25;
  for (int r : kAll) {
    SCOPED_TRACE(r);
    for (CurveDomainForm form : {CurveDomainForm::EndOnly, CurveDomainForm::BothEnds}) {
      RecordBytes b;
      if (r == 0) b.U32(1).U16(0).F64(t0).F64(t1).F64(0.0).U32(0);
      else if (r <= 9) b.U8(0x81).U16(0).F64(t0).F64(t1).F64(0.0).U32(0);
      else if (r == 10) b.U8(0x81).U8(1).F64(t0).F64(t1).F64(0.0).U8(1);
      else if (r <= 12) b.U8(0x0F).F64(t0).F64(t1);
      else if (form == CurveDomainForm::EndOnly) b.U8(0x0F).U8(0x85).F64(t1);
      else b.U8(0x0F).U8(0x84).F64(t0).F64(t1);
      EXPECT_EQ(Written([&](RecordSink& s) { EmitCurveDomain(s, r, t0, t1, form); }), b.bytes());
    }
  }
}

TEST_F(CurvePayloadTest, PointOnCurveShortAndFixedSpans) {
  SkipSetUpBytes();
  const double t = 2.0;
  for (int r : kAll) {
    SCOPED_TRACE(r);
    for (SpanForm form : {SpanForm::Short, SpanForm::Fixed}) {
      const std::uint32_t span = form == SpanForm::Short ? 1 : 5;
      // The span in its compact coding: the single byte 5 stands for span 1, and other values
      // follow a 10 as 32 bits. Releases up to 9 and release 11 write the plain 32-bit span for
      // both forms.
      RecordBytes k;
      if (form == SpanForm::Short) k.U8(5);
      else k.U8(0x10).U32(span);
      RecordBytes b;
      if (r == 0) b.U32(2).F64(t).U32(span).F64(t).U32(span);
      else if (r <= 9) b.U8(0x82).F64(t).U32(span).F64(t).U32(span);
      else if (r == 10) b.U8(0x82).F64(t).Append(k).F64(t).Append(k);
      else if (r == 11) b.F64(t).U32(span).F64(t).U32(span);
      else if (r == 12) b.F64(t).Append(k).F64(t).Append(k);
      else b.U8(0x80).F64(t).Append(k);
      EXPECT_EQ(Written([&](RecordSink& s) { EmitPointOnCurve(s, r, t, span, form); }), b.bytes());
    }
  }
}

// Each release is visited because the rules switch at different places: the half range between 3
// and 4, the counts between 10 and 11, and the domain link at 11 alone.
TEST_F(CurvePayloadTest, OptionalCountsAndEdgeDomainLinkAndUnboundedRange) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(CurveLinks(r).optionalCounts, r <= 10);
    EXPECT_EQ(CurveLinks(r).edgeDomainLink, r != 11);
    EXPECT_EQ(InfiniteLineHalfRange(r), r <= 3 ? 1.0e6 : 1.0e7);
  }
}

}  // namespace
