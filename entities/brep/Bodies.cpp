#include "entities/brep/Bodies.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "core/platform/Platform.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

namespace {

// Release indexes 10 and 12 to 18 take the long geometry tail; 0 to 9 and 11 the short one.
bool LongTail(int r) { return r == 10 || r >= 12; }

bool MadeForBody(int type) { return IsBodyMaterialType(type); }

// A body refused for its node count gives back what was made for it since the
// last flush. When nothing else was made or written to "cgm" since, every such
// entity leaves the registry and the queue, the records written ahead of them
// leave "cgm" and the running numbers, the previous record's tag and the last
// edge curve go back to the flush's: the part is as it would be without the
// body. When something else was made or written meanwhile (a wireframe entity
// writes its records as it is made), the ids stay taken: the runs of records
// written ahead are cut out from between the others' and every such entity
// leaves, written or not; should the runs not be whole records of those ids
// (or not be known), only the entities not written yet leave. The entities
// that leave are kept by the part, bound to no document, so that the host's
// handles to them stay valid (their calls find no part). The face and edge
// lists, the topology maps, the builder's state and the pending face and edge
// items are emptied in every case.
void WithdrawRefusedBody(CCatV5Part& part) {
  const BodyStartMark mark = part.m_bodyStart;
  bool whole = mark.streamEnd >= 0 && !mark.interleaved && mark.ownIds.empty() && part.m_parkedEntities.empty() &&
               part.GeometryStreamEnd() == mark.expectedEnd;
  std::vector<int> ids;
  bool written = false;
  // The ids of the axis systems and named planes made meanwhile are theirs (rising).
  auto own = mark.ownIds.begin();
  for (auto it = part.m_entities.lower_bound(mark.nextTag); it != part.m_entities.end(); ++it) {
    const int id = it->first;
    while (own != mark.ownIds.end() && own->second <= id) ++own;
    if (own != mark.ownIds.end() && own->first <= id) continue;
    if (!MadeForBody(part.m_entities.TypeOf(id))) {
      whole = false;
      continue;
    }
    CCatV5Entity* entity = it->second;
    // Written ahead (or dropped once written), an entity stays unless its records go.
    if (entity == nullptr || entity->ObjectsToWrite() == 0) written = true;
    ids.push_back(id);
  }
  // What allocates comes first: the part is unchanged should it fail.
  part.m_withdrawnEntities.reserve(part.m_withdrawnEntities.size() + ids.size());
  // Something else in between: the records written ahead are cut out of "cgm".
  GeometryRunsCut cut;
  if (!whole && written && mark.streamEnd >= 0 && mark.runsKnown) {
    cut = part.CutGeometryRuns(mark.aheadRuns, mark.nextTag, part.m_geometryNumbers[CCatV5Part::kNextTag] - 1);
  }
  int objects = 0;
  std::int64_t registeredLength = 0;
  for (int id : ids) {
    CCatV5Entity* entity = part.m_entities.Find(id);
    const bool wasWritten = entity == nullptr || entity->ObjectsToWrite() == 0;
    if (!whole) {
      if (!wasWritten) {
        objects += static_cast<int>(entity->ObjectsToWrite());
      } else if (!cut.checked) {
        continue;
      } else if (entity != nullptr) {
        // Its records were cut with the runs.
        registeredLength += entity->m_recordLength;
      }
    }
    part.m_writeQueue.RemoveAll(id);
    part.m_entities.erase(id);
    if (entity == nullptr) continue;
    // Nothing of it is written any more: its record block goes now.
    entity->ReleaseRecords();
    if (auto* geometry = dynamic_cast<CGeometryEntity*>(entity)) geometry->BindDocument(nullptr);
    part.m_withdrawnEntities.push_back(entity);
  }
  // The face-attribute links a colour of one of its faces added go too, when
  // they are all that was added since and nothing of it stays.
  const bool nothingStays = whole || !written || cut.checked;
  constexpr int kFaceAttributeLinkKind = 3;
  if (nothingStays && part.m_linkKinds.size() == mark.linkKinds + 1 &&
      part.m_linkKinds.back() == kFaceAttributeLinkKind && part.m_linkEntries.size() >= mark.linkEntries) {
    part.m_linkKinds.pop_back();
    part.m_linkEntries.resize(mark.linkEntries);
    part.m_linkIndexByKind[kFaceAttributeLinkKind] = -1;
  }
  if (whole) {
    part.m_writeQueue.RemoveFrom(mark.nextTag);
    if (part.GeometryStreamEnd() != mark.streamEnd) catv5::platform::TruncateStream(part.m_geometryStream, mark.streamEnd);
    part.m_geometryTag = mark.geometryTag;
    part.m_droppedRecordLength = mark.droppedLength;
    part.m_geometryNumbers[CCatV5Part::kNextTag] = mark.nextTag;
    part.m_geometryNumbers[CCatV5Part::kObjectCount] = mark.objectCount;
    part.m_lastEdgeCurveId = mark.lastEdgeCurveId;
    part.m_lastEdgeCurveOrPointId = mark.lastEdgeCurveOrPointId;
    std::vector<std::pair<int, int>>().swap(part.m_keptDataRuns);
  } else {
    part.m_geometryNumbers[CCatV5Part::kObjectCount] -= objects;
    if (cut.checked) {
      // One object a record; the bytes cut that no registered entity counted
      // were those of the objects dropped once written.
      part.m_geometryNumbers[CCatV5Part::kObjectCount] -= cut.records;
      part.m_droppedRecordLength -= cut.bytes - registeredLength;
      part.m_lastEdgeCurveId = mark.lastEdgeCurveId;
      part.m_lastEdgeCurveOrPointId = mark.lastEdgeCurveOrPointId;
    }
  }
  part.m_writeAheadMark = WriteAheadMark{};
  part.m_buildStartRecorded = 0;
  part.m_buildStartId = 0;
  part.m_buildStartTagCount = 0;
  part.m_buildStartObjectCount = 0;
  part.m_lastPointOnEdgeCurveId = 0;
  part.m_oldTopologyMethod = 0;
  std::vector<int>().swap(part.m_faceIds);
  std::vector<int>().swap(part.m_edgeIds);
  part.m_keepEdgeData = 0;
  part.ClearShellBuildState();
  part.ClearTopologyMaps();
  part.ClearPendingFaceEdgeItems();
  part.MarkBodyStart();
}

}  // namespace

// ----- common part -----

CBodyEntity::CBodyEntity(int typeCode, bool sheet) : CBRepEntity(typeCode), m_sheet(sheet) { m_namesGeometryId = 1; }
CBodyEntity::~CBodyEntity() = default;

void CBodyEntity::BindToBody(CCatiaV5File* document, int holdingBody) {
  BindDocument(document);
  m_holdingBody = holdingBody;
  m_useCurrentBody = 0;
}

char* CBodyEntity::GetGeometryIdText() { return NewHexIdText(m_geometryId); }
char* CBodyEntity::GetSpecIdText() { return NewHexIdText(m_specObjectId); }

int CBodyEntity::StoreMembers(int count, const int* ids, int memberType, int noMembers, int badMember,
                              const double* boxMin, const double* boxMax, const char* name) {
  if (count < 1) return noMembers;
  if (ids == nullptr) return badMember;
  for (int i = 0; i < count; ++i) {
    if (!IsRegisteredAs(ids[i], memberType)) return badMember;
  }
  auto data = std::make_unique<BodyData>();
  data->ids.assign(ids, ids + count);
  for (int i = 0; i < 3; ++i) {
    data->boxMin[i] = boxMin != nullptr ? static_cast<float>(boxMin[i]) : 0.0f;
    data->boxMax[i] = boxMax != nullptr ? static_cast<float>(boxMax[i]) : 0.0f;
    // A NaN compares unequal to 0 and so counts as given.
    if (data->boxMin[i] != 0.0f || data->boxMax[i] != 0.0f) data->boxGiven = 1;
  }
  if (name != nullptr) data->name = name;
  m_bodyData = std::move(data);
  return 0;
}

int CBodyEntity::LayOutGeometryRecord() {
  const std::vector<int>& ids = m_bodyData->ids;
  const int bodyTag = LayOutOneObject(500, 91, [&](int tag) {
    PushCount(static_cast<int>(ids.size()));
    for (int id : ids) PushRef(tag, id);
  }, 0x13);
  LayOutAccessGroups();
  return bodyTag;
}

void CBodyEntity::EmitBody(std::size_t object, RecordSink& sink) const {
  if (object > 0) {
    EmitAccessGroupObject(object, sink);
    return;
  }
  const BodyData& data = *m_bodyData;
  for (std::size_t i = 0; i <= data.ids.size(); ++i) sink.Piece();
  const auto count = static_cast<std::uint32_t>(data.ids.size());
  auto corners = [&] {
    for (int axis = 0; axis < 3; ++axis) {
      sink.F32(data.boxMin[axis]);
      sink.F32(data.boxMax[axis]);
    }
  };
  if (LongTail(Release())) {
    if (m_sheet) {
      sink.U8(5);
    } else {
      sink.U8(16);
      sink.U32(count);
    }
    sink.U8(data.boxGiven);
    if (data.boxGiven) corners();
    sink.U16(20);
    return;
  }
  sink.U32(m_sheet ? 1 : count);
  if (data.boxGiven) {
    sink.U8(1);
    corners();
    sink.U8(0);
  } else {
    sink.U16(0);
  }
  sink.U8(1);
}

int CBodyEntity::LayOutObjectRecord() {
  // The part's lists are taken over, and left empty.
  std::vector<int> members;
  members.swap(Part()->m_faceIds);
  std::vector<int> edges;
  edges.swap(Part()->m_edgeIds);
  if (m_sheet) members.insert(members.end(), edges.begin(), edges.end());

  BRepScopeRecord scope;
  scope.scopeId = TakeBRepScopeIds(*Part(), members.size());
  scope.classHex = kBRepBodyScopeClass;
  scope.featureTag = static_cast<std::uint32_t>(m_specObjectId);
  scope.cellTag = static_cast<std::uint32_t>(m_geometryId);
  m_memberTags = std::move(members);
  LayOutAccessScopes(scope.scopeId);
  m_scope = std::move(scope);
  return 0;
}

int CBodyEntity::WriteObjectRecord() {
  if (Part() == nullptr || !m_scope) return 0;
  WriteBRepMapRecords(*Part(), *m_scope, m_memberTags);
  m_scope.reset();
  std::vector<int>().swap(m_memberTags);
  for (const BRepScopeRecord& scope : m_accessScopes) WriteBRepMapRecords(*Part(), scope);
  m_accessScopes.clear();
  return 0;
}

bool CBodyEntity::MembersFitNodeCount() const {
  // Before V5R20 a scope counts its nodes in 16 bits.
  std::size_t members = Part()->m_faceIds.size();
  if (m_sheet) members += Part()->m_edgeIds.size();
  return Release() > 9 || members <= 65535;
}

int CBodyEntity::Finish(int id) {
  Enter(id);
  if (m_sheet) static_cast<CSheetBody*>(this)->WriteJournalForSheet(id);
  // The geometry of every entity since the previous body, this one last.
  Part()->FlushWriteQueue();
  m_document->m_keepEdgeData = 0;
  WriteObjectRecord();
  Part()->ClearTopologyMaps();
  return id;
}

// ----- solid -----

CSolidBody::CSolidBody() : CBodyEntity(kTypeSolidBody, false) {}
CSolidBody::~CSolidBody() = default;

int CSolidBody::CreateEntity(int lumpCount, const int* lumpIds, const double* boxMin, const double* boxMax,
                             const char* name, bool volume) {
  if (Part() == nullptr) return kErrNoPart;
  const int stored = StoreMembers(lumpCount, lumpIds, kTypeLump, kErrLumpCount, kErrNotLump, boxMin, boxMax, name);
  if (stored < 0) return stored;
  if (!MembersFitNodeCount()) {
    WithdrawRefusedBody(*Part());
    return kErrFaceEdgeLimit;
  }
  return Finish(Build(volume));
}

int CSolidBody::Build(bool volume) {
  m_specObjectId = BuildFeature(volume);
  m_geometryId = LayOutGeometryRecord();
  LayOutObjectRecord();
  return m_geometryId;
}

// ----- sheet -----

CSheetBody::CSheetBody() : CBodyEntity(kTypeSheetBody, true) {}
CSheetBody::~CSheetBody() = default;

int CSheetBody::CreateEntity(int shellCount, const int* shellIds, const double* boxMin, const double* boxMax,
                             const char* name) {
  if (Part() == nullptr) return kErrNoPart;
  const int stored =
      StoreMembers(shellCount, shellIds, kTypeShell, kErrShellCount, kErrNotShell, boxMin, boxMax, name);
  if (stored < 0) return stored;
  if (!MembersFitNodeCount()) {
    WithdrawRefusedBody(*Part());
    return kErrFaceEdgeLimit;
  }
  if (m_useCurrentBody) {
    // A sheet does not go into a part body: it gets a geometrical set of its own.
    if (m_document->GetCurrentBody() == 2) {
      K7RBodyProp properties;
      properties.bodyType = 0;
      const int body = m_document->CreateCurrentBody(&properties, 0);
      if (body > 0) m_document->SetCurrentBody(body);
    }
    m_holdingBody = m_document->m_currentBodyId;
  }
  return Finish(Build());
}

int CSheetBody::Build() {
  m_specObjectId = BuildFeature();
  m_geometryId = LayOutGeometryRecord();
  LayOutObjectRecord();
  return m_geometryId;
}

void CSheetBody::WriteJournalForSheet(int id) {
  if (!m_document->m_journalOn || Part()->m_internalConstruction || !m_bodyData) return;
  namespace journal = catv5::journal;
  const BodyData& data = *m_bodyData;
  std::string extra = "<EN>";
  if (data.name) journal::AppendHostText(extra, data.name->c_str());
  else extra += "Default";
  extra += "</EN>";

  std::string body;
  journal::AppendIntElement(body, "nShls", static_cast<int>(data.ids.size()));
  body += "<Shl>";
  for (std::size_t i = 0; i < data.ids.size(); ++i) {
    if (i > 0) body += ",";
    journal::AppendInt(body, data.ids[i]);
  }
  body += "</Shl>";
  journal::AppendIntElement(body, "Bnd", data.boxGiven);
  if (data.boxGiven) {
    auto corner = [&](const char* tag, const float* values) {
      body += "<";
      body += tag;
      body += ">";
      for (int i = 0; i < 3; ++i) {
        if (i > 0) body += ",";
        journal::AppendReal(body, static_cast<double>(values[i]));
      }
      body += "</";
      body += tag;
      body += ">";
    };
    body += "<BB>";
    corner("Min", data.boxMin);
    corner("Max", data.boxMax);
    body += "</BB>";
  }
  journal::WriteRecord(m_document, "CK7RSheetBody", id, extra, body);
}
