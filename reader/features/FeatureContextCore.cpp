// The feature context's lifetime, sources, identifier maps, object cache and
// simple lookups.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/features/FeatureContextSupport.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "catv5/reader/CC5Axis.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmClouds.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5TypeDictionary.h"
#include "reader/geometry/CC5EntityHelpers.h"

using namespace c5features;

namespace {

// Reader errors a feature query looks at: the container or the B-rep map was unreadable.
constexpr int kUnreadableFeatures = 2002;
constexpr int kUnreadableBrep = 1101;
// While this is the last error, queries that go through ErrorSet still answer.
constexpr int kIgnoredError = 2009;

// Looks at the last error the reader recorded, so an error left by an earlier step can make
// GetFeatureOwner and GetFeatureFamily refuse.
bool ErrorSet() {
  const int e = CC5GetLastError();
  return e != 0 && e != kIgnoredError;
}

}  // namespace

FeatureInterpretationContext::FeatureInterpretationContext() {
  m_treeChildren.reserve(100);
  m_processedFeatures.reserve(100);
  m_toolsOfChain.reserve(100);
  m_toolsOfCurrentResults.reserve(100);
}

// Frees the entities, the cached objects and the dictionary. The part, the spec block, the B-rep
// map and the file context are borrowed and have to be released by their owner.
FeatureInterpretationContext::~FeatureInterpretationContext() {
  // One owner list: the maps are views of it, so every entity goes once.
  for (CC5Entity* e : m_ownedEntities) delete e;
  m_ownedEntities.clear();
  // Cached objects are not in the owner list; the cache holds them itself, and they go through
  // CC5ReleaseObject instead of delete.
  for (auto& [id, object] : m_objectCache) {
    CC5Object* o = object;
    CC5ReleaseObject(&o);
  }
  m_objectCache.clear();
  delete m_dictionary;
  m_dictionary = nullptr;
}

// Allocation does not throw, so the caller must test for null. A context already held in out is
// overwritten, not destroyed.
void FeatureInterpretationContext::Create(FeatureInterpretationContext** out) {
  if (out == nullptr) return;
  *out = new (std::nothrow) FeatureInterpretationContext();
}

// The caller's pointer is cleared, so a second call with the same variable deletes nothing.
void FeatureInterpretationContext::Destroy(FeatureInterpretationContext** context) {
  if (context == nullptr) return;
  delete *context;
  *context = nullptr;
}

// Takes the three sources from the part. A null part clears the owner but leaves the sources as
// they were. Indexes already built are not reset by any of the setters, so sources belong in place
// before the first lookup.
void FeatureInterpretationContext::SetOwner(CC5PartInside* part) {
  m_owner = part;
  m_part = part;
  m_productOwner = 0;
  if (part != nullptr) {
    m_features = part->GetSpecBlock();
    m_brep = part->GetBrepBlock();
    m_file = part->GetFileContext();
  }
}

// A product has features but no geometry: without file and B-rep map the top-level count is 0 and
// FindTopLevelBody answers 0.
void FeatureInterpretationContext::SetProductOwner(void* product, CC5SpecBlock* features) {
  m_owner = product;
  m_part = nullptr;
  m_productOwner = 1;
  m_features = features;
  m_brep = nullptr;
  m_file = nullptr;
}

void FeatureInterpretationContext::SetSources(CC5SpecBlock* features, CC5MfBrpBlock* brep, const V5FileContext* file) {
  m_features = features;
  m_brep = brep;
  m_file = file;
}

// One error code alone rules the container out; an unreadable B-rep map leaves the features
// usable.
bool FeatureInterpretationContext::FeatureContainerUsable() const {
  return m_features != nullptr && CC5GetLastError() != kUnreadableFeatures;
}

CC5SpecObject* FeatureInterpretationContext::Root() const { return CC5SpecBlock::GetRoot(m_features); }

CC5SpecObject* FeatureInterpretationContext::ObjectOf(std::int32_t tag) const {
  return CC5SpecBlock::GetFeatureById(m_features, tag);
}

// The block is asked at most once. A value other than -1 that is already set is kept, and an
// answer of -1 is remembered too, through the flag.
std::int32_t FeatureInterpretationContext::GetFirstAxisSystem() {
  if (!m_firstAxisKnown && m_firstAxisSystem == -1) m_firstAxisSystem = CC5SpecBlock::GetFamily3Tag(m_features);
  m_firstAxisKnown = true;
  return m_firstAxisSystem;
}

// Identifier maps. The group, face and edge entity classes come with the
// B-rep entity reader; until then no group is made and the maps stay empty.
CC5Group* FeatureInterpretationContext::CreateGroupEntity(int i) {
  // The argument is a position in the list of type 500 records, not a record index: with records
  // 4, 9, 15 in the list, position 2 makes the group of record 15. The caller has to take care of
  // the new entity.
  if (m_file == nullptr || i < 0 || i >= GetTopLevelRecordCount()) return nullptr;
  return CC5CreateGroupForRecord(m_file->Type500Records[i], m_part);
}

void FeatureInterpretationContext::BuildIdMaps() {
  if (m_builtIdMaps) return;
  // Set before the work starts, so a lookup made while the maps are being filled does not start a
  // second build.
  m_builtIdMaps = 1;
  // The first entity registered for a tag wins; each goes once into the owner list.
  for (int i = 0; i < GetTopLevelRecordCount(); ++i) {
    CC5Entity* g = CreateGroupEntity(i);
    if (g == nullptr) continue;
    // Entered in the owner list even when its tag is already in the map; otherwise a second group
    // with the same tag would be freed by nobody.
    m_ownedEntities.push_back(g);
    m_groups.emplace(CgmGetRecordTag(m_file->Type500Records[i], m_file), g);
    EnterGroupChildren(g);
  }
}

// The children of points and composite curves of a group in the maps (the
// first entity of a tag wins, a later one is released); the faces and edges of
// solids and skins likewise.
void FeatureInterpretationContext::EnterGroupChildren(CC5Entity* entity) {
  // Each child taken from the group ends up either in the owner list or deleted here. The kind of
  // the group and the type of the child together decide which map it is entered in.
  auto* group = dynamic_cast<CC5Group*>(entity);
  if (group == nullptr) return;
  const int kind = group->GetType();
  std::unordered_set<std::int32_t> seen;
  // Takes the entity over. After the call it may already be deleted, so the caller must not touch
  // it again.
  const auto keep = [this](std::map<std::int32_t, CC5Entity*>& map, CC5Entity* e) {
    if (map.emplace(e->GetRecordTag(), e).second)
      m_ownedEntities.push_back(e);
    else
      delete e;
  };
  for (int k = 0; k < group->GetChildCount(); ++k) {
    CC5Entity* c = group->GetChild(k);
    if (c == nullptr) continue;
    // A child repeated in the group is dropped before its cells are expanded, which saves making
    // its faces and edges a second time.
    if (!seen.insert(c->GetRecordTag()).second) {
      delete c;
      continue;
    }
    auto* composite = dynamic_cast<CC5CompositeCurve*>(c);
    // A solid is opened up only in a solid or compound group; in another kind of group it falls
    // through to the branches below.
    if (c->GetType() == kCC5SolidType && (kind == kCC5SolidGroupType || kind == kCC5CompoundGroupType)) {
      EnterSolidCells(c, group->GetSeeBodyFlag() == 1);
    } else if (c->GetType() == kCC5SkinType && (kind == kCC5SurfaceGroupType || kind == kCC5CompoundGroupType)) {
      EnterSkinCells(c, false, false);
    } else if (composite != nullptr && (kind == kCC5CurveGroupType || kind == kCC5CompoundGroupType)) {
      for (int j = 0; j < composite->GetSegmentCount(); ++j)
        if (CC5Entity* segment = composite->GetSegment(j)) keep(m_segments, segment);
      // The composite curve is owned but in no map: lookups find its segments, not the curve
      // itself.
      m_ownedEntities.push_back(c);
    } else if (kind == kCC5PointGroupType || kind == kCC5CompoundGroupType) {
      // In a compound group this takes whatever is not a solid, skin or composite curve, so
      // m_elements can hold more than points.
      keep(m_elements, c);
    } else {
      m_ownedEntities.push_back(c);
    }
  }
}

// The faces of a solid's bodies and skins, and the edges of their loops, in
// the maps; every entity made on the way is owned by the context.
void FeatureInterpretationContext::EnterSolidCells(CC5Entity* entity, bool seeBody) {
  // The cast is unchecked; EnterGroupChildren has compared the type before calling.
  auto* solid = static_cast<CC5Solid*>(entity);
  for (int b = 0; b < solid->GetBodyCount(); ++b) {
    CC5Body* body = solid->GetBody(b);
    if (body == nullptr) continue;
    for (int s = 0; s < body->GetSkinCount(); ++s)
      if (CC5Skin* skin = body->GetSkin(s)) EnterSkinCells(skin, true, seeBody);
    m_ownedEntities.push_back(body);
  }
  m_ownedEntities.push_back(solid);
}

void FeatureInterpretationContext::EnterSkinCells(CC5Entity* entity, bool testSeeBody, bool seeBody) {
  auto* skin = static_cast<CC5Skin*>(entity);
  for (int f = 0; f < skin->GetFaceCount(); ++f) {
    CC5Face* face = skin->GetFace(f);
    if (face == nullptr) continue;
    const std::int32_t tag = face->GetRecordTag();
    // Comes before the duplicate test on purpose: a face already entered through another skin
    // still gets its mark. Skins that stand directly in a group pass false and mark nothing.
    if (testSeeBody && seeBody) m_seeBodyFaces.emplace(tag, 1);
    // The face entity made first stays. A later one with the same tag is deleted before its loops
    // are read, so the edges come from the first.
    if (!m_faces.emplace(tag, face).second) {
      delete face;
      continue;
    }
    m_ownedEntities.push_back(face);
    for (int l = 0; l < face->GetLoopCount(); ++l) {
      CC5Loop* loop = face->GetLoop(l);
      if (loop == nullptr) continue;
      for (int e = 0; e < loop->GetEdgeCount(); ++e) {
        CC5Entity* edge = loop->GetEdge(e);
        if (edge == nullptr) continue;
        // Two neighbouring faces both hand out their common edge; the first entity is kept and the
        // second released.
        if (m_edges.emplace(edge->GetRecordTag(), edge).second)
          m_ownedEntities.push_back(edge);
        else
          delete edge;
      }
      m_ownedEntities.push_back(loop);
    }
  }
  m_ownedEntities.push_back(skin);
}

// Like the other lookups on these maps, the first call builds them all, which makes it slow. The
// entity stays owned by the context and must not be deleted by the caller.
CC5Entity* FeatureInterpretationContext::FindGroup(std::int32_t objectId) {
  BuildIdMaps();
  const auto it = m_groups.find(objectId);
  return it == m_groups.end() ? nullptr : it->second;
}

CC5Entity* FeatureInterpretationContext::FindFace(std::int32_t faceTag) {
  BuildIdMaps();
  const auto it = m_faces.find(faceTag);
  return it == m_faces.end() ? nullptr : it->second;
}

CC5Entity* FeatureInterpretationContext::FindEdge(std::int32_t edgeTag) {
  BuildIdMaps();
  const auto it = m_edges.find(edgeTag);
  return it == m_edges.end() ? nullptr : it->second;
}

CC5Entity* FeatureInterpretationContext::FindCompositeSegment(std::int32_t segmentTag) {
  BuildIdMaps();
  const auto it = m_segments.find(segmentTag);
  return it == m_segments.end() ? nullptr : it->second;
}

CC5Entity* FeatureInterpretationContext::FindElement(std::int32_t elementTag) {
  BuildIdMaps();
  const auto it = m_elements.find(elementTag);
  return it == m_elements.end() ? nullptr : it->second;
}

// Faces are marked only when reached through a solid whose group has the flag set to 1; an unknown
// tag answers 0.
int FeatureInterpretationContext::IsSeeBodyFace(std::int32_t faceTag) {
  BuildIdMaps();
  return m_seeBodyFaces.count(faceTag) != 0 ? 1 : 0;
}

CC5Entity* FeatureInterpretationContext::FindPointOnCurve(std::int32_t pointTag) {
  BuildIdMaps();
  const auto it = m_pointsOnCurves.find(pointTag);
  return it == m_pointsOnCurves.end() ? nullptr : it->second;
}

// Keeps a map of its own that makes the groups of kind 4 and does not expand their children, so it
// is cheaper than BuildIdMaps. Do not expect the same object that FindGroup gives for the tag.
CC5Entity* FeatureInterpretationContext::FindSolidGroupByTag(std::int32_t recordTag) {
  if (!m_builtSolidGroups) {
    m_builtSolidGroups = 1;
    for (int i = 0; i < GetTopLevelRecordCount(); ++i) {
      if (CgmGetGroupKind(m_file->Type500Records[i], m_file) != 4) continue;
      CC5Entity* g = CreateGroupEntity(i);
      if (g == nullptr) continue;
      // Owned by the one list; the map is a view.
      m_ownedEntities.push_back(g);
      m_solidGroups.emplace(CgmGetRecordTag(m_file->Type500Records[i], m_file), g);
    }
  }
  const auto it = m_solidGroups.find(recordTag);
  return it == m_solidGroups.end() ? nullptr : it->second;
}

// Turns a record tag into its index through a map built on first use, or answers -1. When several
// records carry a tag, the lowest index wins because emplace does not overwrite.
int FeatureInterpretationContext::GetRecordIndexByTag(std::int32_t recordTag) {
  if (!m_builtRecordIndex) {
    m_builtRecordIndex = 1;
    if (m_file != nullptr)
      for (int i = 0; i < m_file->RecordCount; ++i) {
        const CgmRecord* r = CgmGetRecord(i, m_file);
        // The index stops at the first record that cannot be read; tags behind it answer -1.
        if (r == nullptr) break;
        m_recordIndexByTag.emplace(static_cast<std::int32_t>(r->Tag), i);
      }
  }
  const auto it = m_recordIndexByTag.find(recordTag);
  return it == m_recordIndexByTag.end() ? -1 : it->second;
}

// Answers 0 without a file or list. Loops bounded by this count rely on that when they use m_file
// without testing it.
int FeatureInterpretationContext::GetTopLevelRecordCount() const {
  return m_file != nullptr && m_file->Type500Records != nullptr ? m_file->Type500Count : 0;
}

void FeatureInterpretationContext::BuildTopLevelTags() {
  if (m_builtTopLevel) return;
  m_builtTopLevel = 1;
  if (m_file == nullptr) return;
  for (int i = 0; i < GetTopLevelRecordCount(); ++i) {
    const int index = m_file->Type500Records[i];
    if (CgmGetRecord(index, m_file) != nullptr) m_topLevelTags.emplace(CgmGetRecordTag(index, m_file), index);
  }
  // Entered after the type 500 records, so when both lists have a tag, the type 500 record keeps
  // it.
  if (m_file->Type400Records != nullptr)
    for (int i = 0; i < m_file->Type400Count; ++i) {
      const int index = m_file->Type400Records[i];
      if (CgmGetRecord(index, m_file) != nullptr) m_topLevelTags.emplace(CgmGetRecordTag(index, m_file), index);
    }
}

bool FeatureInterpretationContext::IsTopLevelTag(std::int32_t tag) {
  BuildTopLevelTags();
  return m_topLevelTags.count(tag) != 0;
}

int FeatureInterpretationContext::TopLevelRecordIndex(std::int32_t tag) {
  BuildTopLevelTags();
  const auto it = m_topLevelTags.find(tag);
  return it == m_topLevelTags.end() ? -1 : it->second;
}

// The entity may belong to the context or to the caller, depending on what was found; hand it to
// ReleaseFoundEntity instead of deleting it.
CC5Entity* FeatureInterpretationContext::CreateEntityForObject(std::int32_t featureTag) {
  const std::int32_t b = FindTopLevelBody(featureTag);
  if (b == 0) return nullptr;
  return FindEntityByObjectId(b);
}

// Gives one of three things: the group from the maps, which the context owns, or a new axis system
// or a new cloud body, which the caller must release. Null means that nothing was found for the
// id.
CC5Entity* FeatureInterpretationContext::FindEntityByObjectId(std::int32_t b) {
  CC5Entity* g = FindGroup(b);
  if (g != nullptr) {
    const CgmRecord* record = CgmGetRecord(g->GetRecordIndex(), m_file);
    if (record == nullptr) return nullptr;
    if (record->BodyFlag == 0) return g;
    // A body that carries an axis system answers the axis system.
    const int tails = V5FileGetTailRecordCount(m_file);
    for (int k = 0; k < tails; ++k) {
      const int t = CgmGetTailRecordIndex(k, m_file);
      // The tail record must lead back to this very body; others are passed over, and so are
      // indexes of 0 or less.
      if (t <= 0 || CgmFindType500Tag(t, m_file) != static_cast<std::int64_t>(b)) continue;
      auto* axis = new (std::nothrow) CC5Axis(t, m_part, nullptr);
      // Without a part the feature name cannot be looked up, so the axis system is returned
      // unnamed.
      if (axis == nullptr || m_part == nullptr) return axis;
      const int f = m_part->GetObjectFeatureIndex(axis->GetObjectId());
      if (f >= 1) {
        char* name = GetBodyFeatureName(f, 0, 0, 0);
        axis->SetName(name);
        // The name string is allocated for this call and has to be freed here once it has been
        // set.
        std::free(name);
      }
      return axis;
    }
    // The body has the flag but no tail record leads to it, so the group itself is the answer.
    return g;
  }
  const int cloud = CgmFindCloudBodyByTag(static_cast<std::uint32_t>(b), m_file);
  if (cloud < 1) return nullptr;
  return CC5CreateCloudBody(cloud, m_part);
}

// The counterpart of FindEntityByObjectId: deletes an entity made for the caller and leaves one
// alone that the context owns.
void FeatureInterpretationContext::ReleaseFoundEntity(const CC5Entity* entity) {
  if (entity == nullptr) return;
  const auto it = m_groups.find(entity->GetRecordTag());
  // The pointer is compared as well as the tag, because a new entity may share its tag with a
  // group in the map and must still be deleted.
  if (it != m_groups.end() && it->second == entity) return;
  delete entity;
}

// Appends the entities of the objects below the parent to the caller's array, a parent ahead of
// its children. The array must be null or come from malloc, since it is grown with realloc.
// Release the entries with ReleaseFoundEntity.
void FeatureInterpretationContext::CollectEntities(std::int32_t parentTag, int* count, CC5Entity*** array) {
  if (count == nullptr || array == nullptr) return;
  // The incoming count is taken as the size of the array, so it is treated as full and the first
  // entity added makes it grow.
  int capacity = *count;
  // Depth first in child order with an explicit stack; a child met twice is
  // skipped, so a cyclic tree ends.
  std::vector<std::int32_t> pending;
  std::unordered_set<std::int32_t> seen;
  const auto push = [&](std::int32_t parent) {
    const auto it = m_treeRelation.find(parent);
    if (it == m_treeRelation.end()) return;
    // Pushed in reverse, so the first child is on top of the stack and its subtree is finished
    // before the second child.
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) pending.push_back(*c);
  };
  BuildFeatureTree();
  push(parentTag == 0 ? CC5SpecObject::GetTag(Root()) : parentTag);
  while (!pending.empty()) {
    const std::int32_t child = pending.back();
    pending.pop_back();
    if (!seen.insert(child).second) continue;
    if (CC5Entity* e = CreateEntityForObject(child)) {
      if (*count >= capacity) {
        // Starting from 0 entries, the first addition makes room for 8 and the ninth for 16;
        // starting from 5, the sixth makes room for 10.
        const int grown = capacity < 4 ? 8 : capacity * 2;
        // Into a temporary, so that a failure keeps the array.
        auto* bigger = static_cast<CC5Entity**>(std::realloc(*array, sizeof(CC5Entity*) * grown));
        if (bigger == nullptr) return;
        *array = bigger;
        capacity = grown;
      }
      (*array)[(*count)++] = e;
    }
    // Outside the test above: a child without an entity of its own is still walked through, so
    // what lies below it is found.
    push(child);
  }
}

// The first scope whose first cell is the body and the first of its nodes
// whose first cell is the cell, through indexes built once (a scope's cell
// index on its first use): the answers of a scan in order.
void FeatureInterpretationContext::FindBrpBody(std::int32_t bodyId, std::int32_t cellId, CC5MfBrpScope** scope,
                                               CC5MfBrpNode** node) {
  // The outputs are written only on a hit, so the caller has to set them to null beforehand to
  // recognise a miss.
  if (m_brep == nullptr) return;
  if (!m_builtBodyScopes) {
    m_builtBodyScopes = 1;
    const int n = CC5MfBrpBlock::GetScopeCount(m_brep);
    for (int i = 0; i < n; ++i)
      if (CC5MfBrpScope* s = CC5MfBrpBlock::GetScope(m_brep, i))
        m_bodyScopes.emplace(CC5MfBrpScope::GetFirstCellTag(s), s);
  }
  const auto hit = m_bodyScopes.find(bodyId);
  if (hit == m_bodyScopes.end()) return;
  CC5MfBrpScope* s = hit->second;
  if (scope != nullptr) *scope = s;
  // Cell 0 asks for the scope alone and leaves the node output untouched.
  if (cellId == 0) return;
  CC5MfBrpNode* found = ScopeNodeOfCell(s, cellId);
  if (found != nullptr && node != nullptr) *node = found;
}

// The first node of the scope whose first cell is the cell, through the
// scope's cell index (built on the scope's first use).
CC5MfBrpNode* FeatureInterpretationContext::ScopeNodeOfCell(const CC5MfBrpScope* s, std::int32_t cellId) {
  if (s == nullptr) return nullptr;
  auto cells = m_scopeCellNodes.find(s);
  if (cells == m_scopeCellNodes.end()) {
    // The index is stored even when the scope has no nodes, so it is not built again. It is keyed
    // by the scope's address and holds node pointers, so scopes and nodes must stay in place while
    // the context is in use.
    cells = m_scopeCellNodes.emplace(s, std::unordered_map<std::int32_t, CC5MfBrpNode*>()).first;
    for (int k = 0; k < CC5MfBrpScope::GetNodeCount(s); ++k)
      if (CC5MfBrpNode* c = CC5MfBrpScope::GetNode(s, k)) cells->second.emplace(CC5MfBrpNode::GetFirstCellTag(c), c);
  }
  const auto found = cells->second.find(cellId);
  return found != cells->second.end() ? found->second : nullptr;
}

// Goes through the scopes of the feature in order and gives the first cell that is a top-level
// record. With scope cells 0, 31 and 77, of which only 77 is top-level, the answer is 77; 0 means
// none.
std::int32_t FeatureInterpretationContext::FindTopLevelBody(std::int32_t featureTag) {
  if (m_brep == nullptr || m_file == nullptr) return 0;
  const int n = CC5MfBrpBlock::CountScopesByFeatureTag(m_brep, featureTag);
  for (int i = 0; i < n; ++i) {
    const CC5MfBrpScope* s = CC5MfBrpBlock::GetScopeByFeatureTag(m_brep, featureTag, i, true);
    const std::int32_t c = CC5MfBrpScope::GetFirstCellTag(s);
    if (c != 0 && IsTopLevelTag(c)) return c;
  }
  return 0;
}

// Answers the tag of the body or set the object's feature belongs to, or a negative number: the
// reader error negated, such as -2002, when container or B-rep map was unreadable, and -1 when
// nothing is found.
int FeatureInterpretationContext::GetBodyTool(std::int32_t objectId) {
  const int e = CC5GetLastError();
  if (e == kUnreadableFeatures || e == kUnreadableBrep) return -e;
  if (m_brep == nullptr || m_features == nullptr) return -1;
  const CC5MfBrpScope* s = CC5MfBrpBlock::FindScopeByCellTag(m_brep, objectId);
  if (s == nullptr) return -1;
  const CC5SpecObject* f = CC5SpecBlock::GetObjectById(m_features, CC5MfBrpScope::GetFeatureTag(s));
  if (f == nullptr) return -1;
  if (IsBodyOrSet(f)) return CC5SpecObject::GetTag(f);
  const std::int32_t owner = CC5SpecObject::GetOwningBodyTag(f);
  return owner != 0 ? owner : -1;
}

// Zero and negative answers of the map both become 0, so callers need to test for one value only.
std::int32_t FeatureInterpretationContext::GetObjectFeatureTag(std::int32_t objectId) {
  if (m_brep == nullptr || m_features == nullptr) return 0;
  const std::int32_t tag = CC5MfBrpBlock::GetFeatureTagForCell(m_brep, objectId);
  return tag > 0 ? tag : 0;
}

// Mind the order of the arguments: first the cell of the node, then the cell of the scope.
// GetNamingNodeId, for example, passes a face and then its group.
CC5MfBrpNode* FeatureInterpretationContext::FindNodeByCells(std::int32_t nodeCell, std::int32_t scopeCell) {
  return ScopeNodeOfCell(CC5MfBrpBlock::FindScopeByCellTag(m_brep, scopeCell), nodeCell);
}

// The search starts at the owner, so an object that is itself a set does not answer itself. Owners
// that form a ring end in null.
CC5SpecObject* FeatureInterpretationContext::FindOwningSetOrSketch(const CC5SpecObject* object) {
  std::unordered_set<const CC5SpecObject*> seen;
  for (CC5SpecObject* o = CC5SpecObject::GetOwner(object); o != nullptr; o = CC5SpecObject::GetOwner(o)) {
    if (!seen.insert(o).second) return nullptr;
    if (IsBodyOrSet(o) || Is(o, 11, 2)) return o;
  }
  return nullptr;
}

// The tag is tried among the features first and then among the literals, so a feature wins when
// both have it.
CC5SpecObject* FeatureInterpretationContext::GetFeatureOwner(std::int32_t tag) {
  if (ErrorSet() || m_features == nullptr) return nullptr;
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(m_features, tag);
  if (o == nullptr) o = CC5SpecBlock::GetLiteralById(m_features, tag);
  return CC5SpecObject::GetOwner(o);
}

// Negative answers are no families: a reader error comes back negated, and -1 stands for an
// unknown tag.
int FeatureInterpretationContext::GetFeatureFamily(std::int32_t tag) {
  if (ErrorSet()) return -CC5GetLastError();
  const CC5SpecObject* o = CC5SpecBlock::GetFeatureById(m_features, tag);
  return o != nullptr ? Family(o) : -1;
}

// Answers -1 without an object or container, 0 when the object or something it sits in is
// inactive, and otherwise its activity. Families 8 and 11 and transformations with a solid result
// are settled by the first tests, without looking at their owners.
int FeatureInterpretationContext::IsFeatureActive(const CC5SpecObject* object) {
  if (m_features == nullptr || object == nullptr) return -1;
  if (Family(object) == 11) return CC5SpecObject::GetActivity(object);
  if (Family(object) == 8) return 1;
  if (IsTransformation(object) && HasSolidResult(object)) return 1;
  const int activity = CC5SpecObject::GetActivity(object);
  if (activity == 0) return 0;
  const CC5SpecObject* root = Root();
  // Owner chains are a few bodies deep: the owners met are kept in a small
  // array, and only a longer chain takes a hash set, so that a cycle ends.
  const CC5SpecObject* near[16];
  int nearCount = 0;
  std::unordered_set<const CC5SpecObject*> seen;
  for (CC5SpecObject* o = CC5SpecObject::GetOwner(object); o != nullptr && o != root;) {
    // The array is searched first, even when it is full: from the seventeenth owner on new ones go
    // into the set, and a ring may lead back to one of the first 16.
    if (std::find(near, near + nearCount, o) != near + nearCount) break;
    if (nearCount < 16) {
      near[nearCount++] = o;
    } else if (!seen.insert(o).second) {
      break;
    }
    if (!IsActive(o)) return 0;
    std::int32_t operation = 0;
    // A family 8 body used by an operation depends on that operation, so the walk goes on there
    // instead of at the owner. If the operation's tag has no object, the owner is taken after all.
    if (Family(o) == 8 && FindOperationConsumingBody(CC5SpecObject::GetTag(o), &operation)) {
      CC5SpecObject* next = ObjectOf(operation);
      o = next != nullptr ? next : CC5SpecObject::GetOwner(o);
    } else {
      o = CC5SpecObject::GetOwner(o);
    }
  }
  // Reached at the root, at the end of the chain or on a ring; no inactive owner was met, so the
  // object's own activity stands.
  return activity;
}

// On false the output is left as it was, so callers set it beforehand. It may be null when only
// the yes or no matters.
bool FeatureInterpretationContext::FindOperationConsumingBody(std::int32_t bodyTag, std::int32_t* operationTag) {
  if (m_features == nullptr) return false;
  std::int32_t tag = 0;
  if (!CC5SpecBlock::FindConsumer(m_features, bodyTag, &tag)) return false;
  if (operationTag != nullptr) *operationTag = tag;
  return true;
}

// Gives the position of the first entry with the feature's tag, or -1. Entries are compared by
// tag, so another object with the same tag matches too.
int FeatureInterpretationContext::IndexInFeatureList(const CC5SpecObject* tool, const CC5SpecObject* feature) {
  if (tool == nullptr || feature == nullptr || CC5GetLastError() == kUnreadableFeatures) return -1;
  const CC5SpecValSpecObject* list = Features(tool);
  const std::int32_t tag = CC5SpecObject::GetTag(feature);
  for (int i = 0; i < ListCount(list); ++i)
    if (CC5SpecObject::GetTag(ListAt(list, i)) == tag && ListAt(list, i) != nullptr) return i;
  return -1;
}

// Tries the tools in the order of the block and gives the first that lists the feature directly; a
// feature inside a nested body is found under that body. Each call scans the lists again.
CC5SpecObject* FeatureInterpretationContext::FindToolOfFeature(const CC5SpecObject* feature) {
  if (feature == nullptr) return nullptr;
  const int n = CC5SpecBlock::GetToolTagCount(m_features);
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* tool = ObjectOf(CC5SpecBlock::GetToolTag(m_features, i));
    if (IsBodyOrSet(tool) && IndexInFeatureList(tool, feature) >= 0) return tool;
  }
  return nullptr;
}

// Does two jobs: an object is added under the id, next to others already there, and null removes
// and releases all objects of the id. An object added belongs to the cache from then on.
void FeatureInterpretationContext::SetCachedObject(std::int32_t objectId, CC5Object* object) {
  if (object != nullptr) {
    m_objectCache.emplace(objectId, object);
    return;
  }
  auto [it, end] = m_objectCache.equal_range(objectId);
  while (it != end) {
    CC5Object* o = it->second;
    // Erasing returns the next valid position, and it happens before the release, so the cache
    // does not hold an object that is being released.
    it = m_objectCache.erase(it);
    CC5ReleaseObject(&o);
  }
}

// Several objects can share an id, so the record index of the owner tells them apart. If id 12 is
// cached with owners at records 3 and 8, asking for owner 8 gives the second.
CC5Object* FeatureInterpretationContext::FindCachedObject(std::int32_t objectId, std::int32_t ownerRecordIndex) {
  auto [it, end] = m_objectCache.equal_range(objectId);
  for (; it != end; ++it) {
    const auto* entity = dynamic_cast<const CC5Entity*>(it->second);
    const CC5Entity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    // Index 0 asks for an object without owner; one that is no entity counts as such.
    if (owner == nullptr ? ownerRecordIndex == 0 : owner->GetRecordIndex() == ownerRecordIndex) return it->second;
  }
  return nullptr;
}

// Made on first use and owned by the context. If the allocation fails the answer is null, and the
// next call tries again.
CC5TypeNameDictionary* FeatureInterpretationContext::GetTypeNameDictionary() {
  if (m_dictionary == nullptr) m_dictionary = new (std::nothrow) CC5TypeNameDictionary();
  return m_dictionary;
}

// Without a part, as under a product owner, the answer is 0, which cannot be told from a property
// whose value is 0.
int FeatureInterpretationContext::GetDocumentProperty(int key) {
  CC5DocProp* properties = m_part != nullptr ? m_part->GetDocProp() : nullptr;
  return properties != nullptr ? properties->GetEntryValue(key) : 0;
}

int FeatureInterpretationContext::ContainsDocumentId(std::int32_t id) const {
  if (m_file == nullptr || m_file->IdLists == nullptr) return 0;
  const std::int32_t* begin = m_file->IdLists;
  const std::int32_t* end = begin + m_file->IdListCount;
  return std::find(begin, end, id) != end ? 1 : 0;
}

// An index outside the list answers -1, so a caller can count up from 0 until it sees that value,
// provided that no stored tag is -1.
std::int32_t FeatureInterpretationContext::GetTagAt(int i) const {
  if (i < 0 || i >= static_cast<int>(m_extraTags.size())) return -1;
  return m_extraTags[static_cast<std::size_t>(i)];
}
