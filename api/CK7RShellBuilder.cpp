// The shell builder: turns the host's face records (loops of p-curves) into
// vertices, edges, loops, faces and a shell, and isolates the faces that cannot
// be joined unchanged into sheet bodies of their own.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "annotations/Annotations.h"
#include "api/CK7RDocumentsInside.h"
#include "core/document/IdTable.h"
#include "core/util/KnownTypeCast.h"
#include "core/entity/CatV5Entity.h"
#include "api/CK7REntityFrame.h"
#include "catv5/CK7RBodies.h"
#include "catv5/CK7RSurfaces.h"
#include "catv5/CK7RTopology.h"
#include "catv5/K7RAnnotation.h"
#include "entities/brep/AnalyticSurfaces.h"
#include "entities/brep/BSplineSurface.h"
#include "entities/brep/EdgeCurve.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/PlanarSurface.h"
#include "entities/brep/Topology.h"
#include "entities/brep/WriteAhead.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"

namespace {

using catv5::handles::kErrCreatedTwice;
using catv5::handles::kErrNoEntity;

constexpr int kErrIsolated = -5043;
// A failed allocation, as the part handle's slots give it.
constexpr int kErrAllocation = -5603;
// Isolations nested deeper than this stop with what was isolated so far, so a
// bad model cannot exhaust the stack.
constexpr int kMaxIsolationDepth = 32;
constexpr double kHalfPi = 1.5707963267948966;

// A loop of the builder's copy: its lists stand in the flat lists of the build
// level (one entry per position, from `first` on), one copy for all faces
// instead of lists of every loop's own. Its positions also take that place in
// the level's scan order.
struct WorkLoop {
  std::uint32_t first = 0;
  // The flag shares the count's word (no loop has 2^31 positions).
  std::uint32_t count : 31 = 0;
  std::uint32_t loopFlag : 1 = 0;
  int loopEntityId = 0;
  int Count() const { return static_cast<int>(count); }
};
static_assert(sizeof(WorkLoop) == 12, "a loop of the copy takes three words");

// What few faces have: colour, transparency, selection sets and annotations.
struct WorkFaceAttributes {
  bool hasColour = false;
  K7RColor colour{};
  bool hasTransparency = false;
  int transparency = 0;
  std::vector<int> selectionSets;
  // The face's annotations, copied from the part's: kind, running number, copy.
  std::vector<CCatV5Part::TopologyAnnotation> annotations;
};

// The builder's copy of a face record: it outlives the record, which a body
// made during an isolation may free. Its loops stand in the level's list of
// loops; its attributes, when it has any, in the level's list of those. The
// face's id is the level's id at the face's place. The support surface gives
// its place to the face built, once the face is made (nothing reads it after).
struct WorkFace {
  int surfaceId = 0;
  int FaceEntityId() const { return surfaceId; }
  std::uint32_t firstLoop = 0;
  // The orientation shares the loop count's word.
  std::uint32_t loopCount : 31 = 0;
  std::uint32_t orientation : 1 = 0;
  std::int32_t attributes = -1;
};
static_assert(sizeof(WorkFace) == 16, "a face of the copy takes four words");

// Hands an annotation to the face or edge just built, which keeps its own copy
// for the body that takes it.
template <typename Built>
void HandOver(Built& built, const CCatV5Part::TopologyAnnotation& a) {
  AnnotationCopy* copy = a.copy.get();
  auto as = [copy](auto* tag) {
    auto* kept = dynamic_cast<KeptAnnotation<std::remove_pointer_t<decltype(tag)>>*>(copy);
    return kept != nullptr ? kept->annotation.get() : nullptr;
  };
  switch (a.kind) {
    case CCatV5Part::kAnnotationDatumElement:
      if (auto* k = as(static_cast<K7RDrwDatumElement*>(nullptr))) built.AddDatumElement(k, a.number);
      break;
    case CCatV5Part::kAnnotationDatumTarget:
      if (auto* k = as(static_cast<K7RDrwDatumTarget*>(nullptr))) built.AddDatumTarget(k, a.number);
      break;
    case CCatV5Part::kAnnotationFlagNote:
      if (auto* k = as(static_cast<K7RDrwFlagNote*>(nullptr))) built.AddFlagNote(k, a.number);
      break;
    case CCatV5Part::kAnnotationGeometricalTolerance:
      if (auto* k = as(static_cast<K7RDrwGeometricalTolerance*>(nullptr))) built.AddGeometricalTolerance(k, a.number);
      break;
    case CCatV5Part::kAnnotationRoughness:
      if (auto* k = as(static_cast<K7RDrwRoughness*>(nullptr))) built.AddRoughness(k, a.number);
      break;
    case CCatV5Part::kAnnotationText:
      if (auto* k = as(static_cast<K7RDrwText*>(nullptr))) built.AddText(k, a.number);
      break;
    default:
      break;
  }
}

// A position of a loop: its face, and its place in the level's lists by
// position (the loops of a face stand one after another there).
struct Position {
  int face = 0;
  std::uint32_t at = 0;
};

// A walked ring: its members with their orientations and loop sizes.
struct Ring {
  std::vector<int> edgeCurves;
  std::vector<std::uint8_t> orientations;
  std::vector<int> loopCounts;
  void Add(int edgeCurve, std::uint8_t orientation, int loopCount) {
    edgeCurves.push_back(edgeCurve);
    orientations.push_back(orientation);
    loopCounts.push_back(loopCount);
  }
  // Empties the ring and keeps its room for the next one.
  void Clear() {
    edgeCurves.clear();
    orientations.clear();
    loopCounts.clear();
  }
};

// The vertex numbers of each slot of the walk in the order they came: two in
// place, the further ones (of the few slots that more vertices name) in a list
// of their own, which a negative second number tells. Numbers start at 1.
class SlotVertexNumbers {
public:
  explicit SlotVertexNumbers(std::size_t slots) : inPlace_(slots) {}
  void Add(std::uint32_t slot, int number) {
    std::array<int, 2>& pair = inPlace_[slot];
    if (pair[0] == 0) {
      pair[0] = number;
    } else if (pair[1] == 0) {
      pair[1] = number;
    } else {
      more_[slot].push_back(number);
      if (pair[1] > 0) pair[1] = -pair[1];
    }
  }
  bool Empty(std::uint32_t slot) const { return inPlace_[slot][0] == 0; }
  // The slot's numbers into `out`, in order.
  void Get(std::uint32_t slot, std::vector<int>& out) const {
    out.clear();
    const std::array<int, 2>& pair = inPlace_[slot];
    if (pair[0] != 0) out.push_back(pair[0]);
    if (pair[1] != 0) out.push_back(pair[1] < 0 ? -pair[1] : pair[1]);
    if (pair[1] < 0) {
      const auto it = more_.find(slot);
      if (it != more_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
  }
  void Release() {
    std::vector<std::array<int, 2>>().swap(inPlace_);
    more_.clear();
  }

private:
  std::vector<std::array<int, 2>> inPlace_;
  std::unordered_map<std::uint32_t, std::vector<int>> more_;
};

// What every level of one call shares.
struct BuildContext {
  CCatiaV5File* document = nullptr;
  CCatV5Part* part = nullptr;
  bool workPartStyle = true;
  // Handle style: a part handle for the handles the isolation makes.
  CK7RCATPart* partHandle = nullptr;
  // The host's arguments, for the journal record.
  int hostCount = 0;
  const int* hostIds = nullptr;
  const bool* hostOrientations = nullptr;
  bool hostSolid = false;
};

// Geometry objects laid out, and not yet written, by the registered entities
// from the id on: the roll-backs delete them, so the part's object count (the
// N of the geometry stream) must lose them.
int UnwrittenObjectsFrom(const CCatV5Part& part, int firstId) {
  std::unordered_set<const CCatV5Entity*> seen;
  int objects = 0;
  for (auto it = part.m_entities.lower_bound(firstId); it != part.m_entities.end(); ++it) {
    if (it->second != nullptr && seen.insert(it->second).second) {
      objects += static_cast<int>(it->second->ObjectsToWrite());
    }
  }
  return objects;
}

// Whether every id is at least 1 and none is given twice.
bool DistinctPositiveIds(const std::vector<int>& ids) {
  bool rising = true;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] < 1) return false;
    if (i > 0 && ids[i] <= ids[i - 1]) rising = false;
  }
  if (rising) return true;
  std::vector<int> sorted(ids);
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Refused or failed builds take back what was made since the build start.
void ResetBuild(CCatV5Part& part) {
  const int objects = part.m_geometryNumbers[CCatV5Part::kObjectCount];
  const int deleted = part.m_buildStartRecorded != 0
                          ? UnwrittenObjectsFrom(part, part.m_buildStartId) +
                                part.ObjectsWrittenAheadFrom(part.m_buildStartId)
                          : 0;
  part.ResetShellBuilder();
  part.m_geometryNumbers[CCatV5Part::kObjectCount] = objects - deleted;
  part.ClearShellBuildState();
}

// Before a second build over the same faces: the builder's own entities go.
void DiscardBuild(CCatV5Part& part) {
  const int firstDeleted = part.m_lastPointOnEdgeCurveId + 2;
  const int deleted = part.m_lastPointOnEdgeCurveId != 0
                          ? UnwrittenObjectsFrom(part, firstDeleted) + part.ObjectsWrittenAheadFrom(firstDeleted)
                          : 0;
  part.DiscardShellEntities();
  part.m_geometryNumbers[CCatV5Part::kObjectCount] -= deleted;
  part.ClearShellBuildState();
}

void ClearBuildStart(CCatV5Part& part) {
  part.m_buildStartRecorded = 0;
  part.m_buildStartId = 0;
  part.m_buildStartTagCount = 0;
  part.m_buildStartObjectCount = 0;
  part.m_lastPointOnEdgeCurveId = 0;
}

// The stored data of an entity of the class; null for another class or once written.
template <typename Entity>
auto As(const CCatV5Entity& entity) -> decltype(static_cast<const Entity&>(entity).StoredData()) {
  const auto* typed = catv5::KnownTypeCast<const Entity>(&entity);
  return typed != nullptr ? typed->StoredData() : nullptr;
}
template <typename Entity, typename Getter>
auto Data(const CCatV5Entity* entity, Getter getter) -> decltype((static_cast<const Entity*>(entity)->*getter)()) {
  const auto* typed = catv5::KnownTypeCast<const Entity>(entity);
  return typed != nullptr ? (typed->*getter)() : nullptr;
}

// The support surface named by a p-curve's stored data; nothing when the data is gone.
std::optional<int> PCurveSurface(const CCatV5Entity& pcurve) {
  switch (pcurve.m_typeCode) {
    case kTypeEdgeLine:
      if (const auto* data = As<CEdgeLine>(pcurve)) return data->surfaceId;
      break;
    case kTypeEdgeArc:
      if (const auto* data = As<CEdgeArc>(pcurve)) return data->surfaceId;
      break;
    case kTypeEdgeSpline:
      if (const auto* data = As<CEdgeSpline>(pcurve)) return data->surfaceId;
      break;
    case kTypeEdgeNURBS:
      if (const auto* data = As<CEdgeNURBS>(pcurve)) return data->surfaceId;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// A handle of the session's style: bound to the part handle in handle style.
template <typename Handle>
std::unique_ptr<Handle> NewHandle(const BuildContext& context) {
  if (context.partHandle != nullptr) return std::make_unique<Handle>(static_cast<void*>(context.partHandle));
  return std::make_unique<Handle>();
}
template <typename Handle>
std::unique_ptr<Handle> NewBodyHandle(const BuildContext& context) {
  if (context.partHandle != nullptr) {
    return std::make_unique<Handle>(static_cast<void*>(context.partHandle), context.document->m_currentBodyId);
  }
  return std::make_unique<Handle>();
}

K7RVector Scaled(const K7RVector& v, double factor) { return K7RVector{v.x * factor, v.y * factor, v.z * factor}; }

// One re-created face of an isolation: its new records and the ids made for it.
struct RecreatedFace {
  int oldFaceId = 0;
  int faceId = 0;
  std::uint8_t orientation = 0;
  int lastEntityId = 0;
  std::vector<int> loopIds;
  std::vector<std::pair<int, int>> edgeCurvePCurves;
  bool hasColour = false;
  K7RColor colour{};
  bool hasTransparency = false;
  int transparency = 0;
  std::unique_ptr<FaceRecord> record;
  std::vector<std::unique_ptr<LoopRecord>> loopRecords;
};

class ShellLevel {
public:
  ShellLevel(BuildContext& context, std::vector<int> ids, std::vector<std::uint8_t> orientations, bool solid,
             bool top, bool insideIsolation, bool callSolid, int& k, int depth,
             std::shared_ptr<CK7RInternalSlot>* slot)
      : ctx_(context),
        part_(*context.part),
        ids_(std::move(ids)),
        orientations_(std::move(orientations)),
        solid_(solid),
        top_(top),
        insideIsolation_(insideIsolation),
        callSolid_(callSolid),
        k_(k),
        depth_(depth),
        slot_(slot) {}

  // One build over the faces, from the face checks to the shell (the host's
  // call writes its title lines and tests the face count before).
  int Run();

private:
  void ReturnLine(int code) const {
    if (ctx_.workPartStyle) TraceLine("Return: %d\n", code);
  }
  void Journal(int code) const {
    if (!top_ || !catv5::handles::JournalsHostCall(ctx_.document)) return;
    CLogFile::Shell(ctx_.hostCount, ctx_.hostIds, ctx_.hostOrientations, ctx_.hostSolid, code, ctx_.document);
  }
  // A refusal: reset, the journal record and the "Return" line.
  int Refuse(int code) {
    ResetBuild(part_);
    Journal(code);
    ReturnLine(code);
    return code;
  }

  int CollectFaces();
  int CheckPointsOnEdgeCurves() const;
  // The first edge curve that a loop meets twice, in the order of the faces and their loops; 0 when none.
  int FindSeam() const;
  void IndexPositions();
  int FindVertices();
  int BuildVertices();
  // 0, or the failure code with the edge curve of the failed edge.
  std::pair<int, int> BuildEdges();
  int BuildLoops();
  int BuildFaces();
  // Whether an edge built has a selection set, a publication or an annotation
  // (the edges add them as they are made): only then are face pairs recorded.
  bool BuiltEdgesHaveAttributes() const;
  void RecordEdgeFacePairs();
  int BuildShell();
  void ConsumeRecords();
  int Isolate(int edgeCurveId);
  int RecreateFace(int oldFaceId, const WorkFace& face, RecreatedFace& out);
  int RecreateLoop(const WorkLoop& loop, int oldSurfaceId, RecreatedFace& out);
  int NewSupportSurface(int oldSurfaceId);
  int MakeSheetBody(int shellId, const std::string& name);

  // The loop of the position, and the position's place in it.
  std::pair<const WorkLoop*, int> LoopAt(const Position& p) const {
    for (const WorkLoop& loop : LoopsOf(faces_[static_cast<std::size_t>(p.face)])) {
      if (p.at - loop.first < loop.count) return {&loop, static_cast<int>(p.at - loop.first)};
    }
    return {nullptr, 0};
  }
  std::span<WorkLoop> LoopsOf(const WorkFace& face) {
    return std::span<WorkLoop>(loops_).subspan(face.firstLoop, face.loopCount);
  }
  std::span<const WorkLoop> LoopsOf(const WorkFace& face) const {
    return std::span<const WorkLoop>(loops_).subspan(face.firstLoop, face.loopCount);
  }
  std::span<const int> PCurves(const WorkLoop& loop) const {
    if (!copiedLists_) return {RecordOf(loop).pcurveIds.data(), loop.count};
    return {pcurves_.data() + loop.first, loop.count};
  }
  std::span<const int> EdgeCurves(const WorkLoop& loop) const {
    return {edgeCurves_.data() + loop.first, loop.count};
  }
  std::span<int> Edges(const WorkLoop& loop) { return {edges_.data() + loop.first, loop.count}; }
  std::span<const int> Edges(const WorkLoop& loop) const { return {edges_.data() + loop.first, loop.count}; }
  std::span<const std::uint8_t> Orientations(const WorkLoop& loop) const {
    if (!copiedLists_) return {RecordOf(loop).orientations.data(), loop.count};
    return {pcurveOrientations_.data() + loop.first, loop.count};
  }
  const LoopRecord& RecordOf(const WorkLoop& loop) const {
    return *loopRecords_[static_cast<std::size_t>(&loop - loops_.data())];
  }
  // Copies every loop's p-curves and orientations from its record, for a level
  // that may isolate (or a level below the top): those read them after bodies
  // made meanwhile may have freed the records.
  void CopyLoopLists();

  BuildContext& ctx_;
  CCatV5Part& part_;
  std::vector<int> ids_;
  std::vector<std::uint8_t> orientations_;
  bool solid_;
  bool top_;
  bool insideIsolation_;
  bool callSolid_;
  int& k_;
  int depth_;
  std::shared_ptr<CK7RInternalSlot>* slot_;

  std::vector<WorkFace> faces_;
  std::vector<WorkFaceAttributes> faceAttributes_;
  // The loops of faces_ and their lists by position (a loop's positions one
  // after another): p-curve, edge curve, the edge built and the orientation.
  // Each list goes once the last step that reads it is over.
  std::vector<WorkLoop> loops_;
  // The loops' records, in the order of loops_: a level that neither isolates
  // nor runs below another reads the p-curves and orientations there (the
  // records stay registered until the shell is built), and copies them otherwise.
  std::vector<const LoopRecord*> loopRecords_;
  bool copiedLists_ = false;
  std::vector<int> pcurves_;
  std::vector<int> edgeCurves_;
  std::vector<int> edges_;
  std::vector<std::uint8_t> pcurveOrientations_;
  template <typename T>
  static void Free(std::vector<T>& list) {
    std::vector<T>().swap(list);
  }
  // Every position of every loop, by its edge curve, in scan order: the
  // positions of an edge curve stand together in positionList_, over the
  // range of positionEnds_ at the edge curve's slot: from the end of the slot
  // before (0 for the first) to the slot's own end.
  std::vector<Position> positionList_;
  RunIdTable<std::uint32_t> positionSlots_;
  std::vector<std::uint32_t> positionEnds_;
  std::uint32_t PositionsBegin(std::uint32_t slot) const { return slot == 0 ? 0 : positionEnds_[slot - 1]; }
  // The edge curve of each slot, and the slot of each position in scan order:
  // the walks step from position to position without looking ids up.
  std::vector<int> slotEdgeCurves_;
  // (Kept as int: the edges built take the list over, position by position.)
  std::vector<int> scanSlots_;
  std::uint32_t SlotAt(const WorkLoop& loop, std::size_t k) const {
    return static_cast<std::uint32_t>(scanSlots_[loop.first + k]);
  }
  void ReleasePositions() {
    std::vector<Position>().swap(positionList_);
    std::vector<std::uint32_t>().swap(positionEnds_);
  }
  // The built vertices at the start and the end of each slot's edge curve, and
  // its edge; -1 for none. They stand in for the part's tables by edge curve,
  // which only the vertex and edge building read. Until the vertices are built
  // a vertex found by the walk stands there as its number n, kept as -(n + 1).
  std::vector<int> slotStartVertices_;
  std::vector<int> slotEndVertices_;
  std::vector<int> slotEdges_;
  static int NumberMark(int number) { return -1 - number; }
  static constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);
  // Picks the vertex of each end of each slot's edge curve among the records
  // found, in the order the vertices are then built (by their numbers).
  void SelectEndVertices();
  // Whether an edge curve had an edge recorded in the part's tables when the
  // vertices were built (the edges then start from those).
  bool edgeBuildsKnown_ = false;
  void ReleaseSlotLookup() { positionSlots_.Clear(); }
  void ReleaseSlots() {
    ReleaseSlotLookup();
    std::vector<int>().swap(slotEdgeCurves_);
    std::vector<int>().swap(scanSlots_);
    std::vector<int>().swap(slotStartVertices_);
    std::vector<int>().swap(slotEndVertices_);
    std::vector<int>().swap(slotEdges_);
  }
  int positionCount_ = 0;
  std::size_t vertexRecordsAtBuild_ = 0;
  // The top build without a seam writes what it built ahead (the roll-backs
  // take it back): also every so many vertices or edges while it makes them,
  // so that their data goes as they are made, not all of them at once.
  bool writesAhead_ = false;
  int firstBuilt_ = 0;
  static constexpr int kWriteAheadEvery = 128;
  int builtSinceWrite_ = 0;
  void CountBuilt() {
    if (!writesAhead_ || ++builtSinceWrite_ < kWriteAheadEvery) return;
    builtSinceWrite_ = 0;
    WriteBuiltTopologyAhead(part_, firstBuilt_);
  }
  bool keepEdgeKeys_ = true;
};

int ShellLevel::CollectFaces() {
  CCatiaV5File& document = *ctx_.document;
  faces_.reserve(ids_.size());
  // The working lists take their whole size at once: no room of a doubling is
  // left unused while the build holds them.
  std::size_t loopCount = 0;
  std::size_t pcurveCount = 0;
  // Each face record is looked up once.
  std::vector<const FaceRecord*> records;
  records.reserve(ids_.size());
  for (int id : ids_) {
    const FaceRecord* record = part_.GetFace(id);
    records.push_back(record);
    if (record == nullptr) continue;
    for (const LoopRecord* loopRecord : record->loops) {
      if (loopRecord == nullptr) continue;
      ++loopCount;
      pcurveCount += loopRecord->pcurveIds.size();
    }
  }
  loops_.reserve(loops_.size() + loopCount);
  loopRecords_.reserve(loopRecords_.size() + loopCount);
  edgeCurves_.reserve(edgeCurves_.size() + pcurveCount);
  WorkFaceAttributes attributes;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    const int id = ids_[i];
    const FaceRecord* record = records[i];
    if (record == nullptr) {
      ReturnLine(kErrNotFace);
      Journal(kErrNotFace);
      ResetBuild(part_);
      return kErrNotFace;
    }
    WorkFace face;
    face.orientation = record->orientation ? 1 : 0;
    attributes = WorkFaceAttributes{};
    const K7RColor colour = part_.GetFaceColor(id);
    if (colour.red != -1 || colour.green != -1 || colour.blue != -1) {
      attributes.hasColour = true;
      attributes.colour = colour;
    }
    attributes.transparency = part_.GetFaceTransparency(id);
    attributes.hasTransparency = attributes.transparency != -1;
    part_.GetTopologySelectionSets(CCatV5Part::kTopologyFace, id, attributes.selectionSets);
    // The face's annotations pass the intake once more; the copies go to the built face.
    const auto kept = part_.m_topologyAnnotationCopies.equal_range({CCatV5Part::kTopologyFace, id});
    for (auto it = kept.first; it != kept.second; ++it) {
      const CCatV5Part::TopologyAnnotation& own = it->second;
      if (own.copy == nullptr) continue;
      std::shared_ptr<AnnotationCopy> copy = catv5::annotations::CarryTopologyAnnotation(part_, own.kind, *own.copy);
      if (copy != nullptr) attributes.annotations.push_back({own.kind, own.number, std::move(copy)});
    }
    if (attributes.hasColour || attributes.hasTransparency || !attributes.selectionSets.empty() ||
        !attributes.annotations.empty()) {
      face.attributes = static_cast<std::int32_t>(faceAttributes_.size());
      faceAttributes_.push_back(std::move(attributes));
    }
    if (record->loops.empty()) return Refuse(kErrLoopCount);
    for (const LoopRecord* loopRecord : record->loops) {
      // A loop without p-curves has no first p-curve and no vertex to walk to.
      if (loopRecord == nullptr || loopRecord->pcurveIds.empty()) return Refuse(kErrLoopEdgeCount);
      const std::size_t n = loopRecord->pcurveIds.size();
      if (loopRecord->orientations.size() != n) return Refuse(kErrNoEntity);
      WorkLoop loop;
      loop.first = static_cast<std::uint32_t>(edgeCurves_.size());
      loop.count = static_cast<std::uint32_t>(n) & 0x7FFFFFFFu;
      // Each p-curve's edge curve: the one that first named it.
      for (const int pcurve : loopRecord->pcurveIds) {
        const int edgeCurve = part_.LookupPCurve(pcurve);
        if (edgeCurve < 0) return Refuse(kErrNoEntity);
        edgeCurves_.push_back(edgeCurve);
      }
      loop.loopFlag = loopRecord->loopFlag == 1 ? 1 : 0;
      if (face.loopCount == 0) face.firstLoop = static_cast<std::uint32_t>(loops_.size());
      loops_.push_back(loop);
      loopRecords_.push_back(loopRecord);
      ++face.loopCount;
    }
    // The support surface is that of the first p-curve of the first loop.
    const CCatV5Entity* first = document.FindEntity(record->loops.front()->pcurveIds.front());
    if (first != nullptr) {
      if (first->m_typeCode < kTypeEdgeLine || first->m_typeCode > kTypeEdgeNURBS) {
        Journal(kErrNoEntity);
        ResetBuild(part_);
        return kErrNoEntity;
      }
      const std::optional<int> surface = PCurveSurface(*first);
      if (!surface) {
        ReturnLine(kErrNoEntity);
        Journal(kErrNoEntity);
        ResetBuild(part_);
        return kErrNoEntity;
      }
      face.surfaceId = *surface;
    }
    faces_.push_back(face);
  }
  if (faces_.size() != ids_.size()) return Refuse(kErrNoEntity);
  return 0;
}

void ShellLevel::CopyLoopLists() {
  if (copiedLists_) return;
  std::size_t positions = 0;
  for (const LoopRecord* record : loopRecords_) positions += record->pcurveIds.size();
  pcurves_.reserve(positions);
  pcurveOrientations_.reserve(positions);
  for (const LoopRecord* record : loopRecords_) {
    pcurves_.insert(pcurves_.end(), record->pcurveIds.begin(), record->pcurveIds.end());
    pcurveOrientations_.insert(pcurveOrientations_.end(), record->orientations.begin(), record->orientations.end());
  }
  copiedLists_ = true;
  Free(loopRecords_);
}

// The edges refer to the points E + 1 and E + 2 of their edge curve E, and so do
// the vertices built here: both must be points made on E.
int ShellLevel::CheckPointsOnEdgeCurves() const {
  // Each edge curve once, in the order of its first use.
  for (const int edgeCurve : slotEdgeCurves_) {
    for (int offset = 1; offset <= 2; ++offset) {
      const CCatV5Entity* point = ctx_.document->FindEntity(edgeCurve + offset);
      const auto* poec = catv5::KnownTypeCast<const CPOEC>(point);
      if (poec == nullptr || point->m_typeCode != kTypePOEC || poec->EdgeCurveId() != edgeCurve) {
        return kErrNoEntity;
      }
    }
  }
  return 0;
}

int ShellLevel::FindSeam() const {
  for (const WorkFace& face : faces_) {
    for (const WorkLoop& loop : LoopsOf(face)) {
      if (const int seam = CCatV5Part::RepeatedLoopCurve(EdgeCurves(loop))) return seam;
    }
  }
  return 0;
}

void ShellLevel::IndexPositions() {
  positionList_.clear();
  positionSlots_.Clear();
  positionEnds_.clear();
  slotEdgeCurves_.clear();
  scanSlots_.clear();
  scanSlots_.reserve(edgeCurves_.size());
  positionCount_ = 0;
  // First each position's slot (a slot per edge curve, in the order of first
  // use) with the count of positions per slot, then each range, then the positions.
  for (const WorkFace& face : faces_) {
    for (const WorkLoop& loop : LoopsOf(face)) {
      for (const int edgeCurve : EdgeCurves(loop)) {
        std::uint32_t slot = static_cast<std::uint32_t>(positionEnds_.size());
        if (const std::uint32_t* known = positionSlots_.Find(edgeCurve)) {
          slot = *known;
        } else {
          positionSlots_.Emplace(edgeCurve, slot);
          positionEnds_.push_back(0);
          slotEdgeCurves_.push_back(edgeCurve);
        }
        ++positionEnds_[slot];
        scanSlots_.push_back(static_cast<int>(slot));
        ++positionCount_;
      }
    }
  }
  // The slots' lists live long: they keep no room of a growth.
  slotEdgeCurves_.shrink_to_fit();
  positionEnds_.shrink_to_fit();
  // Each slot's count becomes its begin, which the filling moves on to its end.
  std::uint32_t begin = 0;
  for (std::uint32_t& at : positionEnds_) {
    const std::uint32_t count = at;
    at = begin;
    begin += count;
  }
  positionList_.resize(begin);
  for (std::size_t f = 0; f < faces_.size(); ++f) {
    for (std::size_t l = 0; l < faces_[f].loopCount; ++l) {
      const WorkLoop& loop = LoopsOf(faces_[f])[l];
      for (int k = 0; k < loop.Count(); ++k) {
        std::uint32_t& at = positionEnds_[SlotAt(loop, static_cast<std::size_t>(k))];
        positionList_[at++] = Position{static_cast<int>(f), loop.first + static_cast<std::uint32_t>(k)};
      }
    }
  }
}

int ShellLevel::FindVertices() {
  enum class Decision { None, Drop, Create };
  // The vertex lookups by edge curve, per slot for the walk: whether the edge
  // curve's start and end vertex are known (bits 0 and 1), and the numbers of
  // the vertices it is a member of. The part's tables are empty unless an
  // earlier build left state, which the slots then start from; the numbers go
  // to the part (the isolation reads them) once the walk is done.
  constexpr std::uint8_t kStartKnown = 1;
  constexpr std::uint8_t kEndKnown = 2;
  const std::size_t slots = slotEdgeCurves_.size();
  std::vector<std::uint8_t> known(slots, 0);
  SlotVertexNumbers vertexNumbers(slots);
  std::vector<int> numbers;
  if (!part_.m_shellEdgeKeys.Empty()) {
    for (std::size_t slot = 0; slot < slots; ++slot) {
      if (const ShortIdList* kept = part_.m_shellEdgeKeys.Find(slotEdgeCurves_[slot])) {
        for (const int number : *kept) vertexNumbers.Add(static_cast<std::uint32_t>(slot), number);
      }
    }
  }
  // A vertex has a member per position that starts at it, when every edge
  // curve has its two uses: the members take that room at once.
  part_.m_shellVertices.ReserveMembers(static_cast<std::size_t>(positionCount_));
  // The walk steps by slot: the lookup by edge curve goes before it.
  ReleaseSlotLookup();
  // Made once and refilled for every ring: a ring has a handful of members.
  Ring ring;
  std::vector<std::uint32_t> ringSlots;
  std::vector<std::uint8_t> atEnd;
  // Members counted by key, sorted by key.
  std::vector<std::pair<std::int64_t, int>> ringKeys;
  auto keyCount = [&ringKeys](std::int64_t k) -> const int* {
    auto it = std::lower_bound(ringKeys.begin(), ringKeys.end(), std::pair<std::int64_t, int>{k, 0});
    return it != ringKeys.end() && it->first == k ? &it->second : nullptr;
  };
  for (std::size_t f = 0; f < faces_.size(); ++f) {
    for (std::size_t l = 0; l < faces_[f].loopCount; ++l) {
      const WorkLoop& startLoop = LoopsOf(faces_[f])[l];
      const std::span<const std::uint8_t> startOrientations = Orientations(startLoop);
      const int n = startLoop.Count();
      for (int k = 0; k < n; ++k) {
        const std::uint32_t startSlot = SlotAt(startLoop, static_cast<std::size_t>(k));
        const int e = slotEdgeCurves_[startSlot];
        if (top_ && known[startSlot] == (kStartKnown | kEndKnown)) continue;
        ring.Clear();
        ringSlots.clear();
        ring.Add(e, startOrientations[static_cast<std::size_t>(k)], n);
        ringSlots.push_back(startSlot);
        const auto next = static_cast<std::size_t>((k + 1) % n);
        std::uint32_t current = SlotAt(startLoop, next);
        ring.Add(slotEdgeCurves_[current], startOrientations[next], n);
        ringSlots.push_back(current);
        int excluded = static_cast<int>(f);
        bool closed = false;
        // A consistent ring meets each loop position at most once; more steps
        // than positions means the orientations disagree.
        int steps = 0;
        for (;;) {
          const Position* hit = nullptr;
          for (std::uint32_t i = PositionsBegin(current), end = positionEnds_[current]; i < end; ++i) {
            const Position& p = positionList_[i];
            if (p.face != excluded) {
              hit = &p;
              break;
            }
          }
          if (hit == nullptr) break;
          if (++steps > positionCount_) return kErrNoEntity;
          const auto [hitLoop, hitPos] = LoopAt(*hit);
          const WorkLoop& loop = *hitLoop;
          const auto after = static_cast<std::size_t>((hitPos + 1) % loop.Count());
          const std::uint32_t afterSlot = SlotAt(loop, after);
          const int g = slotEdgeCurves_[afterSlot];
          if (g == ring.edgeCurves.front()) {
            closed = true;
            break;
          }
          ring.Add(g, Orientations(loop)[after], loop.Count());
          current = afterSlot;
          ringSlots.push_back(current);
          excluded = hit->face;
        }
        // A closed edge curve that meets the vertex with both ends appears twice.
        if (!top_ && closed && n > 2 &&
            ring.edgeCurves.back() ==
                slotEdgeCurves_[SlotAt(startLoop, static_cast<std::size_t>((k + n - 1) % n))]) {
          const std::optional<std::vector<int>> pcurves = part_.GetEdgeCurvePCurves(e);
          if (pcurves && pcurves->size() == 1) {
            ring.Add(e, ring.orientations.front(), n);
            ringSlots.push_back(startSlot);
          }
        }

        bool shortRing = true;
        for (int count : ring.loopCounts) shortRing = shortRing && count <= 2;
        atEnd.assign(ring.edgeCurves.size(), 0);
        for (std::size_t i = 0; i < atEnd.size(); ++i) {
          const bool forward = ring.orientations[i] != 0;
          atEnd[i] = static_cast<std::uint8_t>(i == 0 ? forward : !forward);
        }

        // Pairs of equal members (the second builder also wants equal end flags).
        auto key = [this](int edgeCurve, std::uint8_t flag) {
          return top_ ? static_cast<std::int64_t>(edgeCurve)
                      : static_cast<std::int64_t>(edgeCurve) * 2 + static_cast<std::int64_t>(flag);
        };
        ringKeys.clear();
        for (std::size_t i = 0; i < atEnd.size(); ++i) ringKeys.emplace_back(key(ring.edgeCurves[i], atEnd[i]), 1);
        std::sort(ringKeys.begin(), ringKeys.end());
        // Equal keys into one entry with their count.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ringKeys.size(); ++i) {
          if (kept > 0 && ringKeys[kept - 1].first == ringKeys[i].first) {
            ++ringKeys[kept - 1].second;
          } else {
            ringKeys[kept++] = ringKeys[i];
          }
        }
        ringKeys.resize(kept);
        const int ringCount = static_cast<int>(atEnd.size());

        Decision decision = Decision::None;
        for (std::size_t i = 0; i < ringSlots.size() && decision == Decision::None; ++i) {
          vertexNumbers.Get(ringSlots[i], numbers);
          for (auto it = numbers.begin(); it != numbers.end() && decision == Decision::None; ++it) {
            ShellVertexRecord* record = part_.m_shellVertices.Find(*it);
            if (record == nullptr) continue;
            const int c = record->Count();
            if (shortRing && c == ringCount) break;
            int m = 0;
            for (int j = 0; j < c; ++j) {
              const auto at = static_cast<std::size_t>(j);
              if (const int* count = keyCount(key(part_.m_shellVertices.EdgeCurve(*record, at),
                                                  part_.m_shellVertices.AtEnd(*record, at)))) {
                m += *count;
              }
            }
            if (solid_) {
              if (m == c || m == ringCount) decision = Decision::Drop;
            } else if (m == c && c < ringCount) {
              part_.m_shellVertices.Erase(*it);
              decision = Decision::Create;
            } else if ((m == ringCount && ringCount < c) || (m == c && c == ringCount)) {
              decision = Decision::Drop;
            }
          }
        }
        if (decision == Decision::Drop) continue;

        const int number = ++part_.m_shellVertexCounter;
        ShellVertexRecord& vertex = part_.m_shellVertices[number];
        part_.m_shellVertices.SetMembers(vertex, ring.edgeCurves, atEnd);
        for (std::size_t i = 0; i < atEnd.size(); ++i) {
          vertexNumbers.Add(ringSlots[i], number);
          if (!shortRing) known[ringSlots[i]] |= atEnd[i] == 1 ? kEndKnown : kStartKnown;
        }
      }
    }
  }
  if (keepEdgeKeys_) {
    for (std::size_t slot = 0; slot < slots; ++slot) {
      const auto at = static_cast<std::uint32_t>(slot);
      if (vertexNumbers.Empty(at)) continue;
      vertexNumbers.Get(at, numbers);
      part_.m_shellEdgeKeys[slotEdgeCurves_[slot]] = ShortIdList(numbers.data(), numbers.size());
    }
  }
  // Only the walk reads the positions and the lists above: their room goes
  // before the ends' vertices are picked.
  vertexNumbers.Release();
  Free(known);
  ReleasePositions();
  // The records are complete: they keep no room of a growth while the vertices are made.
  part_.m_shellVertices.ShrinkToFit();
  SelectEndVertices();
  return 0;
}

void ShellLevel::SelectEndVertices() {
  const std::size_t slots = slotEdgeCurves_.size();
  slotStartVertices_.assign(slots, -1);
  slotEndVertices_.assign(slots, -1);
  edgeBuildsKnown_ = !part_.EdgeCurveBuildsEmpty();
  if (edgeBuildsKnown_) {
    slotEdges_.assign(slots, -1);
    for (std::size_t slot = 0; slot < slots; ++slot) {
      const int e = slotEdgeCurves_[slot];
      slotStartVertices_[slot] = part_.GetEdgeCurveStartVertex(e);
      slotEndVertices_[slot] = part_.GetEdgeCurveEndVertex(e);
      slotEdges_[slot] = part_.GetEdgeCurveEdge(e);
    }
  }
  // A vertex at one end replaces the one recorded there while the other end
  // has none; once both ends have one, the first stays.
  // The slots in the order of their edge curves (one slot per edge curve),
  // for the members' slots: the hashed lookup went before the walk.
  std::vector<std::uint32_t> byEdgeCurve(slots);
  for (std::size_t slot = 0; slot < slots; ++slot) byEdgeCurve[slot] = static_cast<std::uint32_t>(slot);
  std::sort(byEdgeCurve.begin(), byEdgeCurve.end(),
            [this](std::uint32_t a, std::uint32_t b) { return slotEdgeCurves_[a] < slotEdgeCurves_[b]; });
  auto slotOf = [&](int edgeCurve) {
    const auto it = std::lower_bound(byEdgeCurve.begin(), byEdgeCurve.end(), edgeCurve,
                                     [this](std::uint32_t slot, int e) { return slotEdgeCurves_[slot] < e; });
    return it != byEdgeCurve.end() && slotEdgeCurves_[*it] == edgeCurve ? *it : kNoSlot;
  };
  auto addVertex = [this](std::uint32_t slot, int mark, std::uint8_t atEnd) {
    if (slot == kNoSlot) return;
    int& selected = atEnd == 1 ? slotEndVertices_[slot] : slotStartVertices_[slot];
    const int other = atEnd == 1 ? slotStartVertices_[slot] : slotEndVertices_[slot];
    if (other == -1 || selected == -1) selected = mark;
  };
  const ShellVertexTable& table = part_.m_shellVertices;
  part_.m_shellVertices.ForEachNumbered([&](int number, const ShellVertexRecord& record) {
    const int mark = NumberMark(number);
    const std::size_t n = record.count;
    for (std::size_t i = 0; i < n; ++i) addVertex(slotOf(table.EdgeCurve(record, i)), mark, table.AtEnd(record, i));
    if (!top_ && n > 1 && table.EdgeCurve(record, 0) == table.EdgeCurve(record, n - 1)) {
      if (const std::uint32_t slot = slotOf(table.EdgeCurve(record, n - 1)); slot != kNoSlot) {
        (table.AtEnd(record, n - 1) == 1 ? slotEndVertices_ : slotStartVertices_)[slot] = mark;
      }
    }
    return true;
  });
}

int ShellLevel::BuildVertices() {
  vertexRecordsAtBuild_ = part_.m_shellVertices.size();
  std::vector<int> points;
  int failure = 0;
  const ShellVertexTable& table = part_.m_shellVertices;
  part_.m_shellVertices.ForEach([&](ShellVertexRecord& record) {
    const std::size_t n = record.count;
    points.clear();
    for (std::size_t i = 0; i < n; ++i) points.push_back(table.EdgeCurve(record, i) + (table.AtEnd(record, i) == 1 ? 2 : 1));
    auto vertex = std::make_unique<CVertex>();
    vertex->BindDocument(ctx_.document);
    const int id = vertex->CreateEntity(static_cast<int>(points.size()), points.data());
    if (id < 1) {
      failure = id;
      return false;
    }
    vertex.release();  // registered: the document owns it
    record.vertexId = id;
    CountBuilt();
    return true;
  });
  if (failure != 0) return failure;
  // The numbers picked at the ends become the ids just built.
  for (std::vector<int>* ends : {&slotStartVertices_, &slotEndVertices_}) {
    for (int& vertex : *ends) {
      if (vertex >= -1) continue;
      const ShellVertexRecord* record = part_.m_shellVertices.Find(-1 - vertex);
      vertex = record != nullptr ? record->vertexId : -1;
    }
  }
  return 0;
}

std::pair<int, int> ShellLevel::BuildEdges() {
  const bool singleVertex = vertexRecordsAtBuild_ == 1;
  std::vector<int> sets;
  // Each position's edge takes the place of its slot, which no later step
  // reads: the list goes over to the edges.
  edges_ = std::move(scanSlots_);
  Free(scanSlots_);
  if (!edgeBuildsKnown_) slotEdges_.assign(slotEdgeCurves_.size(), -1);
  for (const WorkFace& face : faces_) {
    for (const WorkLoop& loop : LoopsOf(face)) {
      for (int k = 0; k < loop.Count(); ++k) {
        const auto slot = static_cast<std::uint32_t>(Edges(loop)[static_cast<std::size_t>(k)]);
        const int e = slotEdgeCurves_[slot];
        int id = slotEdges_[slot];
        if (id == -1) {
          // One vertex gives no edge; the loop building then refuses such a loop.
          if (singleVertex) {
            std::fill(Edges(loop).begin() + k, Edges(loop).end(), 0);
            break;
          }
          auto edge = std::make_unique<CEdge>();
          edge->BindDocument(ctx_.document);
          id = edge->CreateEntity(e, slotStartVertices_[slot], slotEndVertices_[slot]);
          // Registered: the document owns it from here, also when a later step throws.
          CEdge* built = id >= 1 ? edge.release() : nullptr;
          slotEdges_[slot] = id;
          if (id < 1) return {id, e};
          if (part_.GetTopologySelectionSets(CCatV5Part::kTopologyEdgeCurve, e, sets) > 0) {
            for (int set : sets) built->AddToSelectionSet(set);
          }
          if (const std::optional<std::string> name = part_.GetTopologyPublication(CCatV5Part::kTopologyEdgeCurve, e)) {
            built->SetPublication(name->c_str());
          }
          const auto kept = part_.m_topologyAnnotationCopies.equal_range({CCatV5Part::kTopologyEdgeCurve, e});
          for (auto it = kept.first; it != kept.second; ++it) {
            if (it->second.copy != nullptr) HandOver(*built, it->second);
          }
          // The edge is complete with its attributes.
          CountBuilt();
        }
        if (id < 1) return {id, e};
        Edges(loop)[static_cast<std::size_t>(k)] = id;
      }
    }
  }
  return {0, 0};
}

int ShellLevel::BuildLoops() {
  for (const WorkFace& face : faces_) {
    for (WorkLoop& loop : LoopsOf(face)) {
      const auto n = static_cast<std::size_t>(loop.Count());
      std::unique_ptr<bool[]> orientations(new bool[n]);
      for (std::size_t i = 0; i < n; ++i) orientations[i] = Orientations(loop)[i] != 0;
      auto built = std::make_unique<CLoop>();
      built->BindDocument(ctx_.document);
      const int id = built->CreateEntity(loop.Count(), PCurves(loop).data(), Edges(loop).data(), face.surfaceId,
                                         face.orientation != 0, loop.loopFlag == 1, orientations.get(),
                                         orientations.get());
      if (id < 1) return id;
      built.release();
      loop.loopEntityId = id;
      CountBuilt();
    }
  }
  return 0;
}

int ShellLevel::BuildFaces() {
  std::vector<int> loopIds;
  for (std::size_t f = 0; f < faces_.size(); ++f) {
    WorkFace& face = faces_[f];
    loopIds.clear();
    for (const WorkLoop& loop : LoopsOf(face)) loopIds.push_back(loop.loopEntityId);
    auto built = std::make_unique<CFace>();
    built->BindDocument(ctx_.document);
    const int id = built->CreateEntity(face.surfaceId, static_cast<int>(loopIds.size()), loopIds.data(),
                                       face.orientation != 0, solid_);
    if (id < 1) return id;
    CFace* registered = built.release();
    face.surfaceId = id;
    const WorkFaceAttributes* attributes =
        face.attributes >= 0 ? &faceAttributes_[static_cast<std::size_t>(face.attributes)] : nullptr;
    if (attributes != nullptr && attributes->hasColour) registered->SetColor(attributes->colour);
    if (attributes != nullptr && attributes->hasTransparency) registered->SetTransparency(attributes->transparency);
    if (attributes != nullptr) {
      for (int set : attributes->selectionSets) {
        if (set >= 0) registered->AddToSelectionSet(set);
      }
    }
    if (const std::optional<std::string> name = part_.GetTopologyPublication(CCatV5Part::kTopologyFace, ids_[f])) {
      registered->SetPublication(name->c_str());
    }
    if (attributes != nullptr) {
      for (const CCatV5Part::TopologyAnnotation& annotation : attributes->annotations) HandOver(*registered, annotation);
    }
  }
  return 0;
}

// Each map of edges with attributes, with the recorder of its face pairs.
struct EdgeAnnotationSource {
  CCatV5Part::AnnotationKind kind;
  int recorder;
};
constexpr EdgeAnnotationSource kEdgeAnnotationSources[] = {{CCatV5Part::kAnnotationText, 3},
                                                           {CCatV5Part::kAnnotationFlagNote, 4},
                                                           {CCatV5Part::kAnnotationGeometricalTolerance, 5},
                                                           {CCatV5Part::kAnnotationRoughness, 7},
                                                           {CCatV5Part::kAnnotationDatumElement, 1},
                                                           {CCatV5Part::kAnnotationDatumTarget, 2}};

bool ShellLevel::BuiltEdgesHaveAttributes() const {
  bool any = !part_.BuiltEdgeSelectionSets().empty() || !part_.BuiltEdgePublications().empty();
  for (const EdgeAnnotationSource& source : kEdgeAnnotationSources) {
    any = any || !part_.BuiltEdgeAnnotationsByIndex(source.kind).empty();
  }
  return any;
}

void ShellLevel::RecordEdgeFacePairs() {
  // Without such edges the list of edges is gone already (after the loops).
  if (edges_.empty() || !BuiltEdgesHaveAttributes()) return;

  // The faces (1-based, in the working order) of the first two uses of each edge.
  std::unordered_map<int, std::pair<double, double>> uses;
  for (std::size_t f = 0; f < faces_.size(); ++f) {
    for (const WorkLoop& loop : LoopsOf(faces_[f])) {
      for (int edge : Edges(loop)) {
        auto [it, inserted] = uses.try_emplace(edge, -1.0, -1.0);
        const double number = static_cast<double>(f + 1);
        if (it->second.first < 0.0) it->second.first = number;
        else if (it->second.second < 0.0) it->second.second = number;
      }
    }
  }
  auto record = [&](const auto& map, int recorder) {
    for (auto it = map.begin(); it != map.end(); it = map.upper_bound(it->first)) {
      auto use = uses.find(it->first);
      part_.AddShellEdgeFaces(recorder, it->first, use != uses.end() ? use->second : std::make_pair(-1.0, -1.0));
    }
  };
  // The annotated edges by their edge ids, as the uses above.
  for (const EdgeAnnotationSource& source : kEdgeAnnotationSources) {
    record(part_.BuiltEdgeAnnotationsByIndex(source.kind), source.recorder);
  }
  record(part_.BuiltEdgeSelectionSets(), 8);
  record(part_.BuiltEdgePublications(), 6);
}

int ShellLevel::BuildShell() {
  part_.m_shellFaceCount = static_cast<int>(faces_.size());
  std::vector<int> faceIds;
  faceIds.reserve(faces_.size());
  for (const WorkFace& face : faces_) faceIds.push_back(face.FaceEntityId());
  Free(faces_);
  // The host's handle takes the first shell of the call; in the work-part style
  // every call, and every shell of an isolation, gets a new internal shell.
  std::shared_ptr<CK7RInternalSlot> own;
  std::shared_ptr<CK7RInternalSlot>& slot = slot_ != nullptr ? *slot_ : own;
  if (slot_ == nullptr || ctx_.workPartStyle) slot = catv5::handles::NewSlot<CShell>(ctx_.document);
  auto* shell = catv5::handles::LiveEntity<CShell>(slot);
  if (shell == nullptr) return kErrNoEntity;
  const int result = shell->CreateEntity(static_cast<int>(faceIds.size()), faceIds.data(), orientations_.data(),
                                         solid_ ? 1 : -1);
  if (result > 0) slot->TakeOverIfRegistered(result);
  return result;
}

// The face records are consumed: taken out of the registry and freed, so no
// later call reads them. Their loop records stay registered (another face
// record may name the same loop) and go with the part's topology maps.
void ShellLevel::ConsumeRecords() {
  for (const int id : ids_) part_.TakeFace(id);
}

int ShellLevel::Run() {
  // A face id below 1, or one given twice, is refused before any work (the
  // reset frees the call's face and loop records with the part's maps). Hosts
  // give their faces in rising order, which needs no sorted copy.
  if (!DistinctPositiveIds(ids_)) return Refuse(kErrNotFace);

  int code = CollectFaces();
  if (code != 0) return code;
  // The seam check reads the loops as collected, which nothing before its turn
  // (after the vertices) changes: it looks now, in the loops' own lists.
  const int seam = FindSeam();
  // A level that may isolate, or one below another, copies the loops' lists
  // while their records are surely registered.
  if (!top_ || seam != 0) CopyLoopLists();
  // The check visits each edge curve once through the index.
  IndexPositions();
  // The walk and the edges read each position's edge curve through its slot.
  Free(edgeCurves_);
  // The vertex numbers of each edge curve are read only by an isolation, which
  // the top build without a seam never makes.
  keepEdgeKeys_ = !top_ || seam != 0;
  if (CheckPointsOnEdgeCurves() != 0) return Refuse(kErrNoEntity);

  code = FindVertices();
  // Only the vertex walk reads the positions (it frees them when it ends
  // well), and only it and the choice of the end vertices look slots up by
  // edge curve: their room goes before the entities of the build are made.
  ReleasePositions();
  ReleaseSlotLookup();
  const int firstBuilt = part_.m_geometryNumbers[CCatV5Part::kNextTag];
  firstBuilt_ = firstBuilt;
  writesAhead_ = top_ && seam == 0;
  if (code == 0) code = BuildVertices();
  if (code != 0) return Refuse(code);

  if (seam != 0) return Isolate(seam);
  // The top build isolates no more, so the walk's records go (a retry or a
  // refusal clears them anyway), before the write ahead, which reads none.
  if (top_) part_.ClearShellBuildState();
  // From here the top build does not isolate, and a retry discards what it
  // built: its records so far are final and go ahead of the body's flush (the
  // roll-backs take them back).
  if (top_) WriteBuiltTopologyAhead(part_, firstBuilt);

  auto [edgeCode, failedEdgeCurve] = BuildEdges();
  ReleaseSlots();
  if (edgeCode == kErrNotVertex) {
    if (!top_) return Isolate(failedEdgeCurve);
    DiscardBuild(part_);
    Journal(kErrNotVertex);
    ShellLevel second(ctx_, ids_, orientations_, solid_, false, false, solid_, k_, depth_, slot_);
    return second.Run();
  }
  if (edgeCode != 0) return Refuse(edgeCode);

  // No isolation and no second build follows: the walk's state, the edge
  // curves and the face records are done with before the loops are made.
  part_.ClearShellBuildState();
  Free(edgeCurves_);
  ConsumeRecords();
  if (top_) WriteBuiltTopologyAhead(part_, firstBuilt);

  code = BuildLoops();
  Free(pcurves_);
  Free(pcurveOrientations_);
  // Past the loops only the face pairs of edges with attributes read the edges
  // by position: without such edges their list goes before the faces are made.
  if (!BuiltEdgesHaveAttributes()) Free(edges_);
  if (code == 0 && top_) WriteBuiltTopologyAhead(part_, firstBuilt);
  if (code == 0) code = BuildFaces();
  if (code != 0) return Refuse(code);
  // The call's face ids are read no more (the shell takes the built faces).
  Free(ids_);
  RecordEdgeFacePairs();
  Free(edges_);
  Free(loops_);
  Free(faceAttributes_);

  const int result = BuildShell();
  Journal(result);
  if (result > 0) {
    ClearBuildStart(part_);
    part_.ClearShellBuildState();
  } else {
    ResetBuild(part_);
  }
  ReturnLine(result);
  return result;
}

// ----- isolation -----

int ShellLevel::NewSupportSurface(int oldSurfaceId) {
  const CCatV5Entity* surface = ctx_.document->FindEntity(oldSurfaceId);
  if (surface == nullptr) return kErrNotSurface;
  switch (surface->m_typeCode) {
    case kTypePlanarSurface: {
      const PlaneData* data = Data<CPlanarSurface>(surface, &CPlanarSurface::GetSurfaceData);
      if (data == nullptr) return kErrNoEntity;
      auto handle = NewBodyHandle<CK7RPlanarSurface>(ctx_);
      return handle->CreateEntity(data->origin, data->uAxis, data->vAxis, false, nullptr);
    }
    case kTypeCylindricalSurface: {
      const CylinderData* data = Data<CCylindricalSurface>(surface, &CCylindricalSurface::GetSurfaceData);
      if (data == nullptr || data->radius == 0.0) return kErrNoEntity;
      auto handle = NewBodyHandle<CK7RCylindricalSurface>(ctx_);
      return handle->CreateEntity(data->plane, data->radius, data->uStart / data->radius, data->uEnd / data->radius,
                                  -1000.0, 1000.0, false, nullptr);
    }
    case kTypeConicalSurface: {
      const ConeData* data = Data<CConicalSurface>(surface, &CConicalSurface::GetSurfaceData);
      if (data == nullptr) return kErrNoEntity;
      auto handle = NewBodyHandle<CK7RConicalSurface>(ctx_);
      return handle->CreateEntity(data->origin, data->xVector, data->yVector, data->zVector,
                                  kHalfPi - data->halfAngle, data->radius, data->startSweepAngle,
                                  data->endSweepAngle, data->startLength, data->endLength, false, nullptr);
    }
    case kTypeSphericalSurface: {
      const SphereData* data = Data<CSphericalSurface>(surface, &CSphericalSurface::GetSurfaceData);
      if (data == nullptr || data->radius == 0.0) return kErrNoEntity;
      // The sphere stores its axes scaled by the radius; it is given them unscaled.
      const double unscale = 1.0 / data->radius;
      auto handle = NewBodyHandle<CK7RSphericalSurface>(ctx_);
      return handle->CreateEntity(data->center, Scaled(data->xVector, unscale), Scaled(data->yVector, unscale),
                                  Scaled(data->zVector, unscale), data->radius, data->startSweepAngle,
                                  data->endSweepAngle, data->startGenAngle, data->endGenAngle, false, nullptr);
    }
    case kTypeToroidalSurface: {
      const TorusData* data = Data<CToroidalSurface>(surface, &CToroidalSurface::GetSurfaceData);
      if (data == nullptr) return kErrNoEntity;
      auto handle = NewBodyHandle<CK7RToroidalSurface>(ctx_);
      return handle->CreateEntity(data->origin, data->xVector, data->yVector, data->zVector, data->radius,
                                  data->genRadius, data->startSweepAngle, data->endSweepAngle,
                                  data->startGenAngle, data->endGenAngle, false, nullptr, false);
    }
    case kTypeBSplineSurface: {
      const CBSplineSurface::SurfaceData* data = Data<CBSplineSurface>(surface, &CBSplineSurface::GetSurfaceData);
      if (data == nullptr) return kErrNoEntity;
      std::vector<double> uKnots = data->uKnots;
      std::vector<double> vKnots = data->vKnots;
      std::vector<int> uMultiplicities = data->uMultiplicities;
      std::vector<int> vMultiplicities = data->vMultiplicities;
      std::vector<K7RVector> points = data->controlPoints;
      std::vector<double> weights = data->weights;
      // The stored weights keep a rational surface's shape.
      double* weightData = data->rational != 0 && weights.size() == points.size() ? weights.data() : nullptr;
      return NewHandle<CK7RBSplineSurface>(ctx_)->CreateEntity(data->uDegree, static_cast<int>(uKnots.size()), uKnots.data(),
                                 uMultiplicities.data(), data->vDegree, static_cast<int>(vKnots.size()),
                                 vKnots.data(), vMultiplicities.data(), static_cast<int>(points.size()),
                                 points.data(), weightData);
    }
    default:
      return kErrNotSurface;
  }
}

int ShellLevel::RecreateLoop(const WorkLoop& loop, int oldSurfaceId, RecreatedFace& out) {
  const int surface = NewSupportSurface(oldSurfaceId);
  if (surface < 1) return surface;
  std::vector<int> pcurves;
  std::unique_ptr<bool[]> orientations(new bool[static_cast<std::size_t>(loop.Count())]);
  for (int i = 0; i < loop.Count(); ++i) {
    const CCatV5Entity* old = ctx_.document->FindEntity(PCurves(loop)[static_cast<std::size_t>(i)]);
    if (old == nullptr) continue;
    int pcurve = 0;
    K7RLimit range;
    switch (old->m_typeCode) {
      case kTypeEdgeLine: {
        const auto* data = Data<CEdgeLine>(old, &CEdgeLine::StoredData);
        if (data == nullptr) return kErrNoEntity;
        range = K7RLimit{data->limits[0], data->limits[1]};
        pcurve = NewHandle<CK7REdgeLine>(ctx_)->CreateEntity(surface, K7RLimit{data->origin[0], data->origin[1]},
                                                             K7RLimit{data->direction[0], data->direction[1]},
                                                             range, 1.0);
        break;
      }
      case kTypeEdgeArc: {
        const auto* data = Data<CEdgeArc>(old, &CEdgeArc::StoredData);
        if (data == nullptr || data->radius == 0.0) return kErrNoEntity;
        // The arc stores its angles times its radius.
        range = K7RLimit{data->start, data->end};
        pcurve = NewHandle<CK7REdgeArc>(ctx_)->CreateEntity(
            surface, K7RLimit{data->center[0], data->center[1]},
            K7RLimit{static_cast<double>(data->uvPatches[0]), static_cast<double>(data->uvPatches[1])},
            data->radius, K7RLimit{data->start / data->radius, data->end / data->radius}, 1.0);
        break;
      }
      case kTypeEdgeSpline: {
        const auto* data = Data<CEdgeSpline>(old, &CEdgeSpline::StoredData);
        if (data == nullptr || data->knots.empty()) return kErrNoEntity;
        std::vector<double> knots = data->knots;
        std::vector<int> multiplicities(data->multiplicities.begin(), data->multiplicities.end());
        std::vector<double> pu = data->pointU, pv = data->pointV, tu = data->tangentU, tv = data->tangentV;
        range = K7RLimit{knots.front(), knots.back()};
        pcurve = NewHandle<CK7REdgeSpline>(ctx_)->CreateEntity(surface, data->degree, static_cast<int>(knots.size()),
                                                               knots.data(), multiplicities.data(),
                                                               static_cast<int>(pu.size()), pu.data(), pv.data(),
                                                               tu.data(), tv.data());
        break;
      }
      case kTypeEdgeNURBS: {
        const auto* data = Data<CEdgeNURBS>(old, &CEdgeNURBS::StoredData);
        if (data == nullptr || data->knots.empty()) return kErrNoEntity;
        std::vector<double> knots = data->knots;
        std::vector<int> multiplicities(data->multiplicities.begin(), data->multiplicities.end());
        std::vector<K7RLimit> points = data->controlPoints;
        std::vector<double> weights = data->weights;
        // The stored weights keep a rational curve's shape.
        double* weightData = data->rational != 0 && weights.size() == points.size() ? weights.data() : nullptr;
        range = K7RLimit{knots.front(), knots.back()};
        pcurve = NewHandle<CK7REdgeNURBS>(ctx_)->CreateEntity(surface, data->degree, static_cast<int>(knots.size()),
                                                              knots.data(), multiplicities.data(),
                                                              static_cast<int>(points.size()), points.data(), range,
                                                              weightData);
        break;
      }
      default:
        continue;
    }
    if (pcurve < 1) return pcurve;
    int single[1] = {pcurve};
    const int edgeCurve = NewHandle<CK7REdgeCurve>(ctx_)->CreateEntity(1, single, range, K7RLimit{0.0, 0.0}, 0.0, 0.0);
    if (edgeCurve < 1) return edgeCurve;
    for (K7RParamType end : {K7R_START_PARAM, K7R_END_PARAM}) {
      const int point = NewHandle<CK7RPOEC>(ctx_)->CreateEntity(edgeCurve, end);
      if (point < 1) return point;
    }
    orientations[pcurves.size()] = Orientations(loop)[static_cast<std::size_t>(i)] != 0;
    pcurves.push_back(pcurve);
    out.edgeCurvePCurves.emplace_back(edgeCurve, pcurve);
  }
  const int loopId = NewHandle<CK7RLoop>(ctx_)->CreateEntity(static_cast<int>(pcurves.size()), pcurves.data(),
                                                             loop.loopFlag == 1, orientations.get());
  if (loopId < 1) return loopId;
  out.loopIds.push_back(loopId);
  return loopId;
}

int ShellLevel::RecreateFace(int oldFaceId, const WorkFace& face, RecreatedFace& out) {
  out.oldFaceId = oldFaceId;
  for (const WorkLoop& loop : LoopsOf(face)) {
    const int loopId = RecreateLoop(loop, face.surfaceId, out);
    if (loopId < 1) return loopId;
  }
  const int faceId = NewHandle<CK7RFace>(ctx_)->CreateEntity(static_cast<int>(out.loopIds.size()),
                                                             out.loopIds.data(), face.orientation != 0);
  if (faceId < 1) return faceId;
  out.faceId = faceId;
  if (face.attributes >= 0) {
    const WorkFaceAttributes& attributes = faceAttributes_[static_cast<std::size_t>(face.attributes)];
    out.hasColour = attributes.hasColour;
    out.colour = attributes.colour;
    out.hasTransparency = attributes.hasTransparency;
    out.transparency = attributes.transparency;
  }
  out.lastEntityId = part_.m_geometryNumbers[CCatV5Part::kNextTag] - 1;
  return faceId;
}

int ShellLevel::MakeSheetBody(int shellId, const std::string& name) {
  auto body = NewBodyHandle<CK7RSheetBody>(ctx_);
  int shells[1] = {shellId};
  return body->CreateEntity(1, shells, nullptr, name.c_str());
}

int ShellLevel::Isolate(int edgeCurveId) {
  const int notedBody = ctx_.document->m_currentBodyId;

  // A vertex of the edge curve, and the call's faces around it.
  const ShellVertexRecord* vertex = nullptr;
  if (const ShortIdList* numbers = part_.m_shellEdgeKeys.Find(edgeCurveId)) {
    for (auto it = numbers->begin(); it != numbers->end() && vertex == nullptr; ++it) {
      vertex = part_.m_shellVertices.Find(*it);
    }
  }
  if (vertex == nullptr) {
    ResetBuild(part_);
    return kErrNoEntity;
  }
  if (depth_ >= kMaxIsolationDepth) {
    DiscardBuild(part_);
    return kErrIsolated;
  }
  std::unordered_set<int> callIds(ids_.begin(), ids_.end());
  std::unordered_set<int> collected;
  std::vector<int> loops;
  for (std::size_t i = 0; i < vertex->count; ++i) {
    const int edgeCurve = part_.m_shellVertices.EdgeCurve(*vertex, i);
    const std::optional<std::vector<int>> pcurves = part_.GetEdgeCurvePCurves(edgeCurve);
    if (!pcurves) continue;
    for (int pcurve : *pcurves) {
      loops.clear();
      part_.FindLoopsOfPCurve(pcurve, loops);
      for (int loop : loops) {
        const int face = part_.GetLoopFace(loop);
        if (callIds.count(face) != 0) collected.insert(face);
      }
    }
  }

  DiscardBuild(part_);
  std::vector<int> isolatedIds, remainingIds;
  std::vector<std::uint8_t> isolatedOrientations, remainingOrientations;
  std::vector<const WorkFace*> isolatedFaces;
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (collected.count(ids_[i]) != 0) {
      isolatedIds.push_back(ids_[i]);
      isolatedOrientations.push_back(orientations_[i]);
      isolatedFaces.push_back(&faces_[i]);
    } else {
      remainingIds.push_back(ids_[i]);
      remainingOrientations.push_back(orientations_[i]);
    }
  }
  part_.SetShellErrorDetails(static_cast<int>(isolatedIds.size()), isolatedIds.data(), insideIsolation_ ? 1 : 0);

  // Each isolated face again, with edge curves of its own.
  const int mark = part_.m_geometryNumbers[CCatV5Part::kNextTag] - 1;
  std::vector<RecreatedFace> recreated(isolatedFaces.size());
  for (std::size_t i = 0; i < isolatedFaces.size(); ++i) {
    recreated[i].orientation = isolatedOrientations[i];
    const int result = RecreateFace(isolatedIds[i], *isolatedFaces[i], recreated[i]);
    if (result < 1) {
      ResetBuild(part_);
      return result;
    }
  }

  // Withhold what was made, and the new face records, until each face's turn.
  std::vector<int> withheld;
  for (auto it = ctx_.document->m_entities.upper_bound(mark); it != ctx_.document->m_entities.end(); ++it) {
    withheld.push_back(it->first);
  }
  for (int id : withheld) {
    ctx_.document->ParkEntity(id);
    ctx_.document->RemoveFromWriteQueue(id);
  }
  // The builds below must not take back what the isolation made: a refused one
  // deletes nothing since no build start is recorded.
  part_.m_buildStartRecorded = 0;
  part_.m_buildStartId = 0;
  part_.m_buildStartTagCount = 0;
  part_.m_buildStartObjectCount = 0;
  for (RecreatedFace& face : recreated) {
    face.record = part_.TakeFace(face.faceId);
    if (face.record == nullptr) return kErrNoEntity;
    for (int loopId : face.loopIds) face.loopRecords.push_back(part_.TakeLoop(loopId));
  }

  const std::string kind = callSolid_ ? "Solid" : "Sheet";
  const std::string suffix = std::to_string(part_.m_majorShellNumber);
  if (!remainingIds.empty()) {
    ShellLevel major(ctx_, remainingIds, remainingOrientations, false, false, true, callSolid_, k_, depth_ + 1,
                     nullptr);
    const int shell = major.Run();
    if (shell > 0) MakeSheetBody(shell, "MajorShell_" + kind + suffix);
  }

  std::size_t given = 0;
  for (RecreatedFace& face : recreated) {
    for (; given < withheld.size() && withheld[given] <= face.lastEntityId; ++given) {
      ctx_.document->UnparkEntity(withheld[given]);
    }
    for (std::size_t l = 0; l < face.loopIds.size(); ++l) {
      part_.AddLoop(face.loopIds[l], std::move(face.loopRecords[l]));
      part_.AddLoopFace(face.loopIds[l], face.faceId);
    }
    part_.AddFace(face.faceId, std::move(face.record));
    if (face.hasColour) part_.AddFaceColor(face.faceId, &face.colour);
    if (face.hasTransparency) part_.AddFaceTransparency(face.faceId, &face.transparency);
    for (const auto& [edgeCurve, pcurve] : face.edgeCurvePCurves) {
      const std::vector<int> one{pcurve};
      part_.AddEdgeCurvePCurves(&one, edgeCurve);
    }
    ShellLevel single(ctx_, {face.faceId}, {face.orientation}, false, false, true, callSolid_, k_, depth_ + 1,
                      nullptr);
    const int shell = single.Run();
    if (shell > 0) MakeSheetBody(shell, "IsolatedFace_" + kind + suffix + "." + std::to_string(k_));
    ++k_;
  }
  for (; given < withheld.size(); ++given) ctx_.document->UnparkEntity(withheld[given]);

  ++part_.m_majorShellNumber;
  if (!insideIsolation_ && ctx_.document->m_currentBodyId != notedBody) {
    if (ctx_.workPartStyle) {
      ctx_.document->SetCurrentBody(notedBody);
    } else {
      part_.m_currentBodyId = notedBody;
      part_.GetBodyObjectId(notedBody);
    }
  }
  return kErrIsolated;
}

}  // namespace

int CK7RShell::CreateEntity(int faceCount, int* faceIds, bool* orientations, bool solid) {
  using namespace catv5::handles;
  // The part the call works on, found as the build finds it (null when none).
  CCatV5Part* workedOn = nullptr;
  auto build = [&]() -> int {
    BuildContext context;
    context.hostCount = faceCount;
    context.hostIds = faceIds;
    context.hostOrientations = orientations;
    context.hostSolid = solid;
    // Handle style: the isolation makes its handles through a part handle of
    // this document; it borrows the document and gives it back before it ends.
    CK7RCATPartInside borrowed;
    struct GiveBack {
      CK7RCATPartInside& handle;
      ~GiveBack() {
        handle.m_document = nullptr;
        handle.m_part = nullptr;
      }
    } giveBack{borrowed};

    if (HandleStyle()) {
      auto* shell = LiveEntity<CShell>(m_slot);
      if (shell == nullptr || shell->Part() == nullptr) return kErrNoEntity;
      if (shell->m_created) return kErrCreatedTwice;
      shell->m_created = 1;
      context.document = shell->Document();
      context.part = shell->Part();
      workedOn = context.part;
      context.workPartStyle = false;
      borrowed.m_document = context.document;
      borrowed.m_part = context.document;
      context.partHandle = &borrowed;
    } else {
      if (GetTraceLog() != nullptr) {
        TraceLine("CK7RShell::CreateEntity\n");
        TraceLine("NumberOfFaces: %d\n", faceCount);
        if (faceIds != nullptr && orientations != nullptr) {
          for (int i = 0; i < faceCount; ++i) TraceLine("\t%d\t%d\n", faceIds[i], orientations[i] ? 1 : 0);
        }
        TraceLine("SolidFlag: %d\n", solid ? 1 : 0);
      }
      context.document = WorkDocument();
      context.part = WorkPart();
      workedOn = context.part;
      if (context.document == nullptr || IsCgr(context.document) || context.part == nullptr) {
        TraceLine("Return: %d\n", kErrNoEntity);
        if (JournalsHostCall(context.document)) {
          CLogFile::Shell(faceCount, faceIds, orientations, solid, kErrNoEntity, context.document);
        }
        return kErrNoEntity;
      }
    }

    auto refuse = [&](int code) {
      ResetBuild(*context.part);
      if (context.workPartStyle) TraceLine("Return: %d\n", code);
      if (JournalsHostCall(context.document)) CLogFile::Shell(faceCount, faceIds, orientations, solid, code, context.document);
      return code;
    };
    if (faceCount < 1) return refuse(kErrFaceCount);
    if (faceIds == nullptr) return refuse(kErrNotFace);
    if (orientations == nullptr) return refuse(kErrNoEntity);

    std::vector<int> ids(faceIds, faceIds + faceCount);
    std::vector<std::uint8_t> orientationBytes(orientations, orientations + faceCount);
    int k = 1;
    ShellLevel top(context, std::move(ids), std::move(orientationBytes), solid, true, false, solid, k, 0, &m_slot);
    return top.Run();
  };
  // A failed allocation anywhere in the call is its failure: what the build
  // made so far is taken back and the part stays whole.
  try {
    return build();
  } catch (const std::bad_alloc&) {
    if (workedOn != nullptr) ResetBuild(*workedOn);
    if (!HandleStyle()) TraceLine("Return: %d\n", kErrAllocation);
    return kErrAllocation;
  }
}

int CK7RShell::GetLastErrDetails(K7RShellErrDetails*& details) {
  using namespace catv5::handles;
  details = nullptr;
  CCatV5Part* part = nullptr;
  if (HandleStyle()) {
    auto* shell = LiveEntity<CShell>(m_slot);
    part = shell != nullptr ? shell->Part() : nullptr;
  } else {
    part = WorkPart();
  }
  if (part == nullptr) return kErrNoEntity;
  // The part keeps the record; the host reads it.
  details = const_cast<K7RShellErrDetails*>(part->GetShellErrorDetails());
  return details != nullptr ? 0 : kErrNoEntity;
}
