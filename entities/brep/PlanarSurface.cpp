/*
 * Turns a plane's origin, axes, factors and limits into records, in one of two forms. A support
 * plane is one geometry object laid out from the stored data; a named plane is a feature object
 * plus 33 linked geometry objects that form a square face. CreateEntity stores the data, picks the
 * form and builds it, and EmitBody later writes each object in the layout of the part's release
 * index. Layout and emission share the object numbering and the order of the pieces, so a change
 * to one needs the same change in the other. The attribute setters work on the feature object, so
 * they need a named plane that has been built.
 */
#include "entities/brep/PlanarSurface.h"

#include <cstring>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "entities/brep/Bodies.h"
#include "journal/JournalFormat.h"
#include "entities/AttributeCodes.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;
namespace journal = catv5::journal;

using namespace catv5::attributes;

namespace {

// Half the side of the named plane's square face, in the plane's parameters.
constexpr double kBound = 1000000.0;

// "VPGlobal": the form character ('A' long, '9' short) and the show character.
constexpr std::size_t kFormChar = 3;
constexpr std::size_t kShowChar = 7;

// ----- the named plane's 33 geometry objects -----

enum class Piece : std::uint8_t { Plane, PLine, EdgeCurve, StartPoint, EndPoint, VertexPoint, Vertex, Edge, Loop,
                                  Face, Shell, Body };

// The rows of the table below stand in the order of Piece, because LayOutNamedPlane picks a row by
// the enum's value; a new piece needs its row at the same position.
struct ObjectKind {
  std::uint16_t typeWordUpToR9;
  std::uint16_t typeWordFromR10;
  std::uint8_t pair;
};

// By Piece.
constexpr ObjectKind kObjectKinds[] = {
    {200, 39, 0x03}, {150, 24, 0x03}, {192, 36, 0x03}, {14, 6, 0x03},   {14, 6, 0x03},   {13, 5, 0x03},
    {510, 93, 0x03}, {511, 94, 0x03}, {521, 98, 0x03}, {512, 95, 0x83}, {520, 97, 0x03}, {500, 91, 0x13},
};

// 1 plane, 4 p-lines, 4 triples of edge curve and end points (12), 4 pairs of vertex point and
// vertex (8), 4 edges, then loop, face, shell and body: 1 + 4 + 12 + 8 + 4 + 4 = 33.
constexpr int kObjectCount = 33;
constexpr int kPlaneObject = 1;
constexpr int kLoopObject = 30;
constexpr int kFaceObject = 31;
constexpr int kShellObject = 32;
constexpr int kBodyObject = 33;

// Object numbers (from 1) of the pieces of side i and corner j (both from 1).
constexpr int PLineObject(int i) { return 1 + i; }
// Each side takes three numbers in a row, so side 2 has edge curve 9, start point 10 and end point
// 11.
constexpr int EdgeCurveObject(int i) { return 6 + 3 * (i - 1); }
constexpr int StartPointObject(int i) { return EdgeCurveObject(i) + 1; }
constexpr int EndPointObject(int i) { return EdgeCurveObject(i) + 2; }
// Each corner takes two numbers in a row: corner 3 has vertex point 22 and vertex 23.
constexpr int VertexPointObject(int j) { return 18 + 2 * (j - 1); }
constexpr int VertexObject(int j) { return VertexPointObject(j) + 1; }
constexpr int EdgeObject(int i) { return 25 + i; }
// Side i runs from corner i to the next corner.
constexpr int NextCorner(int j) { return j % 4 + 1; }
// Corner j joins the end of the side before it and the start of its own side;
// corner 1 names the start of side 1 first.
constexpr int CornerFirstPoint(int j) { return j == 1 ? StartPointObject(1) : EndPointObject(j - 1); }
// Corner 3 joins object 11 (end of side 2) and object 13 (start of side 3); corner 1 joins 7
// (start of side 1) and 17 (end of side 4), which closes the square.
constexpr int CornerSecondPoint(int j) { return j == 1 ? EndPointObject(4) : StartPointObject(j); }

// The pieces that occur once (plane, loop, face, shell, body) carry index 0, which must not be
// used to look up a side or a corner.
struct ObjectRole {
  Piece piece;
  int index;  // side or corner, from 1
};

// The inverse of the numbering functions above; both must change together. Object 13 gives (13 -
// 6) / 3 + 1 = side 3 and remainder 1, its start point; object 24 gives remainder 0 and corner 4,
// its vertex point. The number must be 1 to 33: a larger one is taken as the body.
ObjectRole RoleOf(int object) {
  if (object == kPlaneObject) return {Piece::Plane, 0};
  if (object <= 5) return {Piece::PLine, object - 1};
  if (object <= 17) {
    const int side = (object - 6) / 3 + 1;
    static constexpr Piece kCurveTriple[3] = {Piece::EdgeCurve, Piece::StartPoint, Piece::EndPoint};
    return {kCurveTriple[(object - 6) % 3], side};
  }
  if (object <= 25) return {(object - 18) % 2 == 0 ? Piece::VertexPoint : Piece::Vertex, (object - 18) / 2 + 1};
  if (object <= 29) return {Piece::Edge, object - 25};
  if (object == kLoopObject) return {Piece::Loop, 0};
  if (object == kFaceObject) return {Piece::Face, 0};
  if (object == kShellObject) return {Piece::Shell, 0};
  return {Piece::Body, 0};
}

// Side i of the square: its point and direction in the plane's parameters.
struct Side {
  double ou, ov, du, dv;
};
// With the parameter running from -kBound to kBound, each side ends where the next begins. Side 1
// goes from (-kBound, -kBound) to (kBound, -kBound), side 2 on to (kBound, kBound), and side 4
// returns to the first corner. A changed sign or order would break the corner links.
constexpr Side kSides[4] = {
    {0.0, -kBound, 1.0, 0.0}, {kBound, 0.0, 0.0, 1.0}, {0.0, kBound, -1.0, 0.0}, {-kBound, 0.0, 0.0, -1.0}};

// The 8 bytes that p-lines carry between point and direction before release index 8.
constexpr std::uint8_t kPLineFiller[8] = {0xCD, 0xF8, 0xCE, 0xFE, 0xCD, 0xF8, 0xCE, 0xFE};

// ----- the feature object -----

constexpr const char* kPlaneClassTag = "808B2A0000";
constexpr const char* kPlaneName = "GSMPlane";
constexpr std::uint8_t kNamedPlaneFlags = 17;
constexpr std::uint32_t kCompactSlot = 36;
constexpr std::uint32_t kByTypeIdSlot = 82;
constexpr const char* kUnnamedPrefix = "Plane.";
// "VPGlobal" at release index 0 and from 1: no layer, shown.
constexpr const char* kFirstReleaseGlobal = "8EE9842200";
constexpr const char* kGlobal = "8EEA84C4FF00";

// BuildFeature appends these rows in this order, and the alias is then found by its position, not
// its name.
constexpr FixedAttribute kPlaneAttributes[] = {
    {"VisuGraph", "8020180000E8C01C", "8001000020FE"},
    {"TypeObject", "808A2A0000E8D41A", "FEFE"},
    {"Activity", "D76BE9D41704", "FEFE"},
    {"NewActivity", "D76DE9D40804", "FEFE"},
    {"_AlgorithmConfiguration", "8023180000E8E00A", "FEFE"},
    {"MMAlias", "8025180000E8C012", "FE"},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE"},
};
// Position of "MMAlias" in the table above, from 0; inserting a row before it means raising this
// number.
constexpr std::size_t kAliasAttribute = 5;

// The configuration's ids and link codes.
constexpr const char* kConfigurationIds[6] = {"808A2A0000", "80E96A4749", "80E96A4749",
                                              "802FD479A6", "8019180000", "801B180000"};

// "VPLine": mask bits of colour, line type and thickness.
constexpr std::uint8_t kLineColourBit = 0x01;
constexpr std::uint8_t kLineTypeBit = 0x08;
constexpr std::uint8_t kLineThicknessBit = 0x10;

// The cast keeps the low byte, so callers pass 0 to 255; the setters check their ranges before a
// value gets here.
std::string Hex(int value) {
  std::string out;
  AppendHexByte(static_cast<std::uint8_t>(value), out);
  return out;
}

// The pointer goes into the entry's own list, so use it before adding a property. Null when the
// entry is null or has no property of that name.
SpecPropertyRecord* PropertyOf(SpecObjectEntry* entry, const char* name) {
  if (entry == nullptr) return nullptr;
  for (SpecPropertyRecord& property : entry->Properties) {
    if (property.Name == name) return &property;
  }
  return nullptr;
}

}  // namespace

// A named plane names its geometry id.
CPlanarSurface::CPlanarSurface() : CBRepEntity(kTypePlanarSurface), m_data(std::make_unique<PlaneData>()) {
  m_namesGeometryId = 1;
}
CPlanarSurface::~CPlanarSurface() = default;

// With m_useCurrentBody cleared, CreateEntity neither opens a geometrical set nor replaces this
// holding body by the document's current one. Call it before CreateEntity.
void CPlanarSurface::BindToBody(CCatiaV5File* document, int holdingBody) {
  BindDocument(document);
  m_holdingBody = holdingBody;
  m_useCurrentBody = 0;
  m_trace = 0;
}

// Both checks come before any change, so a refused call leaves the data and the kind of the plane
// as they were. For a named plane the result is the id of its body object, for a support plane the
// id of its single object.
int CPlanarSurface::CreateEntity(const K7RVector& origin, const K7RVector& uAxis, const K7RVector& vAxis,
                                 double uFactor, double vFactor, const K7RLimit& uLimits, const K7RLimit& vLimits,
                                 bool datumPlanFlag, const char* entityName) {
  if (Part() == nullptr) return kErrNoPart;
  // The feature refers back to the plane type that the part's reference planes introduced.
  if (datumPlanFlag &&
      (FindReleaseTraits(Release()) == nullptr || Part()->FindPartSpecObjectName(kPlaneType.typeName) < 0)) {
    return kErrNoPart;
  }
  if (!m_data) m_data = std::make_unique<PlaneData>();
  PlaneData& d = *m_data;
  d.origin = origin;
  d.uAxis = uAxis;
  d.vAxis = vAxis;
  d.uFactor = uFactor;
  d.vFactor = vFactor;
  d.uLimits = uLimits;
  d.vLimits = vLimits;

  // The named plane's feature takes the name when it is built.
  std::optional<std::string> name;
  // The kind must be settled before BuildPlane, which chooses the layout by m_namedPlane;
  // EmitPlane and Feature read the same flag later.
  if (datumPlanFlag) {
    m_typeCode = kTypeNamedPlane;
    m_namedPlane = 1;
    if (entityName != nullptr) name = entityName;
    // A named plane never goes into a part body: the work-part style opens a geometrical set.
    if (m_useCurrentBody && m_document->GetCurrentBody() == kPartBodyKind) {
      K7RBodyProp properties;
      properties.bodyType = 0;
      const int body = m_document->CreateCurrentBody(&properties, 0);
      if (body > 0) m_document->SetCurrentBody(body);
    }
  } else {
    m_typeCode = kTypePlanarSurface;
    m_namedPlane = 0;
  }
  // Read after the possible switch above, so that a geometrical set just opened becomes the
  // holding body.
  if (m_useCurrentBody) m_holdingBody = m_document->m_currentBodyId;

  // Taken before BuildPlane, which uses up tags: afterwards the counter would already stand behind
  // the plane's own objects.
  const int firstOwnId = Part()->m_geometryNumbers[CCatV5Part::kNextTag];
  const int id = BuildPlane(name ? &*name : nullptr);
  Enter(id);
  // Uses the scope that BuildPlane stored for a named plane; a support plane stores none, so
  // nothing is written for it here.
  WriteObjectRecord();
  if (m_namedPlane) {
    // Every entity still queued is written before the plane, then the plane; the
    // queue's written position ends past it.
    Part()->FlushWriteQueue(firstOwnId);
    // What is written can no longer be rolled back: a failed shell build after
    // this starts from the next support surface.
    Part()->m_buildStartRecorded = 0;
    Part()->m_buildStartId = 0;
    Part()->m_buildStartTagCount = 0;
    Part()->m_buildStartObjectCount = 0;
  } else if (Part()->m_buildStartRecorded == 0) {
    // Just the first support plane sets the build start; later ones leave it alone until the flag
    // is cleared, as a named plane does above.
    Part()->m_buildStartId = id;
    Part()->m_buildStartRecorded = 1;
  }
  return id;
}

// No name is passed here, so a named plane built this way gets its alias from the part's counter
// for unnamed planes.
int CPlanarSurface::Build() { return BuildPlane(nullptr); }

// For a named plane the order matters: the scope below needs the feature's number from
// BuildFeature and the base tag and geometry id that LayOutNamedPlane sets.
int CPlanarSurface::BuildPlane(const std::string* name) {
  SkipTag();
  // A support plane: one object laid out from the data at the write.
  if (!m_namedPlane) return LayOutDataObject();
  m_specObjectId = BuildFeature(name);
  LayOutNamedPlane();

  BRepScopeRecord scope;
  scope.scopeId = TakeBRepScopeIds(*Part(), 5);
  scope.classHex = kBRepBodyScopeClass;
  scope.featureTag = static_cast<std::uint32_t>(m_specObjectId);
  scope.cellTag = static_cast<std::uint32_t>(m_geometryId);
  // Node 1 the face (no name), nodes 2 to 5 the edges named 1 to 4.
  scope.nodes.push_back(BRepNodeRecord{"", static_cast<std::uint32_t>(m_baseTag + kFaceObject)});
  // With a base tag of 100 the face node above points at 131 and the edge nodes at 126 to 129.
  for (int side = 1; side <= 4; ++side) {
    scope.nodes.push_back(BRepNodeRecord{"", static_cast<std::uint32_t>(m_baseTag + EdgeObject(side)),
                                         static_cast<std::uint32_t>(side)});
  }
  // Kept until WriteObjectRecord, which CreateEntity calls once the plane has been entered.
  Named().scope = std::move(scope);
  return m_geometryId;
}

void CPlanarSurface::LayOutNamedPlane() {
  // One below the next tag, so that object k gets tag base + k: with next tag 101 the plane is 101
  // and the body 133. References are computed from this, so no other tag may be taken while the
  // loop runs.
  m_baseTag = Part()->m_geometryNumbers[CCatV5Part::kNextTag] - 1;
  const int base = m_baseTag;
  for (int object = 1; object <= kObjectCount; ++object) {
    const int tag = TakeTag();
    // Marks where this object's pieces begin; it must be read before the first count or reference
    // is pushed.
    const std::size_t firstPiece = EncodedValues().size();
    const ObjectRole role = RoleOf(object);
    const int i = role.index;
    // Takes an object number from 1 to 33, not a tag. The objects are ordered so that each one
    // refers to lower numbers, that is to objects already laid out.
    auto ref = [&](int referenced) { PushRef(tag, base + referenced); };
    switch (role.piece) {
      case Piece::Plane:
        PushCount(0);
        break;
      case Piece::PLine:
        PushCount(1);
        ref(kPlaneObject);
        break;
      case Piece::EdgeCurve:
        PushCount(1);
        ref(PLineObject(i));
        break;
      case Piece::StartPoint:
      case Piece::EndPoint:
        PushCount(2);
        ref(EdgeCurveObject(i));
        ref(PLineObject(i));
        break;
      case Piece::VertexPoint:
        PushCount(2);
        ref(CornerFirstPoint(i));
        ref(CornerSecondPoint(i));
        break;
      // No count is pushed for a vertex or an edge, which leaves them 1 and 5 pieces; EmitBody
      // writes a byte of its own in front of them below release index 11.
      case Piece::Vertex:
        ref(VertexPointObject(i));
        break;
      case Piece::Edge:
        ref(EdgeCurveObject(i));
        ref(VertexObject(i));
        // Edge 4 ends at corner 1 again: it names vertices 25 and 19, while edge 1 names 19 and
        // 21.
        ref(VertexObject(NextCorner(i)));
        ref(StartPointObject(i));
        ref(EndPointObject(i));
        break;
      case Piece::Loop:
        // Four pairs of p-line and edge plus the plane make the 9 references.
        PushCount(9);
        for (int side = 1; side <= 4; ++side) {
          ref(PLineObject(side));
          ref(EdgeObject(side));
        }
        ref(kPlaneObject);
        break;
      case Piece::Face:
        PushCount(2);
        ref(kPlaneObject);
        ref(kLoopObject);
        break;
      case Piece::Shell:
        PushCount(1);
        ref(kFaceObject);
        break;
      case Piece::Body:
        PushCount(1);
        ref(kShellObject);
        break;
    }
    const ObjectKind& kind = kObjectKinds[static_cast<int>(role.piece)];
    LayOutObject(firstPiece, kind.typeWordUpToR9, kind.typeWordFromR10, tag, kind.pair);
  }
  // The body object's tag stands for the whole named plane: it is the returned id and the one
  // written to the journal.
  m_geometryId = base + kBodyObject;
}

// Writes 15 doubles up to release index 12 and 13 from index 13 on, where the two factors are left
// out.
void CPlanarSurface::EmitPlane(RecordSink& sink) const {
  const int r = Release();
  const PlaneData& d = *m_data;
  auto vector = [&](const K7RVector& v) {
    sink.F64(v.x);
    sink.F64(v.y);
    sink.F64(v.z);
  };
  auto limits = [&] {
    sink.F64(d.uLimits.first);
    sink.F64(d.uLimits.second);
    sink.F64(d.vLimits.first);
    sink.F64(d.vLimits.second);
  };
  // The count 0 of references: a piece of the named plane's layout, written
  // from the data for a support plane.
  const bool named = m_namedPlane != 0;
  if (r >= 13) {
    // The laid-out count has to be consumed even where this release does not write it. A support
    // plane has no such piece, so skipping there would be wrong.
    if (named) sink.SkipPiece();
    sink.U8(0x84);
    sink.U8(0);
    vector(d.origin);
    vector(d.uAxis);
    vector(d.vAxis);
    limits();
    return;
  }
  // The count 0 up to index 10; the zero byte after the origin at 8, 9, 11 and 12.
  if (!named) {
    if (r <= 10) sink.Count(0);
  } else if (r <= 10) {
    sink.Piece();
  } else {
    sink.SkipPiece();
  }
  vector(d.origin);
  if (r == 8 || r == 9 || r == 11 || r == 12) sink.U8(0);
  vector(d.uAxis);
  vector(d.vAxis);
  sink.F64(d.uFactor);
  sink.F64(d.vFactor);
  limits();
}

// The object index counts from 0 and RoleOf from 1, so a support plane's single object 0 is
// emitted as the plane. Each case must consume exactly the pieces LayOutNamedPlane pushed for it,
// in the same order, whether they are written or skipped. Without data nothing is written.
void CPlanarSurface::EmitBody(std::size_t object, RecordSink& sink) const {
  if (!m_data) return;
  const int k = static_cast<int>(object) + 1;
  const ObjectRole role = RoleOf(k);
  const int r = Release();
  switch (role.piece) {
    case Piece::Plane:
      EmitPlane(sink);
      return;
    case Piece::PLine: {
      const Side& side = kSides[role.index - 1];
      // The count is written up to index 10 and skipped after that; the reference to the plane
      // that follows is written in every release.
      if (r < 11) sink.Piece();
      else sink.SkipPiece();
      sink.Piece();
      if (r == 10 || r == 12) sink.U8(1);
      else if (r == 11) sink.U16(0);
      else if (r >= 13) sink.U8(0);
      // The parameter limits stand before the point from index 13 on and behind the direction
      // before that; the two tests must stay complementary so that they are written once.
      if (r >= 13) {
        sink.F64(-kBound);
        sink.F64(kBound);
      }
      sink.F64(side.ou);
      sink.F64(side.ov);
      if (r < 8) {
        for (std::uint8_t byte : kPLineFiller) sink.U8(byte);
      }
      sink.F64(side.du);
      sink.F64(side.dv);
      if (r < 13) {
        sink.F64(-kBound);
        sink.F64(kBound);
      }
      if (r < 8) sink.F64(1.0);
      return;
    }
    case Piece::EdgeCurve:
      sink.Piece();
      sink.Piece();
      if (r == 0) {
        sink.U32(1);
        sink.U16(0);
      } else if (r <= 9) {
        sink.U8(0x81);
        sink.U16(0);
      } else if (r == 10) {
        sink.U8(0x81);
        sink.U8(1);
      } else {
        sink.U8(0x0F);
        if (r >= 13) sink.U8(0x84);
      }
      sink.F64(-kBound);
      sink.F64(kBound);
      if (r < 11) sink.F64(0.0);
      if (r <= 9) sink.U32(0);
      else if (r == 10) sink.U8(1);
      return;
    case Piece::StartPoint:
    case Piece::EndPoint: {
      // The edge curve and its p-line both run from -kBound to kBound, so one value holds for both
      // curves the point refers to.
      const double p = role.piece == Piece::StartPoint ? -kBound : kBound;
      for (int i = 0; i < 3; ++i) sink.Piece();
      if (r >= 13) {
        sink.U8(0x80);
        sink.F64(p);
        sink.U8(5);
        return;
      }
      if (r == 0) sink.U32(2);
      else if (r <= 10) sink.U8(0x82);
      // Span words up to index 9 and at 11, span bytes at 10 and 12.
      const bool spanBytes = r == 10 || r == 12;
      // Up to index 12 the parameter and its span are written twice; from index 13 on, handled
      // above, once.
      for (int i = 0; i < 2; ++i) {
        sink.F64(p);
        if (spanBytes) sink.U8(5);
        else sink.U32(1);
      }
      return;
    }
    case Piece::VertexPoint:
      for (int i = 0; i < 3; ++i) sink.Piece();
      return;
    case Piece::Vertex:
      if (r < 11) sink.U8(0x81);
      sink.Piece();
      sink.U8(0);
      return;
    case Piece::Edge:
      if (r < 11) sink.U8(0x85);
      // At index 11 the reference to the edge curve is left out, but its piece is still consumed
      // so that the next four are the two vertices and the two end points.
      if (r == 11) sink.SkipPiece();
      else sink.Piece();
      for (int i = 0; i < 4; ++i) sink.Piece();
      sink.U8(0x21);
      return;
    case Piece::Loop:
      // The count and its 9 references.
      for (int i = 0; i < 10; ++i) sink.Piece();
      sink.U8(0x84);
      if (r <= 9) {
        sink.U16(1);
        sink.U16(1);
        sink.U16(0xFFFF);
        for (int i = 0; i < 12; ++i) sink.U16(1);
        sink.U16(0);
      } else if (r == 10) {
        sink.U8(5);
        sink.U8(5);
        sink.U8(3);
        for (int i = 0; i < 12; ++i) sink.U16(1);
        sink.U8(1);
      } else {
        sink.U8(0x41);
        sink.U8(0xFF);
        sink.U8(0x0F);
        if (r == 11) sink.U16(0);
        else sink.U8(1);
      }
      return;
    case Piece::Face:
      for (int i = 0; i < 3; ++i) sink.Piece();
      if (r <= 9 || r == 11) sink.U16(1);
      else sink.U8(5);
      return;
    case Piece::Shell:
      sink.Piece();
      sink.Piece();
      if (r < 11) sink.U8(0x81);
      // This byte comes on top of the tail for index 12 and later, and has to stay in front of it.
      if (r >= 18) sink.U8(0);
      if (r <= 9) {
        sink.U16(3);
        sink.U16(1);
        sink.U16(0xFFFF);
      } else if (r == 10) {
        sink.U8(13);
        sink.U16(1);
        sink.U8(3);
      } else if (r == 11) {
        sink.U8(0x13);
        sink.U16(0xFFFF);
      } else {
        sink.U8(0x13);
        sink.U8(3);
      }
      return;
    case Piece::Body:
      sink.Piece();
      sink.Piece();
      if (r <= 9 || r == 11) {
        sink.U32(1);
        sink.U16(0);
        sink.U8(1);
      } else {
        sink.U8(5);
        sink.U8(0);
        sink.U16(20);
      }
      return;
  }
}

// The scope is dropped after writing, so a second call writes nothing. The result is 0 either way.
int CPlanarSurface::WriteObjectRecord() {
  if (Part() == nullptr || m_named == nullptr || !m_named->scope) return 0;
  WriteBRepMapRecords(*Part(), *m_named->scope);
  m_named->scope.reset();
  return 0;
}

char* CPlanarSurface::GetGeometryIdText() { return m_namedPlane ? NewHexIdText(m_geometryId) : nullptr; }
char* CPlanarSurface::GetSpecIdText() { return m_namedPlane ? NewHexIdText(m_specObjectId) : nullptr; }

// Returns the number of the new feature object, or 0 with nothing added when the release has no
// traits; Feature then finds no object.
int CPlanarSurface::BuildFeature(const std::string* name) {
  const ReleaseTraits* traits = FindReleaseTraits(Release());
  if (traits == nullptr) return 0;
  CCatV5Part& part = *Part();
  const int r = Release();
  // The number the entry will have, counted from 1. It is right as long as nothing else is added
  // to m_partSpecObjects before the entry is appended below.
  const int n = static_cast<int>(part.m_partSpecObjects.size()) + 1;
  const int count = ++part.m_namedPlaneCount;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = 0;
  header.TypeName = kPlaneName;
  header.ClassTag = kPlaneClassTag;
  StampHeader(part, header, CurrentTime());
  if (traits->typeFields) header.SecondTypeName = kPlaneName;
  SetLateType(part, header, kPlaneType, *traits, false);
  header.HeaderFlags = kNamedPlaneFlags;
  header.InstanceNumber = static_cast<std::uint32_t>(count);
  header.ObjectId = static_cast<std::uint32_t>(n);
  part.AddPartSpecName(kPlaneName);

  for (const FixedAttribute& row : kPlaneAttributes) header.Attributes.push_back(MakeAttribute(row));
  header.Attributes[kAliasAttribute].Text = FeatureAlias(part, name, kUnnamedPrefix, part.m_unnamedPlaneCounter, true);

  const int holder = part.GetBodyObjectId(m_holdingBody);
  SpecObjectData& data = *entry->Data;
  // The path is built by appending: in the by-type-id era the reference to the plane type comes
  // first, then the holder and the part name in both eras.
  if (traits->dataEra == DataEra::ByTypeId) {
    data.ClassSlot = kByTypeIdSlot;
    data.Path = part.EncodeIntHex(part.FindPartSpecObjectName(kPlaneType.typeName));
  } else {
    data.ClassSlot = kCompactSlot;
  }
  data.Path += part.EncodeIntHex(holder);
  data.Path += part.EncodeLengthHex(part.FindPartSpecName("CATPart1"));
  data.Attributes.push_back(MakeAttribute("TypeObject", part.EncodeIntHex(n + 1) + "FE", ""));

  if (traits->datedProperties) {
    entry->PropertyCount = 0x86;
    AppendDatedProperties(*entry, *traits);
    entry->Properties.push_back(MakeProperty("FromArtToShape", "8382"));
  }
  entry->Properties.push_back(MakeProperty("VPGlobal", r == 0 ? kFirstReleaseGlobal : kGlobal));

  part.m_partSpecObjects.push_back(std::move(entry));
  // Runs after the entry is in the list, so that number n already stands for an existing object.
  AppendToBody(part, m_holdingBody, n);
  part.AddAlgorithmConfiguration(static_cast<std::uint32_t>(n), kConfigurationIds[0], kConfigurationIds[1],
                                 kConfigurationIds[2], kConfigurationIds[3], kConfigurationIds[4],
                                 kConfigurationIds[5]);
  // The plane starts with the visibility of its holding body; hiding it later sets this to 0.
  m_show = static_cast<std::uint8_t>(part.GetBodyVisibility(m_holdingBody));
  return n;
}

// ----- attributes -----

SpecObjectEntry* CPlanarSurface::Feature() const {
  // The gate of the setters: null for a support plane, before the build or after a failed one.
  // Object numbers count from 1, so number n is entry n - 1.
  if (Part() == nullptr || !m_namedPlane || m_specObjectId < 1 ||
      static_cast<std::size_t>(m_specObjectId) > Part()->m_partSpecObjects.size()) {
    return nullptr;
  }
  SpecObjectEntry* entry = Part()->m_partSpecObjects[static_cast<std::size_t>(m_specObjectId) - 1].get();
  return entry != nullptr && entry->Header != nullptr ? entry : nullptr;
}

// The key is the class prefix plus the attribute, for example "CK7RPlanarSurfaceLAYER". The
// setters call this after their checks, so a refused call leaves no record.
void CPlanarSurface::Journal(const char* attribute, const std::string& body) const {
  if (m_document == nullptr || !m_document->m_journalOn) return;
  const std::string key = std::string("CK7RPlanarSurface") + attribute;
  journal::WriteRecord(m_document, key.c_str(), m_geometryId, "", body);
}

// Rebuilds the whole value from everything set so far, so the setters may come in any order; the
// value bytes keep the order colour, line type, thickness. Colour (255, 0, 0) with thickness 2
// gives k = 4 and mask 0x11, hence the bytes 8E EC 84 11 FF 00 00 02.
void CPlanarSurface::PutLineProperty() {
  SpecObjectEntry* entry = Feature();
  if (entry == nullptr) return;
  std::string values;
  std::uint8_t mask = 0;
  int k = 0;
  const NamedParts& named = Named();
  if (m_colourSet) {
    mask |= kLineColourBit;
    values += Hex(named.lineColour.red) + Hex(named.lineColour.green) + Hex(named.lineColour.blue);
    k += 3;
  }
  if (m_lineTypeSet) {
    mask |= kLineTypeBit;
    values += Hex(named.lineType);
    ++k;
  }
  if (m_lineThicknessSet) {
    mask |= kLineThicknessBit;
    values += Hex(named.lineThickness);
    ++k;
  }
  std::string value = "8E" + Hex(0xE8 + k) + "84" + Hex(mask) + values;
  if (SpecPropertyRecord* line = PropertyOf(entry, "VPLine")) {
    line->Value = std::move(value);
    return;
  }
  // The count is a field of its own, so a new property must raise it; replacing the value above
  // must not.
  ++entry->PropertyCount;
  entry->Properties.push_back(MakeProperty("VPLine", std::move(value)));
}

// A colour can be set once. The range is checked before that, so an invalid colour gives the range
// error even on a second call.
int CPlanarSurface::SetColor(const K7RColor& colour) {
  if (Feature() == nullptr) return kNoObject;
  if (!InByteRange(colour.red) || !InByteRange(colour.green) || !InByteRange(colour.blue)) return kErrColourRange;
  if (m_colourSet) return kErrColourSet;
  Named().lineColour = colour;
  // The flag has to be set before PutLineProperty, which skips a value whose flag is clear.
  m_colourSet = 1;
  std::string text;
  journal::AppendRgbElement(text, "COLOR", colour.red, colour.green, colour.blue);
  Journal("COLOR", text);
  PutLineProperty();
  return 0;
}

int CPlanarSurface::SetCurveLineThickness(const int& thickness) {
  if (Feature() == nullptr) return kNoObject;
  // A value out of range and a second call share one error code; SetCurveLineType below does the
  // same.
  if (thickness < 1 || thickness > kMaxLineThickness || m_lineThicknessSet) return kErrLineThickness;
  Named().lineThickness = static_cast<std::uint8_t>(thickness);
  m_lineThicknessSet = 1;
  PutLineProperty();
  std::string text;
  journal::AppendIntElement(text, "LineThickness", thickness);
  Journal("LineThickness", text);
  return 0;
}

int CPlanarSurface::SetCurveLineType(const int& lineType) {
  if (Feature() == nullptr) return kNoObject;
  if (lineType < 1 || lineType > kMaxLineType || m_lineTypeSet) return kErrLineType;
  Named().lineType = static_cast<std::uint8_t>(lineType);
  m_lineTypeSet = 1;
  PutLineProperty();
  std::string text;
  journal::AppendIntElement(text, "LineType", lineType);
  Journal("LineType", text);
  return 0;
}

int CPlanarSurface::SetLayer(int layer, const char* name) {
  SpecObjectEntry* entry = Feature();
  // A layer out of range returns the same code as a plane without a feature.
  if (entry == nullptr || layer < 0 || layer > kMaxLayer) return kNoObject;
  if (m_layerSet) return kErrLayerSet;
  m_layerSet = 1;
  std::string text;
  journal::AppendIntElement(text, "LAYER", layer);
  Journal("LAYER", text);
  if (SpecPropertyRecord* global = PropertyOf(entry, "VPGlobal")) {
    global->Value = GlobalValueWithLayer(global->Value, layer, true);
  }
  AddPartLayer(layer, name);
  return 0;
}

// Showing changes no property and writes no journal record, but it uses up the single call: hiding
// afterwards returns kErrVisibilitySet.
int CPlanarSurface::SetVisibility(K7RVisibility visibility) {
  SpecObjectEntry* entry = Feature();
  if (entry == nullptr) return kNoObject;
  if (visibility != K7R_HIDE && visibility != K7R_SHOW) return kErrVisibilityValue;
  if (m_visibilitySet) return kErrVisibilitySet;
  m_visibilitySet = 1;
  if (visibility == K7R_SHOW) return 0;
  m_show = 0;
  std::string text;
  journal::AppendWordElement(text, "VISIBILITY", "HIDDEN");
  Journal("VISIBILITY", text);
  SpecPropertyRecord* global = PropertyOf(entry, "VPGlobal");
  // One hex digit is replaced in place, which needs at least 8 characters: the long form
  // 8EEA84C4FF00 becomes 8EEA84CDFF00, the short form 8EE9842200 becomes 8EE9842B00.
  if (global != nullptr && global->Value.size() > kShowChar) {
    global->Value[kShowChar] = global->Value[kFormChar] == 'A' ? 'D' : 'B';
  }
  return 0;
}

int CPlanarSurface::SetPublication(const char* name) {
  // A type-14 plane has no feature object to publish.
  if (Feature() == nullptr) return kNoObject;
  if (!IsKeptName(name)) return kErrNameTaken;
  // The copy, not the caller's text, is checked for clashes, stored and journaled, so all three
  // agree on the name.
  const std::string copy = CopyNameBlankControls(name);
  switch (Part()->FindPublicationClash(copy, m_specObjectId, true)) {
    case CCatV5Part::PublicationClash::Name: return kErrNameTaken;
    case CCatV5Part::PublicationClash::Feature: return kErrPublished;
    case CCatV5Part::PublicationClash::None: break;
  }
  PublicationRecord record;
  // No sub-element numbers are filled in: the record names the feature itself, unlike the
  // publications of faces and edges.
  record.kind = 1;
  record.objectId = m_specObjectId;
  record.bodyId = 0;
  record.name = copy;
  Part()->m_publications.push_back(std::move(record));
  std::string text;
  journal::AppendTextElement(text, "PubName", copy.c_str());
  Journal("Publication", text);
  return 0;
}

int CPlanarSurface::AddToSelectionSet(const int& setId) {
  // A type-14 plane has no feature object to file.
  if (Feature() == nullptr) return kNoObject;
  // Any refusal by the part comes back as this one code, and the journal record is written only
  // after the plane has been filed.
  if (!Part()->FileInSelectionSet(setId, m_specObjectId, m_holdingBody)) return kErrSelectionSet;
  std::string text;
  journal::AppendIntElement(text, "SSID", setId);
  Journal("SelectionSet", text);
  return 0;
}
