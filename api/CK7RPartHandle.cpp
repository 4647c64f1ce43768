// The part handle's entity factory.
#include <array>

#include "api/CK7RDocumentsInside.h"
#include "catv5/CK7RAxisCloud.h"
#include "catv5/CK7RBodies.h"
#include "catv5/CK7RSurfaces.h"
#include "catv5/CK7RTopology.h"
#include "catv5/CK7RWireframe.h"
#include "part/CatV5Part.h"

namespace {

constexpr int kErrUnknownEntityType = -12000;
constexpr int kErrBodyRefused = -12001;
// Kinds whose handle classes are not available yet.
constexpr int kNotAvailable = -1;

// How the factory checks the body id of a kind before making its handle.
enum class BodyCheck {
  None,
  Feature,      // a known body that takes wireframe, cloud or sheet bodies (not a PartBody)
  SolidOwner,   // a known body of a solid kind that holds no solid body yet; recorded as owner
  RangeOnly,    // a known body id only
  FeatureOrNone,  // as Feature, or body id -1 (no body) without a test
};

using Maker = CK7REntity* (*)(void* part, int bodyId);

struct FactoryRow {
  Maker make;  // null: the kind's handles are not available yet
  BodyCheck check;
};

template <class Handle>
CK7REntity* MakeWithBody(void* part, int bodyId) {
  return new Handle(part, bodyId);
}

template <class Handle>
CK7REntity* MakeBound(void* part, int /*bodyId*/) {
  return new Handle(part);
}

// One row per entity type, in type order.
constexpr std::array<FactoryRow, 29> kFactory = {{
    {MakeWithBody<CK7RPoint3D>, BodyCheck::Feature},  // 0 point
    {MakeWithBody<CK7RLine3D>, BodyCheck::Feature},  // 1 line
    {MakeWithBody<CK7RCircle3D>, BodyCheck::Feature},  // 2 circle
    {MakeWithBody<CK7REllipse3D>, BodyCheck::Feature},  // 3 ellipse
    {MakeWithBody<CK7RBSpline3D>, BodyCheck::Feature},  // 4 B-spline curve
    {MakeWithBody<CK7RCompositeCurve>, BodyCheck::Feature},  // 5 composite curve
    {MakeWithBody<CK7RPlanarSurface>, BodyCheck::None},
    {MakeWithBody<CK7RCylindricalSurface>, BodyCheck::None},
    {MakeWithBody<CK7RConicalSurface>, BodyCheck::None},
    {MakeWithBody<CK7RSphericalSurface>, BodyCheck::None},
    {MakeWithBody<CK7RToroidalSurface>, BodyCheck::None},
    {MakeBound<CK7RBSplineSurface>, BodyCheck::None},
    {MakeBound<CK7REdgeLine>, BodyCheck::None},
    {MakeBound<CK7REdgeArc>, BodyCheck::None},
    {MakeBound<CK7REdgeSpline>, BodyCheck::None},
    {MakeBound<CK7REdgeNURBS>, BodyCheck::None},
    {MakeBound<CK7REdgeCurve>, BodyCheck::None},
    {MakeBound<CK7RPOEC>, BodyCheck::None},
    {MakeBound<CK7RLoop>, BodyCheck::None},
    {MakeBound<CK7RFace>, BodyCheck::None},
    {MakeBound<CK7RShell>, BodyCheck::None},
    {MakeBound<CK7RVolume>, BodyCheck::None},
    {MakeBound<CK7RLump>, BodyCheck::None},
    {MakeWithBody<CK7RSheetBody>, BodyCheck::Feature},
    {MakeWithBody<CK7RSolidBody>, BodyCheck::SolidOwner},
    {MakeWithBody<CK7RAxisSystem>, BodyCheck::FeatureOrNone},  // 25 axis system
    {MakeWithBody<CK7RCloudOfPoint>, BodyCheck::Feature},  // 26 point cloud
    {MakeWithBody<CK7RCloudMesh>, BodyCheck::Feature},  // 27 cloud mesh
    {MakeWithBody<CK7RSolidBody>, BodyCheck::RangeOnly},
}};

// True when the body id passes the kind's check; a solid-body owner is recorded.
bool BodyAccepted(CCatV5Part* part, BodyCheck check, int bodyId) {
  if (check == BodyCheck::None) return true;
  if (check == BodyCheck::FeatureOrNone && bodyId == -1) return true;
  if (part == nullptr || bodyId < 1 || bodyId > part->GetBodyCount()) return false;
  if (check == BodyCheck::RangeOnly) return true;
  int type = -1;
  if (part->GetBodyType(bodyId, &type) != 0) return false;
  if (check == BodyCheck::Feature || check == BodyCheck::FeatureOrNone) return type == 0 || type == 1 || type == 3;
  if (type == 0 || type == 3 || part->HasSolidBodyOwner(bodyId)) return false;
  part->AddSolidBodyOwner(bodyId);
  return true;
}

}  // namespace

int CK7RCATPartInside::CreateK7REntity(int entityType, CK7REntity*& entity, int bodyId) {
  if (entityType < 0 || entityType >= static_cast<int>(kFactory.size())) {
    entity = nullptr;
    return kErrUnknownEntityType;
  }
  const FactoryRow& row = kFactory[static_cast<std::size_t>(entityType)];
  auto* part = dynamic_cast<CCatV5Part*>(m_part);
  if (!BodyAccepted(part, row.check, bodyId)) return kErrBodyRefused;
  if (row.make == nullptr) return kNotAvailable;
  entity = row.make(static_cast<CK7RCATPart*>(this), bodyId);
  return 0;
}

int CK7RCATPartInside::RemoveEntity(CK7REntity*& entity) {
  delete entity;
  entity = nullptr;
  return 0;
}
