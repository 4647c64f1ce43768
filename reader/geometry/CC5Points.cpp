/*
 * Answers position, parameter, colour and feature queries for the points of a part by reading
 * their records through the document's file context. Points on a curve or surface make their
 * carrier entity for one query, convert the stored parameters with it and delete it when the query
 * ends. The Cgm readers tested against 0 here report success with 0, while the point methods
 * report it with 1, so statuses are turned round on the way out. The colour and feature searches
 * go from the point to its owning group, then through the B-rep map to a spec object.
 */
#include "catv5/reader/CC5Points.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/CgmNavigation.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Group.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomParamMaps.h"
#include "catv5/reader/CC5Surface.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/GeomPoints.h"
#include "reader/spec/C5GraphicAttributeSet.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

// The answer for a missing parameter. ScaledParameter tests for it with ==, so it has to be passed
// on exactly, without scaling or rounding.
constexpr double kNoPointParameter = -1e38;
// As a 32-bit int this is -2147483647. GetParameter compares the segment number it reads with it,
// and GetMapKind returns it when there is no kind.
constexpr int kNoPointSegment = static_cast<int>(0x80000001u);

void SetRgb(int rgb[3], int r, int g, int b) {
  rgb[0] = r;
  rgb[1] = g;
  rgb[2] = b;
}

// A component of -1 means not set, so a colour counts only when none of the three is -1.
bool AllSet(const int rgb[3]) { return rgb[0] != -1 && rgb[1] != -1 && rgb[2] != -1; }

// Both read options must be on, specifications and graphic properties; with either off, the colour
// queries keep their default colour and return 0.
bool ReadsGraphicsOf(const CC5PartInside* document) {
  if (document == nullptr) return false;
  const V5FileContext* c = document->GetFileContext();
  return V5FileGetReadSpecifications(c) != 0 && V5FileGetReadGraphicProperties(c) != 0;
}

// The record tag whose feature colours the point: its owner's (the group).
std::int32_t OwnerTag(const CC5Entity* point) {
  // A point without an owner stands in for itself, so there is a record tag to look up in either
  // case.
  const CC5Entity* owner = point->GetOwner();
  return (owner != nullptr ? owner : point)->GetRecordTag();
}

}  // namespace

// Tries the sources in a fixed order: the CGR graphic attribute, the CGR object colour, then the
// colour of the feature. The default is written first, so a caller gets a usable colour even when
// the result is 0.
int CC5GetPointColor(const CC5Entity* point, int rgb[3], int* found) {
  *found = 0;
  SetRgb(rgb, 243, 254, 177);
  CC5PartInside* document = point->GetDocument();
  if (!ReadsGraphicsOf(document)) return 0;
  const std::int32_t ownerTag = OwnerTag(point);
  const int index = document->GetObjectFeatureIndex(ownerTag);
  if (document->HasCgrVisualData()) {
    CC5GraphicAttributeSet set(CC5GraphicAttributeSet::kDefaultFlags, CC5GraphicAttributeSet::kDefaultColor);
    if (document->FindCgrGraphicAttribute(&set, point, ownerTag, index)) {
      const std::uint32_t word = set.GetColorWord();
      // Red is the top byte, then green, then blue; the lowest byte is not used here. A word of
      // 0xF3FEB100 gives 243, 254, 177.
      SetRgb(rgb, static_cast<int>((word >> 24) & 0xFFu), static_cast<int>((word >> 16) & 0xFFu),
             static_cast<int>((word >> 8) & 0xFFu));
      *found = 1;
      return 1;
    }
    // Read into a separate array, so that a partly filled answer does not disturb the default in
    // rgb before the feature colour is tried.
    int cgr[3] = {-1, -1, -1};
    if (document->FindCgrObjectColor(ownerTag, cgr, 2, -1) && AllSet(cgr)) {
      SetRgb(rgb, cgr[0], cgr[1], cgr[2]);
      *found = 1;
      return 1;
    }
  }
  // Both -1 (no B-rep map block or no feature for the tag) and 0 (no feature block) end here with
  // the default colour.
  if (index < 1) return 0;
  const int r = document->GetFeatureColor(index, rgb);
  // The found flag follows from the components and the return value from the feature query, so a
  // caller should not take one for the other.
  if (AllSet(rgb)) *found = 1;
  return r == 1 ? 1 : 0;
}

// Unlike CC5GetPointColor, this does not look at CGR data; the colour comes from the spec object
// of the owner's feature alone.
int CC5GetPointVisualColor(const CC5Entity* point, int rgb[3], int* found) {
  *found = 0;
  SetRgb(rgb, 255, 255, 255);
  CC5PartInside* document = point->GetDocument();
  if (!ReadsGraphicsOf(document)) return 0;
  const int index = document->GetObjectFeatureIndex(OwnerTag(point));
  if (index == 0) return 0;
  const CC5SpecObject* o = CC5SpecBlock::GetObjectById(document->GetSpecBlock(), index);
  if (o == nullptr) return 0;
  CC5SpecObject::GetInheritedColor(o, index, "VPPoint", rgb, nullptr);
  // An incomplete colour stays in rgb as it was read, so callers must look at the result before
  // using it.
  if (!AllSet(rgb)) return 0;
  *found = 1;
  return 1;
}

CC5Point::CC5Point(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner)
    : CC5Entity(recordIndex, owner) {
  // The owner's document takes precedence; the argument serves only when the base constructor has
  // left the document null.
  if (m_document == nullptr) m_document = document;
}

int CC5Point::GetPosition(double P[3]) {
  if (m_document == nullptr) return 0;
  return CgmGetPointCoordinates(GetRecordIndex(), P, m_document->GetFileContext()) == 0 ? 1 : 0;
}

int CC5Point::GetCoordinates(double* x, double* y, double* z) {
  double p[3] = {0.0, 0.0, 0.0};
  const int read = GetPosition(p);
  // A failed read may have written some coordinates already, so they are reset to keep the outputs
  // at zero on failure.
  if (read != 1) p[0] = p[1] = p[2] = 0.0;
  *x = p[0];
  *y = p[1];
  *z = p[2];
  return read == 1 ? 1 : 0;
}

CC5PointOnCurve::CC5PointOnCurve(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner)
    : CC5Entity(recordIndex, owner) {
  if (m_document == nullptr) m_document = document;
}

// Returns a new curve that the caller deletes, as the queries below do through unique_ptr. The
// point is its owner only while it is created; afterwards the owner is cleared, so the curve no
// longer refers to the point.
CC5Curve* CC5PointOnCurve::GetCurve() {
  if (m_document == nullptr) return nullptr;
  const V5FileContext* c = m_document->GetFileContext();
  auto* curve = CC5EntityAs<CC5Curve>(
      m_document->CreateCurve(CgmGetEdgeCurveType(GetRecordIndex(), c), CgmGetEdgeCurve(GetRecordIndex(), c), this));
  if (curve != nullptr) curve->SetOwner(nullptr);
  return curve;
}

// The record stores a segment number and a parameter local to that segment. The number is shifted
// by the curve's index offset, the pair becomes one parameter along the whole curve, and unscaling
// comes last. ScaledParameter undoes just that last step.
double CC5PointOnCurve::GetParameter() {
  if (m_document == nullptr) return kNoPointParameter;
  double t = 0.0;
  const int s = CgmGetPointOnCurveParam(GetRecordIndex(), &t, m_document->GetFileContext());
  if (s == kNoPointSegment) return kNoPointParameter;
  std::unique_ptr<CC5Entity> entity(GetCurve());
  auto* curve = dynamic_cast<CC5Curve*>(entity.get());
  if (curve == nullptr) return kNoPointParameter;
  return curve->UnscaleParameter(curve->GetParameterFromSegment(t, curve->ApplyIndexOffset(s)), 0);
}

double CC5PointOnCurve::GetTolerance() const {
  double tol = 0.001;
  // A nonzero status restores 0.001, in case the failed read has changed the value.
  if (m_document != nullptr && CgmGetFirstChildParamMapTolerance(GetRecordIndex(), &tol, m_document->GetFileContext()) != 0)
    tol = 0.001;
  return tol;
}

// The first child's parameter map is queried in the curve's scaled parameter, so
// GetMappedParameter and GetParameterRange both start here. *t is written only on success.
bool CC5PointOnCurve::ScaledParameter(double* t) {
  const double p = GetParameter();
  if (p == kNoPointParameter) return false;
  std::unique_ptr<CC5Entity> entity(GetCurve());
  auto* curve = dynamic_cast<CC5Curve*>(entity.get());
  if (curve == nullptr) return false;
  *t = curve->ScaleParameter(p, 0);
  return true;
}

double CC5PointOnCurve::GetMappedParameter() {
  double t = 0.0;
  double s = 0.0;
  if (!ScaledParameter(&t)) return kNoPointParameter;
  // Reading m_document without a test relies on ScaledParameter having succeeded, since
  // GetParameter gives the missing value when the document is null.
  if (CgmApplyFirstChildParamMap(GetRecordIndex(), t, &s, m_document->GetFileContext()) != 0) return kNoPointParameter;
  return s;
}

int CC5PointOnCurve::GetParameterRange(double* low, double* high) {
  double t = 0.0;
  double a = 0.0;
  double b = 0.0;
  if (!ScaledParameter(&t)) return 0;
  // The range ends can come in descending order, hence the sorting below: a = 5 and b = 2 give low
  // 2 and high 5. On failure low and high are left alone.
  if (CgmGetFirstChildParamMapTargetRange(GetRecordIndex(), t, &a, &b, m_document->GetFileContext()) != 0) return 0;
  *low = std::min(a, b);
  *high = std::max(a, b);
  return 1;
}

int CC5PointOnCurve::GetMapKind() const {
  std::int32_t kind = 0;
  if (m_document == nullptr || CgmGetFirstChildParamMapKind(GetRecordIndex(), &kind, m_document->GetFileContext()) != 0)
    return kNoPointSegment;
  return kind;
}

int CC5PointOnCurve::GetPosition(double P[3]) {
  std::unique_ptr<CC5Entity> entity(GetCurve());
  auto* curve = dynamic_cast<CC5Curve*>(entity.get());
  if (curve == nullptr) return 0;
  // The result is the curve's own evaluation status, handed on unchanged.
  return curve->Eval(GetParameter(), P, nullptr, nullptr);
}

CC5PointOnSurface::CC5PointOnSurface(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner)
    : CC5Entity(recordIndex, owner) {
  if (m_document == nullptr) m_document = document;
}

CC5PointOnSurface::~CC5PointOnSurface() {
  if (m_document == nullptr) return;
  FeatureInterpretationContext* context = m_document->GetFeatureContext();
  if (context == nullptr) return;
  const V5FileContext* c = m_document->GetFileContext();
  const int surface = CgmGetFirstChild(GetRecordIndex(), c);
  // Drops the feature context's cached object under the surface record's tag when the point goes.
  // This needs the document and its file context, so it is done here in the destructor, and a
  // record without a first child is skipped.
  if (surface >= 0) context->SetCachedObject(CgmGetRecordTag(surface, c), nullptr);
}

CC5Surface* CC5PointOnSurface::GetSurface() {
  if (m_document == nullptr) return nullptr;
  const V5FileContext* c = m_document->GetFileContext();
  return CC5EntityAs<CC5Surface>(m_document->CreateSurface(CgmGetFaceSurfaceType(GetRecordIndex(), c),
                                                           CgmGetFirstChild(GetRecordIndex(), c), this));
}

// The surface's unscaling turns the stored pair into the values its Eval expects in GetPosition.
// Neither output is written unless both the parameters and the surface are available.
int CC5PointOnSurface::GetUV(double* u, double* v) {
  if (m_document == nullptr) return 0;
  double su = 0.0, sv = 0.0;
  if (CgmGetPointOnSurfaceParams(GetRecordIndex(), &su, &sv, m_document->GetFileContext()) != 0) return 0;
  std::unique_ptr<CC5Entity> made(GetSurface());
  auto* surface = dynamic_cast<CC5Surface*>(made.get());
  if (surface == nullptr) return 0;
  *u = surface->UnscaleUParameter(su, 0);
  *v = surface->UnscaleVParameter(sv, 0);
  return 1;
}

int CC5PointOnSurface::GetPosition(double P[3]) {
  double u = 0.0, v = 0.0;
  const int r = GetUV(&u, &v);
  if (r != 1) return r;
  // GetUV has already deleted the surface it used, so a second one is made for the evaluation.
  std::unique_ptr<CC5Entity> made(GetSurface());
  auto* surface = dynamic_cast<CC5Surface*>(made.get());
  if (surface == nullptr) return 0;
  return surface->Eval(u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
}

char* CC5PointOnSurface::GetFeatureName() const {
  const std::int32_t tag = FindReportFeature();
  if (tag != 0 && m_document != nullptr) {
    FeatureInterpretationContext* context = m_document->GetFeatureContext();
    if (context != nullptr) return context->GetElementFeatureName(tag, 0, 1);
  }
  return CC5Entity::GetFeatureName();
}

namespace {

int ReportName(const CC5SpecObject* o) {
  // The value starts at -1, while a node name without digits gives n = 0. A ReportName that is not
  // filled in therefore does not match such a name.
  std::int32_t value = -1;
  CC5SpecObject::GetAttributeInt(o, "ReportName", &value);
  return value;
}

int ListCount(const CC5SpecObject* o, const char* name) {
  CC5SpecVal* value = nullptr;
  // The return value of the attribute query serves as the number of entries; the value pointer is
  // needed only for the call.
  return CC5SpecObject::GetAttributeValue(o, name, kCC5SpecValSpecObject, &value);
}

}  // namespace

std::int32_t CC5PointOnSurface::FindReportFeature() const {
  if (m_document == nullptr) return 0;
  const V5FileContext* c = m_document->GetFileContext();
  if (V5FileGetReadSpecifications(c) == 0) return 0;
  // Only points whose topmost owner is a sketch group have a report feature; for others the answer
  // is 0 and GetFeatureName falls back to the entity's name.
  const auto* group = dynamic_cast<const CC5Group*>(GetTopOwner());
  if (group == nullptr || group->IsSketch() == 0) return 0;
  CC5MfBrpBlock* brep = m_document->GetBrepBlock();
  if (m_document->GetSpecBlock() == nullptr || brep == nullptr) return 0;
  // Up the first parents until a record the B-rep map knows; the walk is
  // bounded by the record count so that a cycle of parents ends.
  CC5MfBrpNode* node = nullptr;
  int at = GetRecordIndex();
  for (int steps = 0; node == nullptr; ++steps) {
    if (steps > c->RecordCount) return 0;
    at = CgmGetLinkedRecord(c, at, 0);
    if (at < 0 || CgmGetRecord(at, c) == nullptr) return 0;
    node = CC5MfBrpBlock::FindNodeByCellTag(brep, CgmGetRecordTag(at, c));
  }
  // 39 and 40 are the two type codes accepted as a set among the members of the sketch's feature.
  return CC5FindReportFeatureOfNode(m_document, group, node, 39, 40);
}

// Matches the number in the node's name against the ReportName of the members of the group's
// feature, and returns the tag of the member that matches or contains the match.
std::int32_t CC5FindReportFeatureOfNode(CC5PartInside* document, const CC5Group* group, const CC5MfBrpNode* node,
                                        int setCode, int otherSetCode) {
  CC5MfBrpBlock* brep = document != nullptr ? document->GetBrepBlock() : nullptr;
  if (brep == nullptr || group == nullptr || node == nullptr) return 0;
  // The name's bytes hold zeros (a 4-byte value comes first): its length
  // decides, and the decimal digits from the fifth character give n.
  const int length = CC5MfBrpNode::GetNameLength(node);
  if (length <= 0) {
    if (CC5MfBrpNode::GetChildCount(node) <= 0) return 0;
    // A nameless node has no number to match, so its first child's scope names the feature
    // directly.
    return CC5MfBrpNode::GetScopeFeatureTag(CC5MfBrpNode::GetChild(node, 0));
  }
  // Reading stops at the first non-digit or after ten digits. In a name of length 7 whose
  // characters 4 to 6 are '1', '2' and 'a', n goes from 0 to 1 to 12 and the letter ends it.
  int n = 0;
  for (int k = 4; k < length && k < 14; ++k) {
    const unsigned char ch = CC5MfBrpNode::GetNameChar(node, k);
    if (ch < '0' || ch > '9') break;
    n = n * 10 + (ch - '0');
  }
  const CC5SpecObject* f = CC5SpecBlock::GetObjectById(
      document->GetSpecBlock(), CC5MfBrpBlock::GetFeatureTagForCell(brep, group->GetRecordTag()));
  const int members = ListCount(f, "_FtrList");
  if (members <= 0) return 0;
  for (int i = 0; i < members; ++i) {
    const CC5SpecObject* m = CC5SpecObject::GetAttributeObject(f, "_FtrList", i);
    if (m == nullptr) continue;
    const int code = CC5SpecObject::GetTypeCode(m);
    if (CC5SpecObject::GetTypeFamily(m) == 12 && (code == setCode || code == otherSetCode)) {
      const int inner = ListCount(m, "_FtrList");
      // An empty set ends the whole search with 0; the members after it are not looked at.
      if (inner <= 0) return 0;
      for (int k = 0; k < inner; ++k) {
        const CC5SpecObject* g = CC5SpecObject::GetAttributeObject(m, "_FtrList", k);
        if (g != nullptr && CC5SpecObject::GetTypeCode(g) == 43 && CC5SpecObject::GetTypeFamily(g) == 12 &&
            ReportName(g) == n)
          return CC5SpecObject::GetTag(m);
      }
    }
    // Reached by members that are no set and by sets without a matching element; either can still
    // match by its own ReportName.
    if (ReportName(m) == n) return CC5SpecObject::GetTag(m);
  }
  return 0;
}

int CC5Point::GetColor(int rgb[3], int* found) { return CC5GetPointColor(this, rgb, found); }
int CC5Point::GetVisualColor(int rgb[3], int* found) { return CC5GetPointVisualColor(this, rgb, found); }
int CC5PointOnCurve::GetColor(int rgb[3], int* found) { return CC5GetPointColor(this, rgb, found); }
int CC5PointOnCurve::GetVisualColor(int rgb[3], int* found) { return CC5GetPointVisualColor(this, rgb, found); }
int CC5PointOnSurface::GetColor(int rgb[3], int* found) { return CC5GetPointColor(this, rgb, found); }
int CC5PointOnSurface::GetVisualColor(int rgb[3], int* found) { return CC5GetPointVisualColor(this, rgb, found); }
