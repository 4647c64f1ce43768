// The part's entity factories: the record type names the reader class, the
// class's maker builds it, and an entity made without owner stands directly
// under the part.
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmNavigation.h"
#include "reader/geomlib/GeomHelix.h"
#include "reader/geometry/CC5GeometryMakers.h"
#include "reader/geometry/CC5TopologyMakers.h"
#include "reader/geometry/CC5GroupMakers.h"

namespace {

// The one curve type for which CC5FactoryClassName looks at the record itself after the table row
// is found.
constexpr int kSpiralHelixType = 105;

// One row serves two factory kinds: the first name answers for a curve or face, the second for the
// segment or surface built on the same type number.
struct ClassRow {
  int type;
  const char* first;   // curve or face
  const char* second;  // curve segment or surface
};

// Type 105's row is the helix; the spiral is chosen by its limits.
constexpr ClassRow kCurveClasses[] = {
    {100, "CC5Line", "CC5LineSegment"},
    {101, "CC5Arc", "CC5ArcSegment"},
    {102, "CC5Ellipse", "CC5EllipseSegment"},
    {105, "CC5Helix", "CC5HelixSegment"},
    {106, "CC5Helix", "CC5HelixSegment"},
    {110, "CC5ProcCurve", "CC5ProcCurveSegment"},
    {120, "CC5PolynomialCurve", "CC5PolynomialCurveSegment"},
    {130, "CC5BSplineCurve", "CC5BSplineCurveSegment"},
    {150, "CC5EdgeLine", "CC5EdgeLineSegment"},
    {151, "CC5EdgeArc", "CC5EdgeArcSegment"},
    {152, "CC5EdgeEllipse", "CC5EdgeEllipseSegment"},
    {153, "CC5EdgeParabola", "CC5EdgeParabolaSegment"},
    {154, "CC5EdgeHyperbola", "CC5EdgeHyperbolaSegment"},
    {155, "CC5EdgeEquCurve", "CC5EdgeEquCurveSegment"},
    {160, "CC5EdgePolynomialCurve", "CC5EdgePolynomialCurveSegment"},
    {170, "CC5EdgeBSplineCurve", "CC5EdgeBSplineCurveSegment"},
};

// Numbers missing between 200 and 251, such as 213 or 220, pass the range test in
// CC5FactoryClassName but find no row, so they get no class.
constexpr ClassRow kSurfaceClasses[] = {
    {200, "CC5PlanarFace", "CC5Plane"},
    {201, "CC5CylindricalFace", "CC5Cylinder"},
    {202, "CC5ConicalFace", "CC5Cone"},
    {203, "CC5SphericalFace", "CC5Sphere"},
    {204, "CC5ToricFace", "CC5Torus"},
    {210, "CC5ExtrudeFace", "CC5Extrude"},
    {211, "CC5RevolveFace", "CC5Revolve"},
    {212, "CC5SweepFace", "CC5Sweep"},
    {214, "CC5OffsetFace", "CC5OffsetSurface"},
    {215, "CC5ProcOffsetFace", "CC5ProcOffsetSurface"},
    {216, "CC5FilletCRFace", "CC5FilletCR"},
    {231, "CC5BSplineFace", "CC5BSplineSurface"},
    {241, "CC5FilletFace", "CC5Fillet"},
    {242, "CC5DraftFace", "CC5DraftSurface"},
    {243, "CC5RuleFace", "CC5RuleSurface"},
    {244, "CC5ChamferFace", "CC5ChamferSurface"},
    {245, "CC5NonLinTrfFace", "CC5NonLinTrfSurface"},
    {246, "CC5LinTrfFace", "CC5LinTrfSurface"},
    {251, "CC5SpecFace", "CC5SpecSurface"},
};

// The array size is deduced, so a row can be added to either table without touching a count. The
// scan is linear and stops at the first row of that type.
template <std::size_t N>
const ClassRow* FindRow(const ClassRow (&rows)[N], int type) {
  for (const ClassRow& row : rows)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

// Answers a string literal, which the caller must not free, or null when the type has no class.
// recordIndex is the curve's record for kCurve and the edge's record for kCurveSegment; it matters
// for type 105 alone.
const char* CC5FactoryClassName(CC5FactoryKind kind, int type, std::int32_t recordIndex,
                                const V5FileContext* context) {
  const bool curves = kind == CC5FactoryKind::kCurve || kind == CC5FactoryKind::kCurveSegment;
  // The kind picks the range as well as the table: type 200 asked for as a curve gives null,
  // though it is a valid face. Type 103 passes here and gives null for want of a row.
  if (curves ? (type < 100 || type > 170) : (type < 200 || type > 251)) return nullptr;
  const ClassRow* row = curves ? FindRow(kCurveClasses, type) : FindRow(kSurfaceClasses, type);
  if (row == nullptr) return nullptr;
  const bool first = kind == CC5FactoryKind::kCurve || kind == CC5FactoryKind::kFace;
  // Without a context the limits cannot be read, so type 105 then falls through to its helix row.
  if (type == kSpiralHelixType && context != nullptr) {
    // A segment arrives with its edge's record, so the curve has to be fetched from the edge
    // before its limits are checked.
    const int curve = kind == CC5FactoryKind::kCurve ? recordIndex : CgmGetEdgeCurve(recordIndex, context);
    if (CgmCheckSpiralLimits(curve, context) == 1) return first ? "CC5Spiral" : "CC5SpiralSegment";
  }
  return first ? row->first : row->second;
}

namespace {

// The curve, surface, face and segment classes come with their own readers;
// until a class is built its factory answers null.
CC5EntityMaker ScanMakers(const char* className) {
  // The first registry that knows the name wins: topology, then groups, then geometry. Null from
  // the last one means that no maker exists.
  if (CC5EntityMaker face = CC5FindTopologyMaker(className)) return face;
  if (CC5EntityMaker groups = CC5FindGroupMaker(className)) return groups;
  return CC5FindGeometryMaker(className);
}

// The makers of the classes the factories name, looked up once and then found
// by hashing the name: every entity made asks for its class.
class MakerIndex {
public:
  // CC5Helix and its segment stand in two rows, 105 and 106; emplace keeps the first entry and
  // ignores the repeat.
  MakerIndex() {
    for (const ClassRow& row : kCurveClasses) Add(row);
    for (const ClassRow& row : kSurfaceClasses) Add(row);
    // These names come from no table row, so they are added by hand.
    for (const char* name : {"CC5Spiral", "CC5SpiralSegment", "CC5PointOnCurve", "CC5Skin", "CC5Solid"}) Add(name);
  }
  // The maker, or false when the class is not among the indexed ones.
  bool Find(const char* className, CC5EntityMaker* maker) const {
    // The view hashes and compares the characters, not the address, so any pointer to the same
    // text finds the entry.
    const auto at = makers_.find(std::string_view(className));
    // A class indexed with a null maker still counts as found. This way a known class that cannot
    // be built is not scanned for again.
    if (at == makers_.end()) return false;
    *maker = at->second;
    return true;
  }

private:
  void Add(const ClassRow& row) {
    Add(row.first);
    Add(row.second);
  }
  // The key does not copy the text, so a name added here must outlive the index; the string
  // literals used above do.
  void Add(const char* name) { makers_.emplace(std::string_view(name), ScanMakers(name)); }
  std::unordered_map<std::string_view, CC5EntityMaker> makers_;
};

}  // namespace

CC5EntityMaker CC5FindEntityMaker(const char* className) {
  if (className == nullptr) return nullptr;
  // Built on the first call and constant from then on. A maker that became available later under
  // an indexed name would not be noticed.
  static const MakerIndex index;
  CC5EntityMaker maker = nullptr;
  return index.Find(className, &maker) ? maker : ScanMakers(className);
}

// The common end of the four factories. A null maker, or a maker that builds nothing, gives null.
CC5Entity* CC5PartInside::MakeEntity(CC5EntityMaker maker, std::int32_t recordIndex, std::int32_t curveRecordIndex,
                                     CC5Entity* owner) {
  if (maker == nullptr) return nullptr;
  CC5Entity* made = maker(recordIndex, curveRecordIndex, owner != nullptr ? owner : this);
  if (made != nullptr && owner == nullptr) made->SetOwner(nullptr);
  return made;
}

CC5Entity* CC5PartInside::CreateCurve(int type, std::int32_t recordIndex, CC5Entity* owner) {
  const char* name = CC5FactoryClassName(CC5FactoryKind::kCurve, type, recordIndex, &m_context);
  return name == nullptr ? nullptr : MakeEntity(CC5FindEntityMaker(name), recordIndex, recordIndex, owner);
}

// The edge index decides the class and becomes the entity's own record; the curve index is just
// passed to the maker. For type 105 the limits checked are those of the curve found through the
// edge.
CC5Entity* CC5PartInside::CreateCurveSegment(int curveType, std::int32_t edgeRecordIndex,
                                             std::int32_t curveRecordIndex, CC5Entity* owner) {
  const char* name = CC5FactoryClassName(CC5FactoryKind::kCurveSegment, curveType, edgeRecordIndex, &m_context);
  return name == nullptr ? nullptr : MakeEntity(CC5FindEntityMaker(name), edgeRecordIndex, curveRecordIndex, owner);
}

CC5Entity* CC5PartInside::CreateFace(int type, std::int32_t recordIndex, CC5Entity* owner) {
  const char* name = CC5FactoryClassName(CC5FactoryKind::kFace, type, recordIndex, &m_context);
  return name == nullptr ? nullptr : MakeEntity(CC5FindEntityMaker(name), recordIndex, recordIndex, owner);
}

CC5Entity* CC5PartInside::CreateSurface(int type, std::int32_t recordIndex, CC5Entity* owner) {
  const char* name = CC5FactoryClassName(CC5FactoryKind::kSurface, type, recordIndex, &m_context);
  return name == nullptr ? nullptr : MakeEntity(CC5FindEntityMaker(name), recordIndex, recordIndex, owner);
}
