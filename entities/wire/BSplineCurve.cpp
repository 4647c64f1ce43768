/*
 * Stores a B-spline curve given by degree, knots, multiplicities, control points and optional
 * weights, and writes it as a single-edge curve of a part. CreateEntity checks the input, copies
 * it into the data block and hands over to the base class's creation; Build then makes the
 * feature, lays out the objects and prepares the object record. The constructor with arguments
 * only fills the data block and, when the document keeps a journal, writes a journal record. The
 * curve's bytes and its end points are all derived from that one data block, so it must exist
 * until they have been written.
 */
#include "entities/wire/BSplineCurve.h"

#include <span>
#include <string>

#include "core/document/CatiaV5File.h"
#include "entities/wire/CurvePayloads.h"
#include "journal/JournalFormat.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::wire;

namespace {

const WireFeatureClass kBSplineClass = {
    "GSMMonoDim",
    "Spline.",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000904000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900011468000C0000000000000000000004D940FA36",
    1,
    kTypeBSpline,
    CCatV5Part::kBSplineCounter,
};

constexpr const char* kBSplineRecordClass = "42EEA241A04A0B00";
constexpr const char* kMemberJournalType = "CK7RCompositeCurve::CK7RBSpline3D";

// One number is passed over before the curve object.
constexpr int kNumbersBeforeCurve = 1;

// How the curve object's payload is laid out at a release index.
enum class PayloadForm : std::uint8_t { Plain, R10, R11, R12, R13 };
// Indexed by release index: 0 to 9 share the plain form, 10, 11 and 12 have one each, and 13 to 18
// share the last. A new release needs its own entry here.
constexpr PayloadForm kPayloadForms[catv5::features::kReleaseCount] = {
    PayloadForm::Plain, PayloadForm::Plain, PayloadForm::Plain, PayloadForm::Plain, PayloadForm::Plain,
    PayloadForm::Plain, PayloadForm::Plain, PayloadForm::Plain, PayloadForm::Plain, PayloadForm::Plain,
    PayloadForm::R10,   PayloadForm::R11,   PayloadForm::R12,   PayloadForm::R13,   PayloadForm::R13,
    PayloadForm::R13,   PayloadForm::R13,   PayloadForm::R13,   PayloadForm::R13,
};
// An index outside the table gets the newest form instead of reading past the end.
PayloadForm FormAt(int r) {
  return r >= 0 && r < catv5::features::kReleaseCount ? kPayloadForms[r] : PayloadForm::R13;
}

constexpr std::uint8_t kFixedMark = 0x10;
constexpr std::uint8_t kWordMark = 8;
constexpr std::uint8_t kRationalByte = 5;
constexpr std::uint8_t kPlainByte = 1;

// Five bytes, the mark and then the value; MarkedU16 takes three. The forms that use these differ
// from the plain ones in length as well as in content.
void FixedU32(RecordSink& sink, std::uint32_t value) {
  sink.U8(kFixedMark);
  sink.U32(value);
}
void MarkedU16(RecordSink& sink, std::uint16_t value) {
  sink.U8(kWordMark);
  sink.U16(value);
}

}  // namespace

CBSpline::CBSpline() : CSingleEdgeCurve(kTypeBSpline), m_data(std::make_unique<BSplineData>()) {}

CBSpline::CBSpline(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
                   const K7RVector* points, const double* weights, CCatiaV5File* document)
    : CSingleEdgeCurve(kTypeBSpline), m_data(std::make_unique<BSplineData>()) {
  // The input is stored without CheckInput, so Store itself has to cope with null arrays and
  // counts of zero. Storing comes before the journal test because the data is needed whether or
  // not a journal is kept.
  BindDocument(document);
  Store(degree, knotCount, knots, multiplicities, pointCount, points, weights);
  if (document == nullptr || document->m_journalOn == 0) return;
  const BSplineData& d = *m_data;
  namespace j = catv5::journal;
  std::string body;
  j::AppendIntElement(body, "Deg", d.degree);
  j::AppendIntElement(body, "nKn", d.knotCount);
  body += "<Kn>";
  j::AppendRealList(body, d.knots);
  body += "</Kn><Mult>";
  j::AppendIntList(body, d.multiplicities);
  body += "</Mult>";
  j::AppendIntElement(body, "nCtPt", static_cast<int>(d.poles.size() / 3));
  body += "<CtPt>";
  j::AppendRealList(body, d.poles);
  body += "</CtPt>";
  j::AppendIntElement(body, "Rat", d.rational);
  if (d.rational != 0) {
    body += "<Wght>";
    j::AppendRealList(body, d.weights);
    body += "</Wght>";
  }
  j::WriteRecord(document, kMemberJournalType, -1, j::EntityNameLine(nullptr), body);
}

CBSpline::~CBSpline() = default;

// The null and count tests come first because the sums below read the arrays. Returns 0 for
// accepted input, otherwise the code of the first rule broken.
int CBSpline::CheckInput(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
                         const K7RVector* points) {
  if (degree < 1) return kErrDegree;
  if (knotCount < 2 || knots == nullptr || multiplicities == nullptr) return kErrKnotCount;
  if (pointCount < 1 || points == nullptr) return kErrPointCount;
  long long sum = 0;
  for (int i = 0; i < knotCount; ++i) sum += multiplicities[i];
  // The multiplicities fix the number of control points: degree 3 with multiplicities 4, 1, 4
  // needs 9 - 3 - 1 = 5. The sum is a long long so that large values do not overflow it.
  if (sum - degree - 1 != pointCount) return kErrMultiplicities;
  if (multiplicities[0] > degree + 1 || multiplicities[knotCount - 1] > degree + 1) return kErrMultiplicities;
  return 0;
}

void CBSpline::Store(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
                     const K7RVector* points, const double* weights) {
  BSplineData& d = *m_data;
  d.degree = degree;
  // If either array is missing both count as empty, which keeps knots and multiplicities the same
  // length.
  const int k = knots != nullptr && multiplicities != nullptr && knotCount > 0 ? knotCount : 0;
  d.knotCount = k;
  d.knots.assign(knots, knots + k);
  d.multiplicities.assign(multiplicities, multiplicities + k);
  long long sum = 0;
  for (int m : d.multiplicities) sum += m;
  // Derived from the multiplicities and not from pointCount; the two agree for input that has
  // passed CheckInput.
  d.poleCount = static_cast<int>(sum - degree - 1);
  const int n = points != nullptr && pointCount > 0 ? pointCount : 0;
  d.rational = weights != nullptr ? 1 : 0;
  d.poles.reserve(static_cast<std::size_t>(n) * 3);
  for (int i = 0; i < n; ++i) {
    d.poles.push_back(points[i].x);
    d.poles.push_back(points[i].y);
    d.poles.push_back(points[i].z);
  }
  if (weights != nullptr) d.weights.assign(weights, weights + n);
  d.firstSegment = 1;
  // Spans are numbered from 1 and their parameters are local to the span. Knots 0, 2, 5 give last
  // span 2 and an end value of 5 - 2 = 3, not 5.
  d.lastSegment = static_cast<std::uint16_t>(k > 0 ? k - 1 : 0);
  d.startLocal = 0.0;
  // Without a knot before the last there is no last span.
  d.endLocal = k >= 2 ? d.knots[static_cast<std::size_t>(k) - 1] - d.knots[static_cast<std::size_t>(k) - 2] : 0.0;
}

int CBSpline::CreateEntity(int degree, int knotCount, const double* knots, const int* multiplicities, int pointCount,
                           const K7RVector* points, const double* weights, const char* name) {
  // A missing data block means ReleaseData has already run, so this too counts as a second
  // creation.
  if (m_createdFlag || m_data == nullptr) return kErrSecondCreation;
  const int check = CheckInput(degree, knotCount, knots, multiplicities, pointCount, points);
  if (check != 0) return check;
  Store(degree, knotCount, knots, multiplicities, pointCount, points, weights);
  const K7RVector& p0 = points[0];
  // All three reference entries sit at the first control point: one without a direction, one along
  // +Z and one along -Y. CheckInput has made sure that the point exists.
  SetReferenceGeometry(0, {p0.x, p0.y, p0.z, 0.0, 0.0, 0.0});
  SetReferenceGeometry(1, {p0.x, p0.y, p0.z, 0.0, 0.0, 1.0});
  SetReferenceGeometry(2, {p0.x, p0.y, p0.z, 0.0, -1.0, 0.0});
  if (name != nullptr) m_data->name = name;
  return CreateAndWrite();
}

int CBSpline::Build() {
  // Without data, part or known release nothing is built, and the geometry id is returned as it
  // stands.
  if (m_data == nullptr || Part() == nullptr || catv5::features::FindReleaseTraits(Release()) == nullptr) {
    return m_geometryId;
  }
  m_specObjectId = EmitGenerativeShapeFeature(kBSplineClass, m_data->name, WireFeatureForm::MonoDim);
  m_geometryId = LayOutSingleEdge(
      {kNumbersBeforeCurve, kTypeBSplineCurve, kFormatTopology, kFormatTopology, CurveDomainForm::EndOnly});
  InitSingleEdgeRecord(kBSplineRecordClass);
  return m_geometryId;
}

// The order of the values is the same in every form: degree, knots, multiplicities, rational flag,
// control points, weights, segments, local range. The forms differ in the marks, the widths and
// the filler between them, so a change to one branch must leave the others as they are.
void CBSpline::EmitCurvePayload(const BSplineData& d, int r, RecordSink& sink, BSplinePayloadForm form) {
  const PayloadForm f = FormAt(r);
  const auto k = static_cast<std::uint32_t>(d.knotCount);
  const auto degree = static_cast<std::uint32_t>(d.degree);
  switch (f) {
    case PayloadForm::Plain:
      sink.U32(degree); sink.U32(0); sink.U32(0); sink.U32(k); sink.U32(0);
      break;
    case PayloadForm::R10:
      FixedU32(sink, degree); sink.U8(1); sink.U8(1); FixedU32(sink, k); sink.U8(1);
      break;
    case PayloadForm::R11:
      sink.U32(degree); sink.U32(k); sink.U8(4);
      break;
    case PayloadForm::R12:
    case PayloadForm::R13:
      FixedU32(sink, degree); FixedU32(sink, k); sink.U8(4);
      break;
  }
  for (double knot : d.knots) sink.F64(knot);
  if (f == PayloadForm::R11 || f == PayloadForm::R12) sink.U8(0);
  for (int m : d.multiplicities) {
    if (f == PayloadForm::Plain || f == PayloadForm::R11) sink.U32(static_cast<std::uint32_t>(m));
    else FixedU32(sink, static_cast<std::uint32_t>(m));
  }
  // Three ways to write the rational flag: a bare word, a single byte 5 or 1 for a standalone
  // curve from index 13, and a marked word otherwise. This is the only place where the standalone
  // and the other payload differ.
  if (f == PayloadForm::Plain || f == PayloadForm::R11) sink.U16(d.rational);
  else if (f == PayloadForm::R13 && form == BSplinePayloadForm::Standalone) sink.U8(d.rational ? kRationalByte : kPlainByte);
  else MarkedU16(sink, d.rational);
  for (double v : d.poles) sink.F64(v);
  // The weights follow as a block after the last control point; they are not interleaved with the
  // coordinates.
  if (d.rational != 0) {
    for (double w : d.weights) sink.F64(w);
  }
  if (f == PayloadForm::Plain || f == PayloadForm::R11) {
    sink.U16(d.firstSegment);
    sink.U16(d.lastSegment);
  } else {
    MarkedU16(sink, d.firstSegment);
    MarkedU16(sink, d.lastSegment);
  }
  sink.F64(d.startLocal);
  sink.F64(d.endLocal);
  sink.F64(1.0);
  sink.F64(0.0);
  sink.U8(0);
  if (f == PayloadForm::R11) sink.U16(0xFFFE);
  else if (f != PayloadForm::Plain) sink.U8(7);
}

void CBSpline::EmitCurve(RecordSink& sink) const {
  EmitCurvePayload(*m_data, Release(), sink, BSplinePayloadForm::Standalone);
}

// Gives the global range, from first to last knot, unlike the local values of the end points. It
// needs a non-empty knot list, which CheckInput ensures by asking for two knots.
void CBSpline::DomainRange(double& t0, double& t1) const {
  t0 = m_data->knots.front();
  t1 = m_data->knots.back();
}

CSingleEdgeCurve::CurvePoint CBSpline::StartPoint() const {
  return {m_data->startLocal, m_data->firstSegment, SpanForm::Short};
}

// The end point lies in the last span; the short forms write that span in full.
CSingleEdgeCurve::CurvePoint CBSpline::EndPoint() const {
  return {m_data->endLocal, m_data->lastSegment, SpanForm::Fixed};
}

// After this the emitting and end-point methods must not be called, since they dereference the
// data block without a test.
void CBSpline::ReleaseData() { m_data.reset(); }
