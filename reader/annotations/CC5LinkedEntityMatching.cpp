// The walks that take a found entity apart and match its faces and edges
// against those of the part's solid groups.
#include <algorithm>
#include <cstring>
#include <utility>

#include "catv5/reader/CC5PersistentID.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

using Entity = std::shared_ptr<CC5Entity>;

// The parents of a face met in a solid walk.
struct Chain {
  // Each wrapper is owned here while the walk is below it. The next solid, body or skin replaces
  // it, so a callback that wants a parent to outlive its call must copy the shared pointer.
  Entity solid;
  Entity body;
  Entity skin;
};

// Calls fn(chain, face) for every face of every body of every solid of the
// group, in order; missing children are skipped. True when fn stopped it.
template <class Fn>
bool WalkSolidFaces(CC5Group* group, Fn&& fn) {
  if (group == nullptr) return false;
  Chain chain;
  const int solids = group->GetChildCount();
  for (int s = 0; s < solids; ++s) {
    // Child getters hand over a raw pointer that the receiver owns. Resetting the chain takes the
    // new wrapper and drops the walk's hold on the previous solid.
    chain.solid.reset(CC5LinkedGroupChild(group, s));
    if (chain.solid == nullptr || chain.solid->GetType() != kCC5SolidType) continue;
    auto* solid = static_cast<CC5Solid*>(chain.solid.get());
    const int bodies = solid->GetBodyCount();
    for (int b = 0; b < bodies; ++b) {
      chain.body.reset(solid->GetBody(b));
      if (chain.body == nullptr || chain.body->GetType() != kCC5BodyType) continue;
      auto* body = static_cast<CC5Body*>(chain.body.get());
      const int skins = body->GetSkinCount();
      for (int k = 0; k < skins; ++k) {
        chain.skin.reset(body->GetSkin(k));
        if (chain.skin == nullptr) continue;
        auto* skin = static_cast<CC5Skin*>(chain.skin.get());
        const int faces = skin->GetFaceCount();
        for (int f = 0; f < faces; ++f) {
          Entity face(skin->GetFace(f));
          if (face == nullptr) continue;
          // A true from fn leaves all four loops at once. Callbacks that want every face therefore
          // return false even after a match.
          if (fn(chain, face)) return true;
        }
      }
    }
  }
  return false;
}

// Calls fn(loop, edge) for every edge of every loop of the face. True when fn
// stopped it.
template <class Fn>
bool WalkFaceEdges(CC5Entity* face, Fn&& fn) {
  // The cast also covers null and entities that are not faces. Both give false, the same answer as
  // a face whose edges were all visited without a stop.
  auto* f = dynamic_cast<CC5Face*>(face);
  if (f == nullptr) return false;
  const int loops = f->GetLoopCount();
  for (int l = 0; l < loops; ++l) {
    Entity loop(f->GetLoop(l));
    if (loop == nullptr) continue;
    auto* lp = static_cast<CC5Loop*>(loop.get());
    const int edges = lp->GetEdgeCount();
    for (int e = 0; e < edges; ++e) {
      Entity edge(lp->GetEdge(e));
      if (edge == nullptr) continue;
      if (fn(loop, edge)) return true;
    }
  }
  return false;
}

// Each walk makes new wrapper objects, so two pointers to the same face or edge differ. The record
// index is the identity that holds across walks, and a null on either side never matches.
bool SameRecord(const CC5Entity* a, const CC5Entity* b) {
  return a != nullptr && b != nullptr && a->GetRecordIndex() == b->GetRecordIndex();
}

// A null part counts as zero groups, so loops bounded by this never reach PartGroup, which
// dereferences the part without a check.
int PartGroupCount(CC5PartInside* part) {
  return part != nullptr ? static_cast<int>(part->GetFileContext()->Type500Count) : 0;
}

// Makes a new group wrapper on every call, so asking twice for the same index gives two objects
// with the same record index. An index out of range, an absent record table or a record that
// yields no group gives null.
std::shared_ptr<CC5Group> PartGroup(CC5PartInside* part, int i) {
  const V5FileContext* c = part->GetFileContext();
  if (c->Type500Records == nullptr || i < 0 || i >= c->Type500Count) return nullptr;
  CC5Entity* made = CC5CreateGroupForRecord(c->Type500Records[i], part);
  auto* group = dynamic_cast<CC5Group*>(made);
  // Something was made but it is not a group. It is deleted here because the shared pointer below
  // would hold only the null cast result.
  if (group == nullptr) delete made;
  return std::shared_ptr<CC5Group>(group);
}

// Looks exactly two owners up, face to skin to body. A face taken from a surface group's skin
// fails the test, and ResolveFace then has to find its counterpart inside a solid.
bool OwnerIsBody(const CC5Entity* face) {
  const CC5Entity* skin = face->GetOwner();
  const CC5Entity* body = skin != nullptr ? skin->GetOwner() : nullptr;
  return body != nullptr && body->GetType() == kCC5BodyType;
}

}  // namespace

// A new group of the class of type 1 to 5 on the record, or null.
CC5Group* CC5NewGroupOfType(int type, std::int32_t record, CC5PartInside* part) {
  switch (type) {
    case kCC5PointGroupType: return new CC5PointGroup(record, part, nullptr, nullptr);
    case kCC5CurveGroupType: return new CC5CurveGroup(record, part, nullptr, nullptr);
    case kCC5SurfaceGroupType: return new CC5SurfaceGroup(record, part, nullptr, nullptr);
    case kCC5SolidGroupType: return new CC5SolidGroup(record, part, nullptr, nullptr);
    case kCC5CompoundGroupType: return new CC5CompoundGroup(record, part, nullptr, nullptr);
    // CollectEntity passes this null straight to Append, which ignores it.
    default: return nullptr;
  }
}

// Only faces have an id here; any other entity gives null. The caller owns the result, and
// CC5LinkedIdCache::Get puts it in a unique_ptr.
CC5PersistentID* CC5LinkedIdSource::GetPersistentId(CC5Entity* entity) {
  auto* face = dynamic_cast<CC5Face*>(entity);
  CC5Object* id = nullptr;
  if (face == nullptr || !face->GetPersistentID(&id)) {
    // The getter may have stored an object even though it reported failure, so it is released
    // here; deleting null does nothing.
    delete id;
    return nullptr;
  }
  auto* persistent = dynamic_cast<CC5PersistentID*>(id);
  if (persistent == nullptr) delete id;
  return persistent;
}

// A loop's edge answers from its own curve maps; any other entity counts as direct.
bool CC5LinkedIdSource::HasDirectCurve(CC5Entity* edge) {
  if (auto* segment = dynamic_cast<CC5CurveSegment*>(edge)) return segment->HasDirectCurve();
  return edge != nullptr;
}

// Two entities share an id when any path of one equals any path of the other in length and in
// every word. With words 7 9 4 split into ranges (0,2) and (2,1), against a single path holding 4,
// the two-word path is skipped on length and the second matches, giving 1.
int CC5ShareIds(const CC5LinkedIds& a, const CC5LinkedIds& b) {
  if (!a.present || !b.present) return 0;
  for (int i = 0; i < a.count; ++i) {
    const auto [ai, an] = a.ranges[i];
    for (int j = 0; j < b.count; ++j) {
      const auto [bj, bn] = b.ranges[j];
      if (an != bn) continue;
      // Two paths of length zero count as equal, and the test comes first so that memcmp is not
      // called for them.
      if (an == 0 || std::memcmp(a.words + ai, b.words + bj, sizeof(std::int32_t) * static_cast<std::size_t>(an)) == 0)
        return 1;
    }
  }
  return 0;
}

void CC5LinkedIdCache::Clear() {
  m_entries.clear();
  m_ranges.clear();
  m_words.clear();
}

// Ids are flattened into two shared arrays: m_words holds the words of all entities end to end,
// m_ranges holds a start and length per path, and an entry names its slice of m_ranges. The
// returned view points into those arrays, so a later Get that adds an entity, or Clear, can leave
// it dangling.
CC5LinkedIds CC5LinkedIdCache::Get(CC5Entity* entity) {
  CC5LinkedIds out;
  if (entity == nullptr || m_source == nullptr) return out;
  // Keyed by record index, so different wrappers of one record share an entry. An entity without
  // an id gets an entry too, with present left unset, and the source is not asked about it again.
  auto [it, inserted] = m_entries.try_emplace(entity->GetRecordIndex());
  if (inserted) {
    std::unique_ptr<CC5PersistentID> id(m_source->GetPersistentId(entity));
    Entry& e = it->second;
    if (id != nullptr) {
      e.present = true;
      e.first = static_cast<int>(m_ranges.size());
      const int paths = id->GetPathCount();
      for (int p = 0; p < paths; ++p) {
        int n = 0;
        std::int32_t* words = nullptr;
        // A path that cannot be read is kept as an empty range instead of being dropped, so an
        // entry has as many ranges as the id has paths.
        if (!id->GetIds(p, &n, &words) || words == nullptr || n < 0) n = 0;
        // The start is taken before the words are inserted. If m_words holds 5 words and this path
        // has 3, the range is (5,3) and the next path starts at 8.
        m_ranges.emplace_back(static_cast<int>(m_words.size()), n);
        m_words.insert(m_words.end(), words, words + n);
      }
      e.count = static_cast<int>(m_ranges.size()) - e.first;
    }
  }
  const Entry& e = it->second;
  out.present = e.present;
  out.count = e.count;
  out.words = m_words.data();
  out.ranges = m_ranges.data() + e.first;
  return out;
}

// m_ids is built from m_source, so m_source has to be declared before it in the class. With no
// source given, m_source points at a member of this same object, and a copy would have to be
// pointed at its own member.
CC5LinkedEntityInside::CC5LinkedEntityInside(CC5LinkedIdSource* ids)
    : m_source(ids != nullptr ? ids : &m_defaultSource), m_ids(m_source) {}

CC5LinkedEntityInside::~CC5LinkedEntityInside() {
  ClearResults();
  // Both names are released with free, so whatever sets them must allocate with malloc or a
  // relative of it.
  std::free(m_publicationName);
  std::free(m_connectorName);
}

// The entities, the set of their record indices and their owners are emptied together, so the
// record set never describes entities that are no longer in the list.
void CC5LinkedEntityInside::ClearResults() {
  m_results.clear();
  m_resultRecords.clear();
  m_owners.clear();
}

// Hands over the results and the parents they depend on. A caller that takes the entities should
// take the owners too and keep them as long: with a null owners argument the parents are released
// in the clearing below.
void CC5LinkedEntityInside::TakeResults(std::vector<Entity>* entities, std::vector<Entity>* owners) {
  if (entities != nullptr) *entities = std::move(m_results);
  if (owners != nullptr) *owners = std::move(m_owners);
  ClearResults();
}

void CC5LinkedEntityInside::Append(Entity entity) {
  if (entity == nullptr) return;
  // The index is read before the move below empties the pointer.
  m_resultRecords.insert(entity->GetRecordIndex());
  m_results.push_back(std::move(entity));
}

// Only the last owner kept is compared. A skin whose faces are taken one after another is stored
// once, while a group, solid, body and skin chain repeated for the next face is stored again,
// which merely holds extra references.
void CC5LinkedEntityInside::KeepOwner(const Entity& owner) {
  if (owner == nullptr) return;
  if (!m_owners.empty() && m_owners.back() == owner) return;
  m_owners.push_back(owner);
}

// Runs once per object. A null part leaves the flag unset, so a later call with a part can still
// load. FindOwningGroup and CollectFromSolidGroups search only what is kept here.
void CC5LinkedEntityInside::LoadPartGroups(CC5PartInside* part) {
  if (m_groupsLoaded || part == nullptr) return;
  const V5FileContext* c = part->GetFileContext();
  const int n = PartGroupCount(part);
  for (int i = 0; i < n; ++i) {
    std::shared_ptr<CC5Group> g = PartGroup(part, i);
    if (g == nullptr) continue;
    const std::int32_t record = g->GetRecordIndex();
    const bool seeBody = CgmIsSeeBodyElement(record, CgmGetRecordTag(record, c), c, part) != 0;
    // A group stays if it is a see-body element or answers as a result; the rest take no part in
    // matching.
    if (!seeBody && g->IsResult(0) == 0) continue;
    (g->GetType() == kCC5SolidGroupType ? m_solidGroups : m_otherGroups).push_back(std::move(g));
  }
  m_groupsLoaded = true;
}

// Searches one given group and stops at the first hit, returning the group's record index, or 0
// for none. A mode other than faces or edges matches nothing.
std::int32_t FindInSolidGroup(int mode, CC5Entity* entity, CC5Group* group) {
  if (entity == nullptr || group == nullptr) return 0;
  const bool found = WalkSolidFaces(group, [&](const Chain&, const Entity& face) {
    if (mode == kCC5LinkFaces) return SameRecord(face.get(), entity);
    if (mode != kCC5LinkEdges) return false;
    return WalkFaceEdges(face.get(), [&](const Entity&, const Entity& edge) { return SameRecord(edge.get(), entity); });
  });
  return found ? group->GetRecordIndex() : 0;
}

// The group argument sets the scope. A solid group is searched alone; any other group limits the
// search to the retained non-solid groups; null searches those first and then the retained solid
// groups, unless noSolidSearch is set. The answer is the record index of the holder, or 0.
std::int32_t CC5LinkedEntityInside::FindOwningGroup(CC5Entity* entity, int mode, CC5Group* group,
                                                    bool noSolidSearch) {
  if (entity == nullptr) return 0;
  if (group == nullptr || group->GetType() != kCC5SolidGroupType) {
    for (const std::shared_ptr<CC5Group>& g : m_otherGroups) {
      // The entity may be a retained group itself, which then counts as its own holder whatever
      // the mode.
      if (SameRecord(g.get(), entity)) return g->GetRecordIndex();
      const int type = g->GetType();
      if (type != kCC5CurveGroupType && type != kCC5SurfaceGroupType) continue;
      bool found = false;
      const int children = g->GetChildCount();
      for (int i = 0; i < children && !found; ++i) {
        // Children made for the comparison are owned by this scope and freed after each step,
        // since only record indices are compared.
        std::unique_ptr<CC5Entity> child(g->GetChild(i));
        if (child == nullptr) continue;
        if (type == kCC5CurveGroupType && child->GetType() == kCC5CompositeCurveType) {
          auto* curve = static_cast<CC5CompositeCurve*>(child.get());
          const int segments = curve->GetSegmentCount();
          for (int s = 0; s < segments && !found; ++s) {
            std::unique_ptr<CC5Entity> segment(curve->GetSegment(s));
            found = SameRecord(segment.get(), entity);
          }
        } else if (type == kCC5SurfaceGroupType && child->GetType() == kCC5SkinType) {
          auto* skin = static_cast<CC5Skin*>(child.get());
          const int faces = skin->GetFaceCount();
          for (int f = 0; f < faces && !found; ++f) {
            std::unique_ptr<CC5Entity> face(skin->GetFace(f));
            if (face == nullptr) continue;
            if (mode == kCC5LinkFaces)
              found = SameRecord(face.get(), entity);
            else if (mode == kCC5LinkEdges)
              found = WalkFaceEdges(face.get(),
                                    [&](const Entity&, const Entity& edge) { return SameRecord(edge.get(), entity); });
          }
        }
      }
      if (found) return g->GetRecordIndex();
    }
  }
  if (group != nullptr) return group->GetType() == kCC5SolidGroupType ? FindInSolidGroup(mode, entity, group) : 0;
  if (noSolidSearch) return 0;
  if (mode != kCC5LinkFaces && mode != kCC5LinkEdges) return 0;
  for (std::size_t i = 0; i < m_solidGroups.size(); ++i) {
    // With no group named, every retained solid group may be asked for each entity, so this goes
    // through record lists that are built once instead of walking the solids again.
    if (SolidGroupHolds(i, mode, entity->GetRecordIndex())) return m_solidGroups[i]->GetRecordIndex();
  }
  return 0;
}

// Answers the same question as FindInSolidGroup from a sorted list of record indices. Slot 0 holds
// faces and slot 1 everything else, so callers must have ruled out modes other than faces and
// edges, as FindOwningGroup does.
bool CC5LinkedEntityInside::SolidGroupHolds(std::size_t group, int mode, std::int32_t record) {
  const int m = mode == kCC5LinkFaces ? 0 : 1;
  std::vector<std::uint8_t>& built = m_solidRecordsBuilt[m];
  std::vector<std::vector<std::int32_t>>& records = m_solidRecords[m];
  // The lists run parallel to m_solidGroups by position. A different size means they were made for
  // another set of groups, so all are dropped and rebuilt on demand.
  if (built.size() != m_solidGroups.size()) {
    built.assign(m_solidGroups.size(), 0);
    records.assign(m_solidGroups.size(), {});
  }
  std::vector<std::int32_t>& held = records[group];
  if (built[group] == 0) {
    // Marked before the walk, so a group without faces also counts as built and is not walked
    // again.
    built[group] = 1;
    // The same walk as FindInSolidGroup, once: every face (or every edge of
    // every face) of the group's solids.
    WalkSolidFaces(m_solidGroups[group].get(), [&](const Chain&, const Entity& face) {
      if (mode == kCC5LinkFaces) {
        held.push_back(face->GetRecordIndex());
      } else {
        WalkFaceEdges(face.get(), [&](const Entity&, const Entity& edge) {
          held.push_back(edge->GetRecordIndex());
          return false;
        });
      }
      return false;
    });
    // binary_search needs sorted data, and unique only removes neighbours. An edge met under two
    // faces is pushed twice: 12 7 12 becomes 7 12 12 and then 7 12.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
  }
  return std::binary_search(held.begin(), held.end(), record);
}

// Finds the solid face with the entity's record, or in edge mode the two faces at which the edge
// is met. It walks all solid groups of the part, not just the retained ones. Both face pointers
// must be empty on entry, because the edge case fills whichever of the two is still free.
std::int32_t FindInPartSolids(CC5Entity* entity, int mode, CC5PartInside* part, CC5LinkedIdSource* source,
                              std::shared_ptr<CC5Entity>* face1, std::shared_ptr<CC5Entity>* face2,
                              std::vector<std::shared_ptr<CC5Entity>>* owners) {
  if (entity == nullptr || part == nullptr || face1 == nullptr || face2 == nullptr || owners == nullptr) return 0;
  const int n = PartGroupCount(part);
  for (int i = 0; i < n; ++i) {
    std::shared_ptr<CC5Group> g = PartGroup(part, i);
    if (g == nullptr || g->GetType() != kCC5SolidGroupType) continue;
    // A face handed out reads its parents (its persistent id walks up to the
    // body), so they outlive the walk.
    const auto keep = [&](const Chain& chain) {
      // At most a group and two chains: a linear look-up is enough.
      for (const Entity& parent : {Entity(g), chain.solid, chain.body, chain.skin}) {
        if (std::find(owners->begin(), owners->end(), parent) == owners->end()) owners->push_back(parent);
      }
    };
    const bool found = WalkSolidFaces(g.get(), [&](const Chain& chain, const Entity& face) {
      if (mode == kCC5LinkFaces) {
        if (!SameRecord(face.get(), entity)) return false;
        keep(chain);
        *face1 = face;
        return true;
      }
      if (mode != kCC5LinkEdges) return false;
      return WalkFaceEdges(face.get(), [&](const Entity&, const Entity& edge) {
        // A meeting counts only if the edge has a direct curve, and without a source none does.
        if (!SameRecord(edge.get(), entity) || source == nullptr || !source->HasDirectCurve(edge.get())) return false;
        keep(chain);
        (*face1 == nullptr ? *face1 : *face2) = face;
        // The first meeting fills face1 and lets the walk go on; the second fills face2 and stops
        // it. For an edge between faces 40 and 41, face 40 goes into face1 and face 41 ends the
        // search. If only one meeting turns up, face1 is set although the function returns 0.
        return *face2 != nullptr;
      });
    });
    if (found) return g->GetRecordIndex();
  }
  return 0;
}

// Matching by persistent id needs a face that sits in a body. Such a face is used directly;
// otherwise the solid face with the same record stands in for it, and if there is none nothing is
// collected.
std::int32_t CC5LinkedEntityInside::ResolveFace(CC5Entity* face, CC5PartInside* part, CC5Group* group) {
  if (face == nullptr) return 0;
  Entity found1, found2;
  // Holds the owner chain of the found face through the matching below, where its persistent id is
  // read.
  std::vector<Entity> parents;
  CC5Entity* probe = face;
  if (!OwnerIsBody(face)) {
    FindInPartSolids(face, kCC5LinkFaces, part, m_source, &found1, &found2, &parents);
    probe = found1.get();
  }
  if (probe == nullptr) return 0;
  if (group != nullptr && group->GetType() == kCC5SolidGroupType) {
    // With a solid group given only that group is searched. The outcome is what was added to
    // m_results, not the return value, and CollectEntity does not look at the latter.
    CollectFromSolidGroups(probe, nullptr, kCC5LinkFaces, group);
    return 0;
  }
  return CollectFromSolidGroups(probe, nullptr, kCC5LinkFaces, nullptr);
}

// An edge is identified by its two neighbouring faces, so one met fewer than twice in the part's
// solids yields nothing. The group argument is not used: all retained solid groups are searched.
std::int32_t CC5LinkedEntityInside::ResolveEdge(CC5Entity* edge, CC5PartInside* part, CC5Group*) {
  Entity face1, face2;
  std::vector<Entity> parents;
  if (FindInPartSolids(edge, kCC5LinkEdges, part, m_source, &face1, &face2, &parents) == 0) return 0;
  return CollectFromSolidGroups(face1.get(), face2.get(), kCC5LinkEdges, nullptr);
}

std::int32_t CC5LinkedEntityInside::CollectFromSolidGroups(CC5Entity* a, CC5Entity* b, int mode, CC5Group* group) {
  // Success is judged by growth of the result list. Matches that were already in the results add
  // nothing, so such a group counts as a miss.
  const std::size_t before = m_results.size();
  if (group != nullptr) {
    CollectByPersistentIds(a, b, mode, group);
    return m_results.size() > before ? group->GetRecordIndex() : 0;
  }
  for (const std::shared_ptr<CC5Group>& g : m_solidGroups) {
    if (g->GetType() != kCC5SolidGroupType) continue;
    CollectByPersistentIds(a, b, mode, g.get());
    // The first group that adds something ends the search, so one call never gathers matches from
    // two retained groups.
    if (m_results.size() > before) return g->GetRecordIndex();
  }
  return 0;
}

// Appends every match in the group, not just the first: the callbacks always return false and the
// walk runs to its end. In face mode only a is compared; in edge mode a and b are the two faces
// the wanted edge lies between.
void CC5LinkedEntityInside::CollectByPersistentIds(CC5Entity* a, CC5Entity* b, int mode, CC5Group* solidGroup) {
  if (solidGroup == nullptr || (mode != kCC5LinkFaces && mode != kCC5LinkEdges)) return;
  // The retained group owning the walk, kept alive with what is appended.
  Entity groupHolder;
  for (const std::shared_ptr<CC5Group>& g : m_solidGroups)
    if (g.get() == solidGroup) groupHolder = g;
  const auto keepChain = [&](const Chain& chain) {
    KeepOwner(groupHolder);
    KeepOwner(chain.solid);
    KeepOwner(chain.body);
    KeepOwner(chain.skin);
  };
  if (mode == kCC5LinkFaces) {
    WalkSolidFaces(solidGroup, [&](const Chain& chain, const Entity& face) {
      // Several faces can share an id with the same probe, and each is taken once, since records
      // already in the results are skipped.
      if (SharePersistentId(face.get(), a, nullptr) == 1 && !InResults(face->GetRecordIndex())) {
        keepChain(chain);
        Append(face);
      }
      return false;
    });
    return;
  }
  // Declared outside the walk, so one table serves all faces of the group. Edges are keyed by
  // record index because each visit yields a new wrapper.
  CC5LinkedEdgeTable<Entity> table;
  const auto share = [&](CC5Entity* x, const Entity& face) {
    return face != nullptr && SharePersistentId(x, face.get(), nullptr) == 1;
  };
  WalkSolidFaces(solidGroup, [&](const Chain& chain, const Entity& face) {
    WalkFaceEdges(face.get(), [&](const Entity& loop, const Entity& edge) {
      if (!m_source->HasDirectCurve(edge.get())) return false;
      const std::int32_t k = edge->GetRecordIndex();
      if (table.Meet(k, face, a, b, share) && !InResults(k)) {
        keepChain(chain);
        // An edge hangs below a face and a loop as well, so these join the chain as owners; a face
        // result needs only the skin and what is above it.
        KeepOwner(face);
        KeepOwner(loop);
        Append(edge);
      }
      return false;
    });
    return false;
  });
}

// Returns 1 when the two share an id path and 0 otherwise, which includes a null entity. The
// optional flag receives the same value.
int CC5LinkedEntityInside::SharePersistentId(CC5Entity* a, CC5Entity* b, std::uint8_t* flag) {
  int result = 0;
  if (a != nullptr && b != nullptr) {
    // A first query may grow the cache's arrays: both are queried before
    // either view is kept, the second query of a being a hit.
    m_ids.Get(a);
    const CC5LinkedIds idsB = m_ids.Get(b);
    const CC5LinkedIds idsA = m_ids.Get(a);
    result = CC5ShareIds(idsA, idsB);
  }
  if (flag != nullptr) *flag = static_cast<std::uint8_t>(result);
  return result;
}

// Breaks a found entity into the faces or edges to report. Skins and composite curves go piece by
// piece through take, solids have each face matched, and any other type is appended whole.
void CC5LinkedEntityInside::CollectEntity(Entity entity, CC5PartInside* part, CC5Group* group, bool takeAsFound) {
  if (entity == nullptr) return;
  auto* owner = dynamic_cast<CC5Group*>(entity->GetOwner());
  // An entity that belongs to a result group is reported as that group, through a new wrapper on
  // the group's record, and its own pieces are not examined.
  if (owner != nullptr && owner->IsResult(0) == 1) {
    Append(Entity(CC5NewGroupOfType(owner->GetType(), owner->GetRecordIndex(), part)));
    return;
  }
  const int type = entity->GetType();
  // One face or segment: appended as found or when a retained group holds
  // it, else matched; the entity is then kept as the owner of what it gave.
  const auto take = [&](Entity item, int mode) {
    // takeAsFound is tested first, so it skips the group search altogether.
    if (takeAsFound || FindOwningGroup(item.get(), mode, group, false) != 0) {
      KeepOwner(entity);
      Append(std::move(item));
    } else if (mode == kCC5LinkFaces) {
      ResolveFace(item.get(), part, group);
    } else {
      ResolveEdge(item.get(), part, group);
    }
  };
  if (type == kCC5SkinType) {
    auto* skin = static_cast<CC5Skin*>(entity.get());
    const int faces = skin->GetFaceCount();
    for (int f = 0; f < faces; ++f) {
      Entity face(skin->GetFace(f));
      if (face != nullptr) take(std::move(face), kCC5LinkFaces);
    }
    return;
  }
  if (type == kCC5CompositeCurveType) {
    auto* curve = static_cast<CC5CompositeCurve*>(entity.get());
    const int segments = curve->GetSegmentCount();
    for (int s = 0; s < segments; ++s) {
      Entity segment(curve->GetSegment(s));
      if (segment != nullptr) take(std::move(segment), kCC5LinkEdges);
    }
    return;
  }
  if (type == kCC5SolidType) {
    auto* solid = static_cast<CC5Solid*>(entity.get());
    const int bodies = solid->GetBodyCount();
    for (int b = 0; b < bodies; ++b) {
      // Body and skin stay alive around the ResolveFace call, because it reads the face's owners
      // up to the body. The original wrappers are dropped afterwards; what is kept are the
      // matches.
      std::unique_ptr<CC5Body> body(solid->GetBody(b));
      if (body == nullptr || body->GetType() != kCC5BodyType) continue;
      const int skins = body->GetSkinCount();
      for (int k = 0; k < skins; ++k) {
        std::unique_ptr<CC5Skin> skin(body->GetSkin(k));
        if (skin == nullptr) continue;
        const int faces = skin->GetFaceCount();
        for (int f = 0; f < faces; ++f) {
          std::unique_ptr<CC5Face> face(skin->GetFace(f));
          // The faces are matched against all retained solid groups, even when the caller named a
          // group.
          if (face != nullptr) ResolveFace(face.get(), part, nullptr);
        }
      }
    }
    return;
  }
  Append(std::move(entity));
}

// The group's factory answers null while no maker is registered for the
// solid class, so the solid is then made here on the child record.
CC5Entity* CC5LinkedGroupChild(CC5Group* group, int i) {
  if (CC5Entity* child = group->GetChild(i)) return child;
  const V5FileContext* c = group->GetDocument() != nullptr ? group->GetDocument()->GetFileContext() : nullptr;
  if (c == nullptr || group->GetType() != kCC5SolidGroupType) return nullptr;
  const int record = CgmGetChild(group->GetRecordIndex(), i, c);
  if (record < 0 || CgmGetRecord(record, c) == nullptr || CgmGetRecordType(record, c) != kCgmTypeSolid) return nullptr;
  // The group is passed as the solid's owner, so it must outlive the solid. The caller owns the
  // returned object, as with a child from the factory.
  return new CC5Solid(record, group);
}
