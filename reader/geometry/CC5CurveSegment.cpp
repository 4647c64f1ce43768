/*
 * Works out, for one edge record, the curve beneath it, its two vertex points, the parameters at
 * which the curve meets them, its direction, colour and names. Geometry queries build short-lived
 * curves and vertex points from the CGM records and delete them before returning. The start and
 * end parameters come from the loop's stored end record when that holds a usable code, and
 * otherwise from the search in FindEndParameter. ComputeEndRecord runs the same search for both
 * ends to fill such a record. Direction, range normalisation and the UV box build on those
 * parameters, so a change in the search reaches them all.
 */
#include "catv5/reader/CC5CurveSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmParamMaps.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Edge.h"
#include "reader/geometry/CC5EntColor.h"
#include "reader/geometry/CC5EntSpecColor.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomTopology.h"
#include "reader/geomlib/MathVector.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

// Marks a missing record or value in the answers of the CGM queries; as an int it is -2147483647,
// so it differs from the plain -1 also used here.
constexpr int kInvalid = static_cast<int>(0x80000001u);
// Stands for "no parameter"; callers test for it with IsNone before doing arithmetic on a
// parameter.
constexpr double kNone = -1e38;

// Near 1e38 neighbouring doubles lie about 1e22 apart, so the 1e-10 margin amounts to an exact
// match with kNone.
bool IsNone(double t) { return std::fabs(t - kNone) <= 1e-10; }

void SetRgb(int rgb[3], int r, int g, int b) {
  rgb[0] = r;
  rgb[1] = g;
  rgb[2] = b;
}

// A channel of -1 means that no source filled it; one such channel makes the whole colour count as
// unset.
bool AllSet(const int rgb[3]) { return rgb[0] != -1 && rgb[1] != -1 && rgb[2] != -1; }

bool ReadsGraphicsOf(const CC5PartInside* document) {
  if (document == nullptr) return false;
  const V5FileContext* c = document->GetFileContext();
  return V5FileGetReadSpecifications(c) != 0 && V5FileGetReadGraphicProperties(c) != 0;
}

bool IsLoop(const CC5Entity* e) { return e != nullptr && e->GetType() == kCC5LoopType; }

bool Present(int record) { return record >= 0 && record != kInvalid; }

// |P - C(t)|; the evaluation's result in *status.
double DistanceAt(CC5Curve* curve, double t, const double P[3], int* status = nullptr, double C[3] = nullptr) {
  // Starts at the origin so that a failing evaluation which writes nothing still leaves a defined
  // point. The distance means nothing in that case, and only *status tells.
  double point[3] = {0.0, 0.0, 0.0};
  const int r = curve->Eval(t, point, nullptr, nullptr);
  if (status != nullptr) *status = r;
  if (C != nullptr) std::copy(point, point + 3, C);
  return MathComputeDistance(3, P, point);
}

// The candidates of the point search, in the order they arise.
struct Candidates {
  double t[16];
  double d[16];
  int n = 0;
  void Add(double parameter, double distance) {
    // Further entries are dropped silently. The search adds at most eight per call, so the limit
    // of 16 is not reached.
    if (n < 16) {
      t[n] = parameter;
      d[n] = distance;
      ++n;
    }
  }
  // The smallest distance, the first one on ties.
  int Best() const {
    // Stays -1 when there are no candidates, so the caller must test the index before using it.
    int best = -1;
    for (int i = 0; i < n; ++i)
      if (best < 0 || d[i] < d[best]) best = i;
    return best;
  }
};

}  // namespace

CC5CurveSegment::CC5CurveSegment(std::int32_t edgeRecordIndex, std::int32_t curveRecordIndex, CC5Entity* owner)
    : CC5Entity(edgeRecordIndex, owner), m_curveRecordIndex(curveRecordIndex) {}

CC5CurveSegment::CC5CurveSegment() : m_curveRecordIndex(kInvalid) {}

// ---- records and curves ----

int CC5CurveSegment::GetStartVertexRecord() const {
  if (m_document == nullptr) return 0;
  // Stays -1 if the query writes nothing, while 0 is returned for a missing document or an edge
  // record that does not resolve.
  int vertex = -1;
  if (CgmGetRecordType(GetRecordIndex(), m_document->GetFileContext()) == kInvalid) return 0;
  CgmGetEdgeStartVertex(GetRecordIndex(), &vertex, m_document->GetFileContext());
  return vertex;
}

int CC5CurveSegment::GetEndVertexRecord() const {
  if (m_document == nullptr) return 0;
  int vertex = -1;
  if (CgmGetRecordType(GetRecordIndex(), m_document->GetFileContext()) == kInvalid) return 0;
  CgmGetEdgeEndVertex(GetRecordIndex(), &vertex, m_document->GetFileContext());
  return vertex;
}

// Decides which record CreateCurve uses and which way FindEndParameter takes. The edge's child 0
// must resolve: with two or more children the answer is yes, with none it is no, and with exactly
// one that child decides.
bool CC5CurveSegment::HasDirectCurve() const {
  if (m_document == nullptr || m_curveRecordIndex == kInvalid) return false;
  const V5FileContext* c = m_document->GetFileContext();
  const int first = CgmGetChild(GetRecordIndex(), 0, c);
  if (!Present(first) || CgmGetRecordType(first, c) == kInvalid) return false;
  const int n = CgmGetChildCount(first, c);
  if (n < 1) return false;
  if (n >= 2) return true;
  const int only = CgmGetChild(first, 0, c);
  if (!Present(only) || CgmGetRecordType(only, c) == kInvalid) return false;
  // A map over a map resolves through the maps unless it has a second child.
  if (CgmIsMapOfMap(only, c) != 1) return true;
  return CgmGetChildCount(only, c) >= 2;
}

// The caller owns the result, but the curve has this segment as its owner and so must not outlive
// it.
CC5Curve* CC5CurveSegment::CreateCurve() {
  if (m_document == nullptr) return nullptr;
  const std::int32_t record =
      HasDirectCurve() ? m_curveRecordIndex : CgmGetEdgeCurve(GetRecordIndex(), m_document->GetFileContext());
  // Segment types are numbered 1000 above the type of their curve, so the subtraction gives the
  // curve class to create. New segment types have to keep that distance.
  CC5Entity* made = m_document->CreateCurve(GetType() - 1000, record, this);
  auto* curve = dynamic_cast<CC5Curve*>(made);
  // An entity of another class would otherwise leak; deleting null is harmless.
  if (curve == nullptr) delete made;
  return curve;
}

// Takes both type and record from the edge itself, not from the segment's type and stored curve as
// CreateCurve may.
CC5Curve* CC5CurveSegment::CreateEdgeCurve() {
  if (m_document == nullptr) return nullptr;
  const V5FileContext* c = m_document->GetFileContext();
  auto* curve = CC5EntityAs<CC5Curve>(
      m_document->CreateCurve(CgmGetEdgeCurveType(GetRecordIndex(), c), CgmGetEdgeCurve(GetRecordIndex(), c), this));
  // Detached from the segment, so the curve keeps no link to it once handed to the caller.
  if (curve != nullptr) curve->SetOwner(nullptr);
  return curve;
}

bool CC5CurveSegment::IsStoredCurveEdgeCurve() const {
  if (m_document == nullptr) return false;
  return CgmGetEdgeCurve(GetRecordIndex(), m_document->GetFileContext()) == m_curveRecordIndex;
}

// Looks exactly four owners up. A shorter chain gives false, and so does a body that sits at any
// other height.
bool CC5CurveSegment::IsInBody() const {
  const CC5Entity* at = this;
  for (int step = 0; step < 4; ++step) {
    at = at->GetOwner();
    if (at == nullptr) return false;
  }
  return at->GetType() == kCC5BodyType;
}

// ---- vertex points ----

CC5PointOnCurve* CC5CurveSegment::MakeVertexPoint(bool end) {
  if (m_document == nullptr) return nullptr;
  const V5FileContext* c = m_document->GetFileContext();
  // Children 3 and 4 of the edge record are its start and end vertex. The new point belongs to the
  // caller; null means a missing or unresolved vertex or a failed allocation.
  const int vertex = CgmGetChild(GetRecordIndex(), end ? 4 : 3, c);
  if (!Present(vertex) || CgmGetRecordType(vertex, c) == kInvalid) return nullptr;
  return new (std::nothrow) CC5PointOnCurve(vertex, this);
}

int CC5CurveSegment::GetVertexPoint(bool end, double P[3]) {
  std::unique_ptr<CC5PointOnCurve> point(MakeVertexPoint(end));
  // P is left untouched here, so callers compare the result with 1 before they use it.
  if (point == nullptr) return 0;
  return point->GetPosition(P);
}

int CC5CurveSegment::GetStartPoint(double P[3]) { return GetVertexPoint(false, P); }
int CC5CurveSegment::GetEndPoint(double P[3]) { return GetVertexPoint(true, P); }

double CC5CurveSegment::GetTolerance() {
  std::unique_ptr<CC5PointOnCurve> start(MakeVertexPoint(false));
  std::unique_ptr<CC5PointOnCurve> end(MakeVertexPoint(true));
  // Both vertices are needed; one alone gives kNone, not its own tolerance.
  if (start == nullptr || end == nullptr) return kNone;
  return std::max(start->GetTolerance(), end->GetTolerance());
}

// The middle in parameter, not in length: ends at 2.0 and 6.0 evaluate the curve at 4.0.
int CC5CurveSegment::GetMidPoint(double P[3]) {
  std::unique_ptr<CC5PointOnCurve> start(MakeVertexPoint(false));
  std::unique_ptr<CC5PointOnCurve> end(MakeVertexPoint(true));
  if (start == nullptr || end == nullptr) return 0;
  std::unique_ptr<CC5Entity> a(start->GetCurve());
  std::unique_ptr<CC5Entity> b(end->GetCurve());
  auto* curve = dynamic_cast<CC5Curve*>(a.get());
  // Averaging two parameters makes sense only on one curve, so both vertices must refer to the
  // same curve record.
  if (curve == nullptr || b == nullptr || a->GetRecordTag() != b->GetRecordTag()) return 0;
  return curve->Eval((start->GetParameter() + end->GetParameter()) * 0.5, P, nullptr, nullptr);
}

int CC5CurveSegment::GetLoopSense() const {
  if (!IsLoop(GetOwner())) return 0;
  return static_cast<const CC5Loop*>(GetOwner())->GetCurveSense(GetRecordIndex(), m_index);
}

// ---- attributes ----

int CC5CurveSegment::GetColor(int rgb[3], int* found) {
  *found = 0;
  // Written before any check can fail, so rgb holds a usable fallback even when 0 is returned;
  // *found tells a real colour from it.
  SetRgb(rgb, 243, 254, 177);
  CC5PartInside* document = m_document;
  if (!ReadsGraphicsOf(document)) return 0;
  // Edges of faces have no colour of their own.
  if (IsLoop(GetOwner())) return 0;
  const std::int32_t topTag = GetTopOwner()->GetRecordTag();
  // The sources are asked in a fixed order: specification visuals, then CGR data, then the feature
  // colour. The first one ends the query even when it finds no colour, and still returns 1.
  if (document->UseSpecVisuals()) {
    const CC5EntColor colour(topTag, document, 0);
    colour.GetVisualColor(rgb, 1);
    if (AllSet(rgb)) *found = 1;
    return 1;
  }
  if (document->HasCgrVisualData()) {
    CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
    if (document->FindCgrGraphicAttribute(&set, this, GetRecordTag(), topTag)) {
      // Red is in the top byte, then green and blue; the lowest byte is ignored. 0xF3FEB100 gives
      // 243, 254, 177.
      const std::uint32_t word = set.GetColorWord();
      SetRgb(rgb, static_cast<int>((word >> 24) & 0xFFu), static_cast<int>((word >> 16) & 0xFFu),
             static_cast<int>((word >> 8) & 0xFFu));
      *found = 1;
      return 1;
    }
    // A separate array, so that a partly filled answer does not damage the fallback in rgb before
    // the next source is tried.
    int cgr[3] = {-1, -1, -1};
    if (document->FindCgrObjectColor(GetRecordTag(), cgr, 1, topTag) && AllSet(cgr)) {
      SetRgb(rgb, cgr[0], cgr[1], cgr[2]);
      *found = 1;
      return 1;
    }
  }
  const int index = document->GetObjectFeatureIndex(topTag);
  if (index < 1) return 0;
  const int r = document->GetFeatureColor(index, rgb);
  if (AllSet(rgb)) *found = 1;
  return r == 1 ? 1 : 0;
}

int CC5CurveSegment::GetVisualColor(int rgb[3], int* found) {
  *found = 0;
  SetRgb(rgb, 255, 255, 255);
  if (!ReadsGraphicsOf(m_document) || GetOwner() == nullptr || IsLoop(GetOwner())) return 0;
  const int index = m_document->GetObjectFeatureIndex(GetTopOwner()->GetRecordTag());
  if (index == 0) return 0;
  // Only members of a composite curve look up an inherited colour; with other owners the white set
  // above stands and is reported as found.
  if (GetOwner()->GetType() == kCC5CompositeCurveType) {
    const CC5SpecObject* o = CC5SpecBlock::GetObjectById(m_document->GetSpecBlock(), index);
    if (o != nullptr) CC5SpecObject::GetInheritedColor(o, index, "VPLine", rgb, nullptr);
  }
  if (AllSet(rgb)) *found = 1;
  return *found;
}

int CC5CurveSegment::GetLayer() {
  // An edge in a loop answers -1 without asking the base class.
  if (IsLoop(GetOwner())) return -1;
  return CC5Entity::GetLayer();
}

// Gives 0 unless the segment's top owner is a sketch group and the document has both a Brep block
// and a specification block. GetFeatureName takes 0 as the sign to fall back on the base class
// name.
std::int32_t CC5CurveSegment::FindReportFeature() const {
  if (m_document == nullptr || V5FileGetReadSpecifications(m_document->GetFileContext()) == 0) return 0;
  const auto* group = dynamic_cast<const CC5Group*>(GetTopOwner());
  if (group == nullptr || group->IsSketch() == 0) return 0;
  CC5MfBrpBlock* brep = m_document->GetBrepBlock();
  if (brep == nullptr || m_document->GetSpecBlock() == nullptr) return 0;
  const CC5MfBrpNode* node = CC5MfBrpBlock::FindNodeByCellTag(brep, GetRecordTag());
  return CC5FindReportFeatureOfNode(m_document, group, node, 58, 59);
}

char* CC5CurveSegment::GetFeatureName() const {
  const std::int32_t tag = FindReportFeature();
  if (tag != 0 && m_document != nullptr)
    if (FeatureInterpretationContext* context = m_document->GetFeatureContext())
      return context->GetElementFeatureName(tag, 0, 1);
  return CC5Entity::GetFeatureName();
}

bool CC5CurveSegment::GetPersistentID(CC5Object** id) const {
  // Cleared first, so the test at the end reflects this call and not an old pointer of the caller.
  if (id != nullptr) *id = nullptr;
  CC5MfBrpScope* scope = nullptr;
  CC5MfBrpNode* node = nullptr;
  CC5FindEntityNode(CC5TopOwner(this), this, &scope, &node);
  CC5EntSpecColor colour(&scope, &node, const_cast<CC5CurveSegment*>(this));
  colour.SetPart(GetDocument());
  colour.GetPersistentID(node, id);
  return id != nullptr && *id != nullptr;
}

// ---- end parameters ----

// One end of the segment (the start, or mirrored the end). With forRecord the
// outcome codes of the end record are written and the near-end and
// out-of-range cases may leave two candidates (code 1).
double CC5CurveSegment::FindEndParameter(bool end, CC5Curve** curveInHand, int* code, double* alternative,
                                         bool forRecord) {
  *code = 0;
  // The caller must have checked m_document. Codes: 9 taken from stored data, 8 the near end, 7
  // down to 3 the search stages in order, 2 the best leftover, 1 two candidates, 0 no result, -1 a
  // vertex point without a parameter. A plain query may return a near-end parameter with code 0,
  // so only record callers should rely on the code.
  const V5FileContext* c = m_document->GetFileContext();
  CC5Curve* curve = *curveInHand;
  if (HasDirectCurve()) {
    double t = 0.0;
    const int k = end ? CgmGetEndVertexParam(GetRecordIndex(), m_curveRecordIndex, &t, c)
                      : CgmGetStartVertexParam(GetRecordIndex(), m_curveRecordIndex, &t, c);
    // A stored vertex parameter settles the matter. It is relative to a curve segment, so it is
    // turned into a curve parameter and then unscaled. Only when none is stored does the point
    // search below run.
    if (k != kInvalid) {
      if (curve == nullptr) return kNone;
      *code = 9;
      return curve->UnscaleParameter(curve->GetParameterFromSegment(t, curve->ApplyIndexOffset(k)), 0);
    }
  } else {
    // Without a direct curve the vertex point's own parameter is the answer and no search follows;
    // the -1 makes ComputeEndRecord give up.
    std::unique_ptr<CC5PointOnCurve> point(MakeVertexPoint(end));
    if (point == nullptr) return kNone;
    const double t = point->GetParameter();
    *code = IsNone(t) ? -1 : 9;
    return t;
  }

  // The point search.
  double P[3] = {0.0, 0.0, 0.0};
  if (GetVertexPoint(end, P) != 1 || curve == nullptr) return kNone;
  const double t0 = curve->GetStartParameter();
  const double t1 = curve->GetEndParameter();
  std::unique_ptr<CC5PointOnCurve> pt(MakeVertexPoint(end));
  if (pt == nullptr) return kNone;
  // Keeps the match distance between 0.001 and 0.1: a vertex tolerance of 1e-5 becomes 0.001, one
  // of 0.5 becomes 0.1.
  const double tol = std::clamp(pt->GetTolerance(), 0.001, 0.1);
  // The near end: the curve's end first for the end of the segment.
  const double ta = end ? t1 : t0;
  const double tb = end ? t0 : t1;
  double Ca[3];
  double Cb[3];
  const double d0 = DistanceAt(curve, ta, P, nullptr, Ca);
  double tg = ta;
  double d1 = d0;
  // The matching curve end wins if it lies within tolerance; otherwise the nearer of the two does.
  // With d0 = 5 and d1 = 0.2, tg becomes tb.
  if (d0 > tol) {
    d1 = DistanceAt(curve, tb, P, nullptr, Cb);
    if (d1 < d0) tg = tb;
  } else {
    // Cb is still needed, since the test below compares the two curve ends to see whether the
    // curve is closed.
    DistanceAt(curve, tb, P, nullptr, Cb);
  }
  const double tm = pt->GetMappedParameter();
  const double tp = IsNone(tm) ? tg : curve->UnscaleParameter(tm, 0);
  const double d2 = DistanceAt(curve, tp, P);
  Candidates cands;
  cands.Add(tg, tg == ta ? d0 : d1);

  // Answers early only on an open curve. On a closed one both ends are the same point, so matching
  // an end does not tell which parameter is meant.
  if (d0 <= tol && MathComputeDistance(3, Ca, Cb) > 1e-6) {
    bool inRange = true;
    double lo = 0.0;
    double hi = 0.0;
    if (curve->GetParameterRange(&lo, &hi) != 0 && (tp < lo || tp > hi)) inRange = false;
    if (!forRecord) {
      // The mapped parameter replaces the end only if it fits equally well and is clearly another
      // place. With both distances 0 and tg = 10, tp = 4 gives 4, but tp = 10.0005 gives 10.
      return inRange && d2 <= tol && std::fabs(d0 - d2) < 1e-6 && std::fabs(tg - tp) > 0.001 ? tp : tg;
    }
    // The end stands alone when the mapped parameter is out of range, misses the point, or is
    // practically the same and no better. Otherwise both are kept, the mapped one as the main
    // answer.
    if (!inRange || d2 > tol || (std::fabs(tg - tp) <= 0.001 && d0 <= d2)) {
      *code = 8;
      return tg;
    }
    *code = 1;
    *alternative = tg;
    return tp;
  }

  double tc = tp;
  // A mapped parameter outside the curve's range is checked by projecting the point. IsReversed is
  // asked only on a loop, where it compares senses and does not call back into this search.
  if (tp < t0 - 1e-6 || tp > t1 + 1e-6) {
    // Off a loop the orientation would need these very parameters: taken as
    // not reversed there.
    const bool reversedTest = forRecord || (IsLoop(GetOwner()) && IsReversed(0));
    double tq = 0.0;
    if (reversedTest && curve->ProjectPoint(P, &tq, tol) == 1) {
      if (!forRecord) {
        // The projection wins if the mapped parameter misses the point or both agree to 0.001. If
        // they differ and the mapped one fits, it stays.
        if (d2 > tol || std::fabs(tp - tq) < 0.001) tc = tq;
      } else if (d2 > tol || std::fabs(tp - tq) <= 0.001) {
        tc = tq;
      } else if (DistanceAt(curve, tq, P) <= tol) {
        *code = 1;
        *alternative = tq;
        return tp;
      }
    }
  }
  double Cc[3];
  const double dc = DistanceAt(curve, tc, P, nullptr, Cc);
  cands.Add(tc, dc);
  if (dc <= tol + 1e-6) {
    *code = 7;
    return tc;
  }
  const double t3 = pt->GetParameter();
  // This is the distance of tc, which has just failed. A t3 outside the curve's range keeps it, so
  // it cannot be accepted below and loses the tie in Best().
  double d3 = MathComputeDistance(3, P, Cc);
  if (t0 - 1e-11 <= t3 && t3 <= t1 + 1e-11) d3 = DistanceAt(curve, t3, P);
  cands.Add(t3, d3);
  if (d3 <= tol + 1e-6) {
    *code = 7;
    return t3;
  }
  double lo = t0;
  double hi = t1;
  if (pt->GetParameterRange(&lo, &hi) == 1) {
    lo = curve->UnscaleParameter(lo, 0);
    hi = curve->UnscaleParameter(hi, 0);
  } else {
    // Set again because the failed query may have written to lo and hi.
    lo = t0;
    hi = t1;
  }
  int r = curve->ProjectPointInRange(P, lo, hi, &tc, tol);
  if (r == 1) {
    int e = 0;
    const double d4 = DistanceAt(curve, tc, P, &e);
    cands.Add(tc, d4);
    // A projection within the vertex's range that ends too far away is repeated on the whole
    // curve; a good one keeps the status of its evaluation.
    r = d4 > tol + 1e-6 ? curve->ProjectPoint(P, &tc, tol) : e;
  } else {
    r = curve->ProjectPoint(P, &tc, tol);
  }
  if (r == 1) {
    *code = 7;
    return tc;
  }
  int e = 0;
  double d = DistanceAt(curve, tc, P, &e);
  // The last projection failed, but the parameter it left may still evaluate. From here looser
  // matches count: under 0.5 is enough.
  if (e == 1) {
    cands.Add(tc, d);
    if (d < 0.5) {
      *code = 6;
      return tc;
    }
  }
  const double s0 = curve->GetStartParameter();
  const double s1 = curve->GetEndParameter();
  // Searches one further curve length past the end: a range of 0 to 10 is searched from 0 to 20.
  if (curve->ProjectPointInRange(P, s0, 2.0 * s1 - s0, &tc, tol) == 1) {
    d = DistanceAt(curve, tc, P);
    cands.Add(tc, d);
    if (d <= tol) {
      *code = 5;
      return tc;
    }
  }
  // Tries the mapped parameter with the opposite sign, again accepted below 0.5.
  tc = -curve->UnscaleParameter(pt->GetMappedParameter(), 0);
  d = DistanceAt(curve, tc, P, &e);
  if (e == 1) {
    cands.Add(tc, d);
    if (d < 0.5) {
      *code = 4;
      return tc;
    }
  }
  // A fresh curve entity, which replaces the one in hand.
  pt.reset();
  CC5Curve* fresh = CreateCurve();
  if (fresh != nullptr) {
    // The caller's curve is deleted and its pointer replaced, so callers must go on with the
    // pointer they passed in and keep no copy of the old one.
    delete *curveInHand;
    *curveInHand = curve = fresh;
    if (curve->InvertPoint(P, tg, &tc, tol) == 1) {
      d = DistanceAt(curve, tc, P);
      cands.Add(tc, d);
      if (d <= tol) {
        *code = 3;
        return tc;
      }
    }
  }
  const int best = cands.Best();
  // Last resort: the closest candidate of all stages, provided it lies within 10.0. Beyond that
  // the result is kNone with code 0.
  if (best >= 0 && cands.d[best] < 10.0) {
    *code = 2;
    return cands.t[best];
  }
  return kNone;
}

double CC5CurveSegment::GetStartParameter() {
  if (m_document == nullptr) return kNone;
  if (m_index >= 0 && IsLoop(GetOwner())) {
    const SegmentEndRecord* record = static_cast<CC5Loop*>(GetOwner())->GetEdgeEndRecord(m_index);
    // Only a positive code marks a stored parameter as usable; anything else leads to a new
    // search, whose result is not stored here.
    if (record != nullptr && record->startCode > 0) return record->startParameter;
  }
  CC5Curve* curve = CreateCurve();
  int code = 0;
  double alternative = 0.0;
  const double t = FindEndParameter(false, &curve, &code, &alternative, false);
  // Deletes whatever curve the search left, which may not be the one created above.
  delete curve;
  return t;
}

double CC5CurveSegment::GetEndParameter() {
  if (m_document == nullptr) return kNone;
  if (m_index >= 0 && IsLoop(GetOwner())) {
    const SegmentEndRecord* record = static_cast<CC5Loop*>(GetOwner())->GetEdgeEndRecord(m_index);
    if (record != nullptr && record->endCode > 0) return record->endParameter;
  }
  CC5Curve* curve = CreateCurve();
  int code = 0;
  double alternative = 0.0;
  const double t = FindEndParameter(true, &curve, &code, &alternative, false);
  delete curve;
  return t;
}

// Returns 1 when both ends got a positive code, 0 when one did not, and -1 when a vertex has no
// parameter. After -1 the record may be partly filled. One curve serves both sides, including a
// replacement made during the first.
int CC5CurveSegment::ComputeEndRecord(SegmentEndRecord* record) {
  if (m_document == nullptr || record == nullptr) return 0;
  record->startVertex = GetStartVertexRecord();
  record->endVertex = GetEndVertexRecord();
  CC5Curve* curve = CreateCurve();
  for (int side = 0; side < 2; ++side) {
    const bool end = side == 1;
    int code = 0;
    double alternative = 0.0;
    const double t = FindEndParameter(end, &curve, &code, &alternative, true);
    if (code < 0) {
      delete curve;
      return -1;
    }
    (end ? record->endCode : record->startCode) = code;
    (end ? record->endParameter : record->startParameter) = t;
    if (code == 1) (end ? record->endAlternative : record->startAlternative) = alternative;
    // Curves on a surface also get the surface parameters of each end; a code of 1 adds those of
    // the alternative.
    if (code > 0 && curve != nullptr && curve->IsEdge()) {
      auto* edge = static_cast<CC5Edge*>(curve);
      edge->Eval2D(t, end ? record->endUV : record->startUV, nullptr, nullptr);
      if (code == 1) edge->Eval2D(alternative, end ? record->endAlternativeUV : record->startAlternativeUV, nullptr,
                                  nullptr);
    }
  }
  delete curve;
  return record->startCode > 0 && record->endCode > 0 ? 1 : 0;
}

bool CC5CurveSegment::IsReversed(int kind) {
  if (m_document == nullptr || GetOwner() == nullptr) return false;
  if (IsLoop(GetOwner())) {
    const auto* loop = static_cast<const CC5Loop*>(GetOwner());
    const int s1 = loop->GetCurveSense(GetRecordIndex(), m_index);
    const int s2 = loop->GetEdgeSense(GetRecordIndex(), m_index);
    // On a loop, kind 1 asks for the curve sense, kind 2 for the edge sense, and other kinds
    // whether the two differ. Senses 1 and -1 give false, true and true.
    if (kind == 1) return s1 == -1;
    if (kind == 2) return s2 == -1;
    return s1 != s2;
  }
  if (GetOwner()->GetType() == kCC5CompositeCurveType && kind == 3) {
    // The member's two signs: their product says whether it runs against
    // the composite curve.
    const CgmRecord* record =
        CgmGetTypedRecord(GetOwner()->GetRecordIndex(), kCgmTypeCompositeCurve, m_document->GetFileContext());
    if (record == nullptr) return false;
    const auto* data = static_cast<const CgmCompositeCurveData*>(record->Data);
    // Each member has two signs, at 2 * m_index and the slot after: member 1 uses Values[2] and
    // Values[3]. A product of 1 keeps the parameter direction and -1 flips it; without data p
    // stays 0 and the answer is true.
    int p = 0;
    if (data != nullptr && data->Values != nullptr && m_index >= 0 && m_index < data->Count)
      p = data->Values[2 * m_index] * data->Values[2 * m_index + 1];
    const bool r = IsAfter(GetStartParameter(), GetEndParameter());
    if (p == -1) return !r;
    if (p == 1) return r;
    return true;
  }
  return IsAfter(GetStartParameter(), GetEndParameter());
}

// ---- ranges and boxes ----

int CC5CurveSegment::NormalizeParameterRange(double* start, double* end) {
  if (m_document == nullptr) return 0;
  // Returning 1 means the range can be used, changed or not; 0 is left for a missing document or
  // vertex point.
  if (IsEdgeSegment() == 0 || !IsLoop(GetOwner()) || IsStoredCurveEdgeCurve()) return 1;
  std::unique_ptr<CC5Curve> curve(CreateCurve());
  if (curve == nullptr) return 1;
  const double t0 = curve->GetStartParameter();
  const double t1 = curve->GetEndParameter();
  double A[3];
  double B[3];
  double S[3];
  double E[3];
  curve->Eval(t0, A, nullptr, nullptr);
  curve->Eval(t1, B, nullptr, nullptr);
  if (GetStartPoint(S) != 1 || GetEndPoint(E) != 1) return 0;
  // A value outside the curve's range moves to the curve's end only if that end lies at the
  // vertex, so a range that rightly runs past the end is kept.
  if (*start < t0 && MathComputeDistance(3, A, S) <= 0.001) *start = t0;
  else if (*start > t1 && MathComputeDistance(3, B, S) <= 0.001) *start = t1;
  if (*end < t0 && MathComputeDistance(3, A, E) <= 0.001) *end = t0;
  else if (*end > t1 && MathComputeDistance(3, B, E) <= 0.001) *end = t1;
  const bool reversed = IsReversed(0);
  // The order of the two values must agree with the segment's direction. If it does not, one of
  // them belongs to another turn of the curve.
  if (reversed == IsAfter(*start, *end)) return 1;
  double x = 0.0;
  // On a curve that repeats every 10 with range 0 to 10, a forward segment from 8 to 2 finds its
  // end again at 12 and becomes 8 to 12.
  const int found = *end < t1 ? curve->ProjectPointInRange(E, t1, 2.0 * t1 - t0, &x, 0.001)
                              : curve->ProjectPointInRange(E, t0, t1, &x, 0.001);
  if (found != 1) return 1;
  if (reversed == IsAfter(*start, x)) {
    *end = x;
    return 1;
  }
  const double L = t1 - t0;
  double y = 0.0;
  // If moving the end forward did not help, the start is sought in the curve length before the
  // end, and then the end in the length before the start. A reversed segment from 2 to 8 on the
  // same curve ends up as 2 to -2.
  if (curve->ProjectPointInRange(S, *end - L, *end, &y, 0.001) == 1 && reversed == IsAfter(y, *end)) {
    *start = y;
    return 1;
  }
  if (curve->ProjectPointInRange(E, *start - L, *start, &x, 0.001) != 1 &&
      curve->ProjectPointInRange(E, *start - 1.5 * L, *start, &x, 0.001) != 1)
    return 1;
  if (reversed == IsAfter(*start, x)) *end = x;
  return 1;
}

int CC5EdgeBSplineCurveSegment::NormalizeParameterRange(double* start, double* end) {
  if (CC5Curve* curve = CreateCurve()) {
    const double lo = curve->GetStartParameter();
    const double hi = curve->GetEndParameter();
    delete curve;
    // Clamps without looking at the vertex distance, unlike the base class: with a range of 0 to
    // 10, 10.4 becomes 10. The base class then settles the direction and may move a value out
    // again.
    if (*start < lo) *start = lo;
    else if (*start > hi) *start = hi;
    if (*end < lo) *end = lo;
    else if (*end > hi) *end = hi;
  }
  return CC5CurveSegment::NormalizeParameterRange(start, end);
}

int CC5CurveSegment::GetUVBox(double* umin, double* umax, double* vmin, double* vmax) {
  if (m_document == nullptr || IsEdgeSegment() == 0) return 0;
  double s = GetStartParameter();
  double e = GetEndParameter();
  if (IsNone(s) || IsNone(e)) return 0;
  // Must come before the swap, because it matches start and end with their own vertices.
  NormalizeParameterRange(&s, &e);
  if (IsAfter(s, e)) std::swap(s, e);
  std::unique_ptr<CC5Curve> curve(CreateCurve());
  auto* edge = curve != nullptr && curve->IsEdge() ? static_cast<CC5Edge*>(curve.get()) : nullptr;
  if (edge == nullptr) return 0;
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  const int r = edge->GetUVBounds(s, e, &box[0], &box[1], &box[2], &box[3]);
  // The outputs are written only past this point, so the caller's values survive a failure.
  if (r == 0) return 0;
  if (box[0] > box[1]) std::swap(box[0], box[1]);
  if (box[2] > box[3]) std::swap(box[2], box[3]);
  *umin = box[0];
  *umax = box[1];
  *vmin = box[2];
  *vmax = box[3];
  return r;
}

CC5Entity** AllocatePointerArray(int n) {
  if (n < 0) return nullptr;
  // One extra zeroed slot, so the array ends in a null pointer even when n is 0. It comes from
  // calloc and must be released with free.
  return static_cast<CC5Entity**>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(CC5Entity*)));
}
