// Handles of the axis system, the point cloud and the cloud mesh. Their
// CreateEntity writes no trace lines; a bound handle makes one attempt only,
// whatever it gave. Attribute wrappers trace only for entities of the
// work-part style, and only some of them at all.
#include "catv5/CK7RAxisCloud.h"

#include <array>
#include <cmath>

#include "api/CK7REntityFrame.h"
#include "catv5/K7RDataClasses.h"
#include "entities/wire/AxisSystem.h"
#include "entities/wire/CloudMesh.h"
#include "entities/wire/CloudOfPoints.h"
#include "journal/LogFile.h"

using namespace catv5::handles;

namespace {

constexpr int kErrNotOrthogonal = -5201;
constexpr int kErrMeshColour = -5008;
// Largest absolute dot product of two axes that still counts as orthogonal.
constexpr double kOrthogonalTolerance = 1.0e-5;

bool JournalOn(const CCatiaV5File* document) { return document != nullptr && document->m_journalOn != 0; }
bool InByteRange(int value) { return value >= 0 && value <= 255; }

std::array<double, 3> Triple(const K7RVector& v) { return {v.x, v.y, v.z}; }
double Dot(const K7RVector& a, const K7RVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A slot holding a new internal entity bound to a part handle's document and
// one of its bodies, work-part flag cleared; none for anything but a part handle.
template <typename Internal>
std::shared_ptr<CK7RInternalSlot> BoundSlot(void* partHandle, int bodyId) {
  CK7RCATPartInside* handle = PartHandleOf(partHandle);
  if (handle == nullptr || handle->m_document == nullptr) return nullptr;
  auto* internal = new Internal();
  internal->BindToBody(handle->m_document, bodyId, false);
  return catv5::handles::AdoptSlot(internal, internal->Document());
}

// The work part when it can take a wireframe entity: a document that is not a CGR.
CCatiaV5File* WorkPartOrNull() {
  CCatiaV5File* work = WorkDocument();
  return work != nullptr && !IsCgr(work) ? work : nullptr;
}

// An attribute wrapper: `refusal` (when not 0) without calling the entity, else
// the entity's result, -1 without one. With `traced`, an entity of the
// work-part style and the trace log open, `trace` writes the lines before the
// closing "Return: %d\n".
template <typename Internal, typename Call, typename Trace>
int Attribute(const std::shared_ptr<CK7RInternalSlot>& slot, int refusal, Call call, bool traced, Trace trace) {
  Internal* entity = LiveEntity<Internal>(slot);
  const int result = refusal != 0 ? refusal : entity != nullptr ? call(*entity) : kErrNoEntity;
  if (traced && entity != nullptr && entity->m_workPartFlag == 1 && GetTraceLog() != nullptr) {
    trace();
    TraceReturn(result);
  }
  return result;
}

template <typename Internal, typename Call>
int Untraced(const std::shared_ptr<CK7RInternalSlot>& slot, int refusal, Call call) {
  return Attribute<Internal>(slot, refusal, call, false, [] {});
}

int PublicationRefusal(const char* name) { return PublicationNameRefused(name) ? kErrPublicationName : 0; }

// The handle-style part of CreateEntity: the bound entity when it may make its
// one attempt (flag `tried` is then set by the caller), else the code.
template <typename Internal>
Internal* BoundForCreation(const std::shared_ptr<CK7RInternalSlot>& slot, int& code) {
  Internal* entity = LiveEntity<Internal>(slot);
  code = entity == nullptr ? kErrNoEntity : entity->m_createdFlag ? kErrCreatedTwice : 0;
  return code == 0 ? entity : nullptr;
}

}  // namespace

// ----- axis system -----

CK7RAxisSystem::CK7RAxisSystem() = default;
CK7RAxisSystem::CK7RAxisSystem(void* partHandle, int bodyId) : m_slot(BoundSlot<CAxisSystem>(partHandle, bodyId)) {}
CK7RAxisSystem::CK7RAxisSystem(const CK7RAxisSystem&) = default;
CK7RAxisSystem& CK7RAxisSystem::operator=(const CK7RAxisSystem&) = default;
CK7RAxisSystem::~CK7RAxisSystem() = default;

int CK7RAxisSystem::CreateEntity(K7RVector origin, K7RVector xAxis, K7RVector yAxis, K7RVector zAxis,
                                 const char* name, bool inBody) {
  const bool workPartStyle = !HandleStyle();
  CCatiaV5File* journalDocument = nullptr;
  CAxisSystem* bound = nullptr;
  if (workPartStyle) {
    journalDocument = WorkPartOrNull();
    if (journalDocument == nullptr) {
      // A CGR work part is no CATPart: the internal entity would mistake it for one.
      CCatiaV5File* work = WorkDocument();
      if (JournalOn(work)) CLogFile::AxisSystem(origin, xAxis, yAxis, zAxis, name, kErrNoEntity, work);
      return kErrNoEntity;
    }
  } else {
    int code = 0;
    bound = BoundForCreation<CAxisSystem>(m_slot, code);
    if (bound == nullptr) return code;
    // The one attempt is spent whatever follows; the entity's own flag also
    // guards its CreateEntity against a second call.
    journalDocument = bound->Document();
  }

  // The axes as the host gave them, not normalised.
  const double products[] = {Dot(xAxis, yAxis), Dot(zAxis, xAxis), Dot(zAxis, yAxis)};
  for (double product : products) {
    if (std::fabs(product) <= kOrthogonalTolerance) continue;
    if (JournalOn(journalDocument)) {
      CLogFile::AxisSystem(origin, xAxis, yAxis, zAxis, name, kErrNotOrthogonal, journalDocument);
    }
    if (bound != nullptr) bound->m_createdFlag = 1;
    return kErrNotOrthogonal;
  }

  const std::optional<std::string> cleaned = CleanName(name);
  if (workPartStyle) {
    // The axis system made before stays with its document (or, unregistered,
    // is freed with the slot it leaves).
    auto* fresh = new CAxisSystem();
    m_slot = catv5::handles::AdoptSlot(fresh, fresh->Document());
  }
  auto* axis = LiveEntity<CAxisSystem>(m_slot);
  const int result =
      axis->CreateEntity(Triple(origin), Triple(xAxis), Triple(yAxis), Triple(zAxis), NameOrNull(cleaned), inBody);
  m_slot->TakeOverIfRegistered(result);
  axis->m_createdFlag = 1;
  CCatiaV5File* document = axis->Document();
  if (JournalOn(document)) CLogFile::AxisSystem(origin, xAxis, yAxis, zAxis, NameOrNull(cleaned), result, document);
  // An axis system the document did not take leaves a work-part handle empty.
  if (result < 0 && workPartStyle) m_slot.reset();
  return result;
}

int CK7RAxisSystem::AddToSelectionSet(const int& setId) {
  return Attribute<CAxisSystem>(
      m_slot, 0, [&](CAxisSystem& a) { return a.AddToSelectionSet(setId); }, true,
      [] { TraceLine("CK7RAxisSystem::AddToSelectionSet\n"); });
}

int CK7RAxisSystem::SetColor(K7RColor color) {
  return Untraced<CAxisSystem>(m_slot, 0, [&](CAxisSystem& a) { return a.SetColor(color); });
}

int CK7RAxisSystem::SetCurveLineThickness(const int& thickness) {
  return Untraced<CAxisSystem>(m_slot, 0, [&](CAxisSystem& a) { return a.SetCurveLineThickness(thickness); });
}

int CK7RAxisSystem::SetCurveLineType(const int& lineType) {
  return Untraced<CAxisSystem>(m_slot, 0, [&](CAxisSystem& a) { return a.SetCurveLineType(lineType); });
}

int CK7RAxisSystem::SetLayer(int layer, const char* layerName) {
  return Untraced<CAxisSystem>(m_slot, 0, [&](CAxisSystem& a) { return a.SetLayer(layer, layerName); });
}

int CK7RAxisSystem::SetPublication(const char* publicationName) {
  return Attribute<CAxisSystem>(
      m_slot, PublicationRefusal(publicationName), [&](CAxisSystem& a) { return a.SetPublication(publicationName); },
      true, [&] { TraceLine("CK7RAxisSystem::SetPublication - Pub Name : %s \n", TraceText(publicationName)); });
}

int CK7RAxisSystem::SetVisibility(K7RVisibility visibility) {
  return Untraced<CAxisSystem>(m_slot, 0, [&](CAxisSystem& a) { return a.SetVisibility(visibility); });
}

// ----- clouds -----

namespace {

bool CloudDataRefused(const K7RCloudBody* cloud) {
  return cloud == nullptr || cloud->points == nullptr || cloud->points->pointCount <= 0 ||
         cloud->points->coordinates == nullptr || cloud->activationFlags == nullptr;
}

bool MeshDataRefused(const K7RCloudPolygon* mesh) {
  return mesh == nullptr || mesh->triangles == nullptr || mesh->points == nullptr ||
         mesh->points->coordinates == nullptr || mesh->points->pointCount <= 0 || mesh->triangleCount <= 0;
}

// The steps both clouds share around their data check, internal call and
// journal record: `refused` tells whether the host's data fails the handle's
// check, `create(entity, name)` calls the internal CreateEntity and
// `journal(result, document)` writes the record with the host's name.
template <typename Internal, typename Create, typename Journal>
int CreateCloud(std::shared_ptr<CK7RInternalSlot>& slot, bool refused, int refusedCode, const char* name,
                Create create, Journal journal) {
  if (!HandleStyle()) {
    CCatiaV5File* work = WorkPartOrNull();
    if (work == nullptr) {
      // A CGR work part is no CATPart: the internal entity would mistake it for one.
      CCatiaV5File* cgr = WorkDocument();
      if (JournalOn(cgr)) journal(kErrNoEntity, cgr);
      return kErrNoEntity;
    }
    // Each call makes a fresh entity; one the document never took is freed
    // with the slot it leaves.
    auto* fresh = new Internal();
    slot = catv5::handles::AdoptSlot(fresh, fresh->Document());
  } else {
    int code = 0;
    Internal* bound = BoundForCreation<Internal>(slot, code);
    if (bound == nullptr) return code;
  }
  Internal* cloud = LiveEntity<Internal>(slot);
  CCatiaV5File* document = cloud->Document();
  if (refused) {
    // The entity stays with the handle; a bound handle has spent its attempt.
    cloud->m_createdFlag = 1;
    if (JournalOn(document)) journal(refusedCode, document);
    return refusedCode;
  }
  const std::optional<std::string> cleaned = CleanName(name);
  const int result = create(*cloud, NameOrNull(cleaned));
  slot->TakeOverIfRegistered(result);
  if (JournalOn(document)) journal(result, document);
  if (result < 0) slot.reset();
  return result;
}

}  // namespace

CK7RCloudOfPoint::CK7RCloudOfPoint() = default;
CK7RCloudOfPoint::CK7RCloudOfPoint(void* partHandle, int bodyId)
    : m_slot(BoundSlot<CCloudOfPoints>(partHandle, bodyId)) {}
CK7RCloudOfPoint::CK7RCloudOfPoint(const CK7RCloudOfPoint&) = default;
CK7RCloudOfPoint& CK7RCloudOfPoint::operator=(const CK7RCloudOfPoint&) = default;
CK7RCloudOfPoint::~CK7RCloudOfPoint() = default;

int CK7RCloudOfPoint::CreateEntity(K7RCloudBody* cloud, const char* name) {
  return CreateCloud<CCloudOfPoints>(
      m_slot, CloudDataRefused(cloud), catv5::wire::kErrCloudRefused, name,
      [&](CCloudOfPoints& c, const char* cleaned) { return c.CreateEntity(cloud, cleaned); },
      [&](int result, CCatiaV5File* document) { CLogFile::CloudOfPoints(cloud, name, result, document); });
}

int CK7RCloudOfPoint::AddToSelectionSet(const int& setId) {
  return Attribute<CCloudOfPoints>(
      m_slot, 0, [&](CCloudOfPoints& c) { return c.AddToSelectionSet(setId); }, true,
      [] { TraceLine("CK7RCloudOfPoint::AddToSelectionSet\n"); });
}

int CK7RCloudOfPoint::SetColor(K7RColor color) {
  return Untraced<CCloudOfPoints>(m_slot, 0, [&](CCloudOfPoints& c) { return c.SetColor(color); });
}

int CK7RCloudOfPoint::SetLayer(int layer, const char* layerName) {
  return Untraced<CCloudOfPoints>(m_slot, 0, [&](CCloudOfPoints& c) { return c.SetLayer(layer, layerName); });
}

int CK7RCloudOfPoint::SetPublication(const char* publicationName) {
  return Attribute<CCloudOfPoints>(
      m_slot, PublicationRefusal(publicationName),
      [&](CCloudOfPoints& c) { return c.SetPublication(publicationName); }, true,
      [&] { TraceLine("CK7RCloudOfPoint::SetPublication - Pub Name : %s \n", TraceText(publicationName)); });
}

int CK7RCloudOfPoint::SetVisibility(K7RVisibility visibility) {
  return Untraced<CCloudOfPoints>(m_slot, 0, [&](CCloudOfPoints& c) { return c.SetVisibility(visibility); });
}

CK7RCloudMesh::CK7RCloudMesh() = default;
CK7RCloudMesh::CK7RCloudMesh(void* partHandle, int bodyId) : m_slot(BoundSlot<CCloudMesh>(partHandle, bodyId)) {}
CK7RCloudMesh::CK7RCloudMesh(const CK7RCloudMesh&) = default;
CK7RCloudMesh& CK7RCloudMesh::operator=(const CK7RCloudMesh&) = default;
CK7RCloudMesh::~CK7RCloudMesh() = default;

int CK7RCloudMesh::CreateEntity(K7RCloudPolygon* mesh, const char* name) {
  return CreateCloud<CCloudMesh>(
      m_slot, MeshDataRefused(mesh), catv5::wire::kErrMeshRefused, name,
      [&](CCloudMesh& m, const char* cleaned) { return m.CreateEntity(mesh, cleaned); },
      [&](int result, CCatiaV5File* document) { CLogFile::CloudMesh(mesh, name, result, document); });
}

int CK7RCloudMesh::AddToSelectionSet(const int& setId) {
  return Attribute<CCloudMesh>(
      m_slot, 0, [&](CCloudMesh& m) { return m.AddToSelectionSet(setId); }, true,
      [] { TraceLine("CK7RCloudMesh::AddToSelectionSet\n"); });
}

int CK7RCloudMesh::SetColor(K7RColor color) {
  const bool inRange = InByteRange(color.red) && InByteRange(color.green) && InByteRange(color.blue);
  return Untraced<CCloudMesh>(m_slot, inRange ? 0 : kErrMeshColour, [&](CCloudMesh& m) { return m.SetColor(color); });
}

int CK7RCloudMesh::SetLayer(int layer, const char* layerName) {
  return Untraced<CCloudMesh>(m_slot, 0, [&](CCloudMesh& m) { return m.SetLayer(layer, layerName); });
}

int CK7RCloudMesh::SetPublication(const char* publicationName) {
  return Attribute<CCloudMesh>(
      m_slot, PublicationRefusal(publicationName), [&](CCloudMesh& m) { return m.SetPublication(publicationName); },
      true, [&] { TraceLine("CK7RCloudMesh::SetPublication - Pub Name : %s \n", TraceText(publicationName)); });
}

int CK7RCloudMesh::SetTransparency(const int& transparency) {
  return Attribute<CCloudMesh>(
      m_slot, InByteRange(transparency) ? 0 : kErrTransparency,
      [&](CCloudMesh& m) { return m.SetTransparency(transparency); }, true,
      [] { TraceLine("CK7RCloudMesh::SetTransparency\n"); });
}

int CK7RCloudMesh::SetVisibility(K7RVisibility visibility) {
  return Untraced<CCloudMesh>(m_slot, 0, [&](CCloudMesh& m) { return m.SetVisibility(visibility); });
}
