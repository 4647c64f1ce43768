/*
 * Stores edge curves made of p-curves, and points on edge curves, for a part and writes their
 * record bodies to a sink. In both classes CreateEntity checks its arguments, copies the caller's
 * arrays into m_data, calls Build to get an id, and then enters that id and updates the part's
 * last-id fields. Build needs m_data to be set and returns 0 without it. No body bytes are
 * produced at creation: EmitBody reads m_data later, so the stored copy has to stay complete until
 * the write. The release index decides which counts, marker bytes and trailing fields appear.
 */
#include "entities/brep/EdgeCurve.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "part/CatV5Part.h"

namespace {

constexpr int kKindSingle = 0;  // one p-curve
constexpr int kKindPlane = 3;   // axis-system plane edge, with a leading id
constexpr int kKindDouble = 5;  // two p-curves

// The kinds whose segments carry the second limits.
bool UsesSecondLimits(int kind) { return kind == kKindPlane || kind == kKindDouble; }

// Returns a new[] array that the caller must release with delete[]; values must hold at least n
// doubles.
double* CopyOf(const double* values, std::size_t n) {
  double* copy = new double[n];
  std::copy(values, values + n, copy);
  return copy;
}

}  // namespace

// ---------------------------------------------------------------------------
// CEdgeCurve

CEdgeCurve::CEdgeCurve() : CBRepEntity(kTypeEdgeCurve) {}
CEdgeCurve::~CEdgeCurve() = default;

// All checks come before the first change, so a refused call leaves m_data and the part's last ids
// as they were. Each limit array that is given must hold two doubles.
int CEdgeCurve::CreateEntity(int pcurveCount, const int* pcurveIds, int kind, int segmentCount,
                             const double* firstLimits, const double* secondLimits, double gap,
                             const double* curveLimits, double /*localTolerance*/, int leadingId) {
  if (Part() == nullptr) return kErrNoPart;
  if (pcurveCount <= 0) return kErrPCurveCount;
  if (pcurveIds == nullptr) return kErrNotPCurve;
  for (int i = 0; i < pcurveCount; ++i) {
    if (!IsPCurve(pcurveIds[i])) return kErrNotPCurve;
  }
  if (firstLimits == nullptr || curveLimits == nullptr || (UsesSecondLimits(kind) && secondLimits == nullptr))
    return kErrPCurveCount;

  auto data = std::make_unique<Data>();
  // A positive leading id goes in front of the p-curve ids and from then on counts as one of them:
  // leading id 7 with p-curve 12 stores {7, 12}, which is written and handed out with count 2.
  if (leadingId > 0) data->ids.push_back(leadingId);
  for (int i = 0; i < pcurveCount; ++i) data->ids.push_back(pcurveIds[i]);
  data->kind = kind;
  data->segmentCount = segmentCount;
  std::copy(firstLimits, firstLimits + 2, data->firstLimits);
  if (secondLimits != nullptr) std::copy(secondLimits, secondLimits + 2, data->secondLimits);
  data->gap = gap;
  std::copy(curveLimits, curveLimits + 2, data->curveLimits);
  m_data = std::move(data);

  const int id = Build();
  Part()->m_lastEdgeCurveId = id;
  Part()->m_lastEdgeCurveOrPointId = id;
  Enter(id);
  // The loop runs over the stored list, not the argument, so a leading id gets this edge curve as
  // owner too.
  for (int stored : m_data->ids) Part()->RecordPCurveOwner(stored, id);
  Part()->AddEdgeCurvePCurves(m_data->ids.begin(), m_data->ids.size(), id);
  return id;
}

int CEdgeCurve::Build() {
  if (m_data == nullptr || Part() == nullptr) return 0;
  // Laid out from the data at the write.
  return LayOutDataObject();
}

// The caller receives its own new[] arrays and must delete[] them. The returned first limits are
// the curve limits, not the stored firstLimits. Second limits come back only when exactly two ids
// are stored, otherwise the pointer stays null. Without data the result is still 0, with count 0
// and null pointers.
int CEdgeCurve::GetPCurves(int& count, int*& ids, double*& firstLimits, double*& secondLimits) const {
  count = 0;
  ids = nullptr;
  firstLimits = nullptr;
  secondLimits = nullptr;
  if (m_data == nullptr) return 0;
  const ShortIdList& stored = m_data->ids;
  // Handed out only when every copy was made: a failed allocation leaves nothing behind.
  std::unique_ptr<int[]> idCopy(new int[stored.size()]);
  std::copy(stored.begin(), stored.end(), idCopy.get());
  std::unique_ptr<double[]> first(CopyOf(m_data->curveLimits, 2));
  std::unique_ptr<double[]> second(stored.size() == 2 ? CopyOf(m_data->secondLimits, 2) : nullptr);
  count = static_cast<int>(stored.size());
  ids = idCopy.release();
  firstLimits = first.release();
  secondLimits = second.release();
  return 0;
}

// Gives the same values as GetPCurves without copying. The pointers belong to m_data, so they must
// not be freed and they end when a later CreateEntity replaces it.
void CEdgeCurve::ViewPCurves(int& count, const int*& ids, const double*& firstLimits,
                             const double*& secondLimits) const {
  count = 0;
  ids = nullptr;
  firstLimits = nullptr;
  secondLimits = nullptr;
  if (m_data == nullptr) return;
  count = static_cast<int>(m_data->ids.size());
  ids = m_data->ids.begin();
  firstLimits = m_data->curveLimits;
  if (count == 2) secondLimits = m_data->secondLimits;
}

void CEdgeCurve::EmitBody(std::size_t, RecordSink& sink) const {
  if (m_data == nullptr) return;
  const Data& d = *m_data;
  const int r = Release();
  sink.Count(static_cast<int>(d.ids.size()));
  for (int id : d.ids) sink.Ref(r, m_geometryId, id);

  // Segment count, or from index 11 the kind byte (other kinds write as kind 5).
  if (r == 0) {
    sink.U32(static_cast<std::uint32_t>(d.segmentCount));
  } else if (r <= 10) {
    sink.CompactFirstByte(d.segmentCount);
  } else {
    sink.U8(d.kind == kKindSingle ? 0x0F : (d.kind == kKindPlane ? 0x03 : 0x0B));
    // At indexes 11 and 12 a plane edge writes its segment count after the kind byte; the other
    // kinds write no count from index 11 on.
    if (d.kind == kKindPlane && r < 13) sink.CompactFirstByte(d.segmentCount);
    if (r >= 13) sink.U8(d.kind == kKindPlane ? 0x88 : 0x84);
  }

  for (int s = 0; s < d.segmentCount; ++s) {
    if (r == 10) sink.U8(8);
    if (d.kind != kKindSingle && r >= 12) sink.U8(8);
    // A single p-curve writes nothing per segment from index 11 on, since this kind has no limits
    // branch below either.
    if (!(d.kind == kKindSingle && r >= 11)) sink.U16(static_cast<std::uint16_t>(d.kind));
    if (d.kind == kKindPlane) {
      sink.F64(d.firstLimits[0]);
      sink.F64(d.firstLimits[1]);
      sink.F64(d.gap);
      sink.F64(d.secondLimits[0]);
      sink.F64(d.secondLimits[1]);
      sink.F64(1.0);
      // Difference of the two upper limits: first limits {0, 10} and second limits {0, 4} write 6.
      sink.F64(d.firstLimits[1] - d.secondLimits[1]);
    } else if (d.kind == kKindDouble) {
      sink.F64(d.firstLimits[0]);
      sink.F64(d.firstLimits[1]);
      sink.F64(d.gap);
      sink.F64(d.secondLimits[0]);
      sink.F64(d.secondLimits[1]);
      if (r == 0) sink.U32(2);
      else sink.CompactFirstByte(2);
      // Both limit pairs are repeated after the count 2, this time without the gap between them.
      sink.F64(d.firstLimits[0]);
      sink.F64(d.firstLimits[1]);
      sink.F64(d.secondLimits[0]);
      sink.F64(d.secondLimits[1]);
    }
  }

  sink.F64(d.curveLimits[0]);
  sink.F64(d.curveLimits[1]);
  // The tail shrinks with the release: up to index 9 the gap and a 32-bit zero follow the curve
  // limits, at index 10 the gap and one byte, and from index 11 nothing.
  if (r < 11) sink.F64(d.gap);
  if (r <= 9) sink.U32(0);
  if (r == 10) sink.U8(1);
}

// ---------------------------------------------------------------------------
// CPOEC

CPOEC::CPOEC() : CBRepEntity(kTypePOEC) {}
CPOEC::~CPOEC() = default;

// Takes one more value than p-curves, because p-curve i is paired with value i + 1 and value 0
// stands alone. Three p-curves therefore need four parameters and four spans.
int CPOEC::CreateEntity(int edgeCurveId, int pcurveCount, const int* pcurveIds, int valueCount,
                        const double* parameters, const unsigned* spans) {
  if (Part() == nullptr) return kErrNoPart;
  if (!IsRegisteredAs(edgeCurveId, kTypeEdgeCurve)) return kErrNotEdgeCurve;
  if (pcurveCount < 1) return kErrPCurveCount;
  if (pcurveIds == nullptr) return kErrNotPCurve;
  for (int i = 0; i < pcurveCount; ++i) {
    if (!IsPCurve(pcurveIds[i])) return kErrNotPCurve;
  }
  // Compared in 64 bits so that adding 1 to the largest int cannot overflow.
  if (static_cast<std::int64_t>(valueCount) != static_cast<std::int64_t>(pcurveCount) + 1) return kErrPOECValueCount;
  if (parameters == nullptr || spans == nullptr) return kErrPOECValueCount;

  const auto n = static_cast<std::uint32_t>(valueCount);
  // One block sized for n holds the lists reached through the accessors below, so n has to be
  // final before the allocation.
  auto data = catv5::memory::MakeSizedBlock<Data>(Data::BytesFor(n));
  data->edgeCurveId = edgeCurveId;
  data->count = n;
  double* parameterList = data->Parameters();
  std::uint32_t* spanList = data->Spans();
  int* pcurveList = data->PCurveIds();
  std::uint8_t* singleSpans = data->SingleSpans();
  for (std::uint32_t i = 0; i < n; ++i) {
    parameterList[i] = parameters[i];
    spanList[i] = spans[i];
  }
  // The p-curve and single-span lists have n - 1 entries, one fewer than the parameters and spans.
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    pcurveList[i] = pcurveIds[i];
    const int type = TypeOf(pcurveIds[i]);
    // The type is looked up now and kept as a flag, so EmitBody needs no lookup of the p-curve.
    singleSpans[i] = type == kTypeEdgeLine || type == kTypeEdgeArc ? 1 : 0;
  }
  m_data = std::move(data);

  const int id = Build();
  Part()->m_lastEdgeCurveOrPointId = id;
  Enter(id);
  Part()->m_lastPointOnEdgeCurveId = id;
  return id;
}

int CPOEC::Build() {
  if (m_data == nullptr || Part() == nullptr) return 0;
  // Laid out from the data at the write.
  return LayOutDataObject();
}

void CPOEC::EmitBody(std::size_t, RecordSink& sink) const {
  if (m_data == nullptr) return;
  const Data& d = *m_data;
  const int r = Release();
  const double* parameters = d.Parameters();
  const std::uint32_t* spans = d.Spans();
  const int* pcurves = d.PCurveIds();
  // The value count, the edge curve and the p-curves.
  sink.Count(static_cast<int>(d.count));
  sink.Ref(r, m_geometryId, d.edgeCurveId);
  for (std::uint32_t i = 0; i + 1 < d.count; ++i) sink.Ref(r, m_geometryId, pcurves[i]);

  const auto valueCount = static_cast<int>(d.count);
  // Indexes 11 and 12 match no branch and write nothing here.
  if (r == 0) sink.U32(static_cast<std::uint32_t>(valueCount));
  else if (r <= 10) sink.CompactFirstByte(valueCount);
  else if (r >= 13) sink.U8(0);

  const std::uint8_t* singleSpans = d.SingleSpans();
  // Value 0 has no p-curve before it, so its span is always written. With a line followed by
  // another curve type at index 13, the output is parameter 0 with span 0, parameter 1 alone, then
  // parameter 2 with span 2.
  for (std::uint32_t i = 0; i < d.count; ++i) {
    sink.F64(parameters[i]);
    // Lines and arcs have the single span 1, which is not written from index 13.
    if (r >= 13 && i > 0 && singleSpans[i - 1] != 0) continue;
    // The marker byte belongs to the span and is left out together with it; index 11 writes the
    // span without a marker.
    if (r == 10 || r >= 12) sink.U8(0x10);
    sink.U32(spans[i]);
  }
}
