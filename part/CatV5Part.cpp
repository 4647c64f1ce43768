/*
 * Keeps the registries of one part, keyed by integer ids, and owns its output file, its temporary
 * streams and the entities registered with it. The constructor opens the files and notes a failed
 * open in m_errorState; ReleaseFiles undoes this and is reached from both DiscardFiles and the
 * destructor. Faces, loops, p-curves and edge curves refer to one another by id in lookup tables
 * that ClearTopologyMaps empties together. Colours, annotations, publications and selection sets
 * are filed by topology id, and those of built faces and edges wait in separate registries until
 * ClearPendingFaceEdgeItems. A missing id is answered with a marker such as -1, a null pointer or
 * an empty optional.
 */
#include "part/CatV5Part.h"

#include <cstdio>
#include <set>
#include <unordered_set>

#include "catv5/K7RMaterial.h"
#include "core/entity/CatV5Entity.h"
#include "core/platform/Clock.h"
#include "core/platform/Platform.h"
#include "core/document/TemporaryFiles.h"
#include "core/text/Utf.h"
#include "part/SpecObjectRecords.h"

namespace {
// The order must match the streams array in OpenTempStreams, because one index picks the name, the
// stream member and the slot in m_tempPaths.
constexpr const char* kTempStreamNames[3] = {"cgm", "mfb1", "mfb2"};
}  // namespace

// A null text gives an empty string. Codes 7 to 13, which include tab, line feed and carriage
// return, each become one blank, so the length stays the same: "A\tB" becomes "A B".
std::string CopyNameBlankControls(const char* text) {
  std::string out = text != nullptr ? text : "";
  for (char& c : out) {
    // Bytes of multi-byte UTF-8 characters lie outside this range whether char is signed or not,
    // so such names pass through unchanged.
    if (c >= 7 && c <= 13) c = ' ';
  }
  return out;
}

// A failure does not throw: the caller must look at m_errorState, which is -1 when the output
// cannot be opened and -2, -3 or -4 when the first, second or third temporary stream cannot be
// created.
CCatV5Part::CCatV5Part(const char* fileName, bool keepId, const char* idText) {
  m_output = catv5::text::OpenFileUtf8(fileName, "wb");
  if (m_output == nullptr) {
    m_errorState = -1;
    return;
  }
  // Must be set before the temporary streams are opened, since ReleaseFiles needs this name to
  // remove the output when one of them fails.
  m_fileNameCopy = fileName;
  int state = OpenTempStreams();
  if (state != 0) {
    m_errorState = state;
    DiscardFiles();
    return;
  }
  m_fileName = fileName;
  m_hasFileName = true;
  if (keepId && idText != nullptr) m_keptIdText = std::string(idText);
  m_majorShellNumber = 1;
}

int CCatV5Part::OpenTempStreams() {
  char timeText[16];
  // The clock value is cut to an unsigned int, which takes at most eight hex digits where that
  // type has 32 bits, so the text fits the buffer with its terminator.
  std::snprintf(timeText, sizeof timeText, "%x",
                static_cast<unsigned>(static_cast<std::uint64_t>(catv5::platform::GetClock().Now())));
  const std::string prefix = ResolveTemporaryDir() + "/";
  const std::string process = TemporaryProcessText();
  std::FILE** streams[3] = {&m_geometryStream, &m_objectStream1, &m_objectStream2};
  for (int s = 0; s < 3; ++s) {
    std::string path;
    std::FILE* stream = CreateTemporaryFile(prefix + kTempStreamNames[s] + process + timeText, path);
    // Streams opened in earlier rounds are already in their members, so the caller can release
    // them with DiscardFiles after a failure.
    if (stream == nullptr) return -2 - s;
    m_tempPaths[static_cast<std::size_t>(s)] = path;
    *streams[s] = stream;
  }
  return 0;
}

// The name copy is cleared last because ReleaseFiles still reads it to remove the output.
void CCatV5Part::DiscardFiles() {
  ReleaseFiles();
  m_fileNameCopy.clear();
}

// Can be called repeatedly: each handle is set to null and each path cleared once dealt with, so
// the destructor finds nothing left to do after DiscardFiles.
void CCatV5Part::ReleaseFiles() {
  for (std::FILE** stream : {&m_geometryStream, &m_objectStream1, &m_objectStream2}) {
    if (*stream != nullptr) {
      CloseTemporaryFile(*stream);
      *stream = nullptr;
    }
  }
  // The paths come after the streams are closed, because some platforms refuse to remove a file
  // that is still open.
  for (std::string& path : m_tempPaths) {
    if (!path.empty()) catv5::platform::RemoveNarrow(path.c_str());
    path.clear();
  }
  if (m_output != nullptr) {
    // An output that was never closed was never completed: no half-written file stays.
    std::fclose(m_output);
    m_output = nullptr;
    // Reached only while m_output was still open. Code that completes the file must set m_output
    // to null, or the finished file is removed here.
    if (!m_fileNameCopy.empty()) catv5::text::RemoveFileUtf8(m_fileNameCopy.c_str());
  }
  if (m_journalStream != nullptr) {
    std::fclose(m_journalStream);
    m_journalStream = nullptr;
  }
  if (m_cloudSideStream != nullptr) {
    std::fclose(m_cloudSideStream);
    m_cloudSideStream = nullptr;
  }
}

CCatV5Part::~CCatV5Part() {
  // Entities still registered (a part deleted without being closed) belong to the part.
  std::vector<CCatV5Entity*> entities;
  // An entity may stand in both registries or more than once in one, so the pointers are gathered
  // without repeats before anything is deleted.
  entities.reserve(m_entities.size() + m_parkedEntities.size());
  CollectDistinct(m_entities.begin(), m_entities.end(), entities);
  CollectDistinct(m_parkedEntities.begin(), m_parkedEntities.end(), entities);
  // The registries are emptied before the deletes, so they hold no dangling pointers while the
  // entity destructors run.
  m_entities.clear();
  m_parkedEntities.clear();
  for (CCatV5Entity* entity : entities) delete entity;
  // This list is deleted without a check for repeats: an entity in it must stand there once and in
  // neither of the other two registries.
  for (CCatV5Entity* entity : m_withdrawnEntities) delete entity;
  m_withdrawnEntities.clear();
  ReleaseFiles();
}

// Registries of the body being built.

void CCatV5Part::AddFaceColor(int faceId, const K7RColor* color) {
  if (color != nullptr) m_faceColors.emplace(faceId, *color);
}

// The colour {-1, -1, -1} means that none was recorded for the face.
K7RColor CCatV5Part::GetFaceColor(int faceId) const {
  auto it = m_faceColors.find(faceId);
  return it != m_faceColors.end() ? it->second : K7RColor{-1, -1, -1};
}

void CCatV5Part::AddFaceTransparency(int faceId, const int* transparency) {
  if (transparency != nullptr) m_faceTransparencies.emplace(faceId, *transparency);
}

int CCatV5Part::GetFaceTransparency(int faceId) const {
  auto it = m_faceTransparencies.find(faceId);
  return it != m_faceTransparencies.end() ? it->second : -1;
}

void CCatV5Part::AddFace(int faceId, std::unique_ptr<FaceRecord> face) {
  if (face != nullptr) m_faces.Emplace(faceId, std::move(face));
}

// The part keeps ownership. The pointer is good until RemoveFace takes this face or
// ClearTopologyMaps empties the table.
const FaceRecord* CCatV5Part::GetFace(int faceId) const {
  const std::unique_ptr<FaceRecord>* face = m_faces.Find(faceId);
  return face != nullptr ? face->get() : nullptr;
}

void CCatV5Part::RemoveFace(int faceId) { m_faces.Erase(faceId); }

// Takes ownership of the loop and indexes it under its p-curves. The first loop of a p-curve has
// its own table, so a list is needed only from the second loop on. Loop 5 with p-curves {8, 8},
// then loop 6 with {8}, leaves 5 as the first loop of p-curve 8 and {6} as its further loops.
void CCatV5Part::AddLoop(int loopId, std::unique_ptr<LoopRecord> loop) {
  if (loop == nullptr) return;
  // Taken before the move, which leaves loop empty. It is read only after Emplace has accepted the
  // record.
  const LoopRecord* added = loop.get();
  if (!m_loops.Emplace(loopId, std::move(loop))) return;
  for (int pcurve : added->pcurveIds) {
    if (m_firstLoopOfPCurve.Emplace(pcurve, loopId)) continue;
    // The loop is added once however often the p-curve stands in it in a row.
    ShortIdList* more = m_moreLoopsOfPCurve.Find(pcurve);
    // The latest loop filed for the p-curve: the end of its further loops or, while there are
    // none, its first loop.
    const int last = more != nullptr && !more->empty() ? more->back() : *m_firstLoopOfPCurve.Find(pcurve);
    if (last != loopId) m_moreLoopsOfPCurve[pcurve].push_back(loopId);
  }
}

// Gives the loops in the order they were added, joining the two tables filled by AddLoop. An
// unknown p-curve gives an empty list.
ShortIdList CCatV5Part::LoopsOfPCurve(int pcurveId) const {
  ShortIdList loops;
  const int* first = m_firstLoopOfPCurve.Find(pcurveId);
  if (first == nullptr) return loops;
  loops.push_back(*first);
  if (const ShortIdList* more = m_moreLoopsOfPCurve.Find(pcurveId)) {
    for (int loop : *more) loops.push_back(loop);
  }
  return loops;
}

const LoopRecord* CCatV5Part::GetLoop(int loopId) const {
  const std::unique_ptr<LoopRecord>* loop = m_loops.Find(loopId);
  return loop != nullptr ? loop->get() : nullptr;
}

void CCatV5Part::AddEdgeCurvePCurves(const std::vector<int>* pcurves, int edgeCurveId) {
  if (pcurves != nullptr) AddEdgeCurvePCurves(pcurves->data(), pcurves->size(), edgeCurveId);
}

// Up to two ids are held in the entry itself; for more, the entry carries just the count and the
// ids go to m_longEdgeCurvePCurves. The count therefore tells GetEdgeCurvePCurves where to look,
// and both places must use the same limit of two.
void CCatV5Part::AddEdgeCurvePCurves(const int* pcurves, std::size_t count, int edgeCurveId) {
  // The first list given for an edge curve stays.
  if (m_edgeCurvePCurves.Contains(edgeCurveId)) return;
  EdgeCurvePCurves entry;
  entry.count = static_cast<std::uint32_t>(count);
  if (count <= 2) {
    for (std::size_t i = 0; i < count; ++i) entry.ids[i] = pcurves[i];
    m_edgeCurvePCurves.Emplace(edgeCurveId, entry);
    return;
  }
  // A longer list goes first: should the entry then fail, the list goes again.
  m_longEdgeCurvePCurves.Emplace(edgeCurveId, ShortIdList(pcurves, count));
  try {
    m_edgeCurvePCurves.Emplace(edgeCurveId, entry);
  } catch (...) {
    m_longEdgeCurvePCurves.Erase(edgeCurveId);
    throw;
  }
}

// An empty optional means the edge curve was never recorded, while an empty vector can come from
// one recorded with no p-curves.
std::optional<std::vector<int>> CCatV5Part::GetEdgeCurvePCurves(int edgeCurveId) const {
  const EdgeCurvePCurves* entry = m_edgeCurvePCurves.Find(edgeCurveId);
  if (entry == nullptr) return std::nullopt;
  if (entry->count <= 2) return std::vector<int>(entry->ids, entry->ids + entry->count);
  const ShortIdList* pcurves = m_longEdgeCurvePCurves.Find(edgeCurveId);
  return pcurves != nullptr ? pcurves->ToVector() : std::vector<int>{};
}

// Class slots.

namespace {
// Each new key moves the counter on by 16 and takes the new value plus base. With the counter at
// 32 and base 3, a new key gets 51 and the counter becomes 48. A known key keeps its slot and does
// not move the counter.
void AddSlot(std::map<int, int>& slots, int& counter, int key, int base) {
  if (slots.count(key) != 0) return;
  counter += 16;
  slots.emplace(key, counter + base);
}
int FindSlot(const std::map<int, int>& slots, int key) {
  auto it = slots.find(key);
  return it != slots.end() ? it->second : -1;
}
template <typename Table>
int FindOr(const Table& table, int key, int absent) {
  const int* value = table.Find(key);
  return value != nullptr ? *value : absent;
}

// Maps need this overload because they have no Find that returns a pointer. As a non-template it
// is preferred over the template above for this map type.
int FindOr(const std::map<int, int>& map, int key, int absent) {
  auto it = map.find(key);
  return it != map.end() ? it->second : absent;
}
}  // namespace

// The four class slot families have separate maps and counters, so the same key can have a
// different slot in each. Only the material family passes a base.
void CCatV5Part::AddClassSlot(int classKey) { AddSlot(m_classSlots, m_classSlotCounter, classKey, 0); }
int CCatV5Part::GetClassSlot(int classKey) const { return FindSlot(m_classSlots, classKey); }
void CCatV5Part::AddProductClassSlot(int classKey) {
  AddSlot(m_productClassSlots, m_productClassSlotCounter, classKey, 0);
}
int CCatV5Part::GetProductClassSlot(int classKey) const { return FindSlot(m_productClassSlots, classKey); }
void CCatV5Part::AddMaterialClassSlot(int classKey, int base) {
  AddSlot(m_materialClassSlots, m_materialClassSlotCounter, classKey, base);
}
int CCatV5Part::GetMaterialClassSlot(int classKey) const { return FindSlot(m_materialClassSlots, classKey); }
void CCatV5Part::AddAnnotationClassSlot(int classKey) {
  AddSlot(m_annotationClassSlots, m_annotationClassSlotCounter, classKey, 0);
}
int CCatV5Part::GetAnnotationClassSlot(int classKey) const { return FindSlot(m_annotationClassSlots, classKey); }

// Sets are numbered 1 to 8 and stored at indexes 0 to 7; any other number is ignored. The first
// pair given for an edge in a set stays.
void CCatV5Part::AddShellEdgeFaces(int set, int edgeId, std::pair<double, double> faces) {
  if (set < 1 || set > 8) return;
  m_shellEdgeFaces[static_cast<std::size_t>(set - 1)].emplace(edgeId, faces);
}

const std::map<int, std::pair<double, double>>& CCatV5Part::ShellEdgeFaces(int set) const {
  // Static, so that the reference returned for a set number out of range stays valid after the
  // call.
  static const std::map<int, std::pair<double, double>> kNone;
  if (set < 1 || set > 8) return kNone;
  return m_shellEdgeFaces[static_cast<std::size_t>(set - 1)];
}

// Name use counts and named-view names.

void CCatV5Part::SetNameUseCount(int nameId, int count) { m_nameUseCounts[nameId] = count; }
// The answer -1 sets a name without a recorded count apart from one whose count is 0.
int CCatV5Part::GetNameUseCount(int nameId) const { return FindOr(m_nameUseCounts, nameId, -1); }
void CCatV5Part::SetCameraNameUseCount(int number, int count) { m_cameraNameUseCounts[number] = count; }
int CCatV5Part::GetCameraNameUseCount(int number) const { return FindOr(m_cameraNameUseCounts, number, -1); }

// The number belongs to the call, not to the name: a null name uses one up as well. With the
// counter at 5, adding "Front", null and "Top" gives "Front" 5 and "Top" 7.
bool CCatV5Part::AddCameraName(const char* name) {
  int number = m_cameraNameCounter++;
  if (name != nullptr) m_cameraNames.emplace(name, number);
  return true;
}

int CCatV5Part::FindCameraName(const char* name) const {
  if (name == nullptr) return -1;
  auto it = m_cameraNames.find(std::string_view(name));
  return it != m_cameraNames.end() ? it->second : -1;
}

// Annotations on faces and edge curves.

void CCatV5Part::AddTopologyAnnotation(int kind, int topologyId, int annotationId) {
  // The kind is used as an index without a check, so it must be one of the annotation kinds.
  AnnotationRegistry& registry = m_annotations[static_cast<std::size_t>(kind)];
  registry.topologyIds.emplace(topologyId, annotationId);
  ++m_annotationCount;
  // The count is raised first so that the new annotation is included in its own number. If
  // m_annotationCount goes from 4 to 5 and the other counters add up to 3, the number is 8.
  registry.topologyNumbers.emplace(topologyId, GetAnnotationCount());
}

// Both vectors are cleared first. ids[i] and numbers[i] belong to the same annotation because
// AddTopologyAnnotation adds to both registries in step. Returns the number of ids, or -1 when
// there are none.
int CCatV5Part::GetTopologyAnnotations(int kind, int topologyId, std::vector<int>& ids,
                                       std::vector<int>& numbers) const {
  const AnnotationRegistry& registry = m_annotations[static_cast<std::size_t>(kind)];
  ids.clear();
  numbers.clear();
  auto [first, last] = registry.topologyIds.equal_range(topologyId);
  for (auto it = first; it != last; ++it) ids.push_back(it->second);
  if (ids.empty()) return -1;
  auto [nfirst, nlast] = registry.topologyNumbers.equal_range(topologyId);
  for (auto it = nfirst; it != nlast; ++it) numbers.push_back(it->second);
  return static_cast<int>(ids.size());
}

// Including the .def file turns each CATV5_ANNOTATION_KIND entry into a family of named methods on
// one registry. A kind needs a matching kAnnotation constant that is a valid index into
// m_annotations. Annotations added by object id also record a number, which must be added in step;
// those added by edge index have none.
#define CATV5_ANNOTATION_KIND(Kind, Plural)                                                            \
  void CCatV5Part::AddTopology##Kind(int topologyId, int annotationId) {                              \
    AddTopologyAnnotation(kAnnotation##Kind, topologyId, annotationId);                               \
  }                                                                                                    \
  int CCatV5Part::GetTopology##Plural(int topologyId, std::vector<int>& ids, std::vector<int>& numbers) \
      const {                                                                                          \
    return GetTopologyAnnotations(kAnnotation##Kind, topologyId, ids, numbers);                       \
  }                                                                                                    \
  bool CCatV5Part::AddBuiltEdge##Kind(int edgeObjectId, std::shared_ptr<AnnotationCopy> annotation,    \
                                      int number) {                                                    \
    auto& registry = m_annotations[kAnnotation##Kind];                                                 \
    registry.builtEdges.emplace(edgeObjectId, std::move(annotation));                                  \
    registry.builtEdgeNumbers.emplace(edgeObjectId, number);                                           \
    return true;                                                                                       \
  }                                                                                                    \
  bool CCatV5Part::AddBuiltEdge##Kind##ByIndex(int edgeIndex, std::shared_ptr<AnnotationCopy> annotation) { \
    m_annotations[kAnnotation##Kind].builtEdgesByIndex.emplace(edgeIndex, std::move(annotation));     \
    return true;                                                                                       \
  }                                                                                                    \
  bool CCatV5Part::AddBuiltFace##Kind(int faceObjectId, std::shared_ptr<AnnotationCopy> annotation,    \
                                      int number) {                                                    \
    auto& registry = m_annotations[kAnnotation##Kind];                                                 \
    registry.builtFaces.emplace(faceObjectId, std::move(annotation));                                  \
    registry.builtFaceNumbers.emplace(faceObjectId, number);                                           \
    return true;                                                                                       \
  }
#include "part/AnnotationKinds.def"

const std::multimap<int, std::shared_ptr<AnnotationCopy>>& CCatV5Part::BuiltFaceAnnotations(AnnotationKind kind) const {
  return m_annotations[static_cast<std::size_t>(kind)].builtFaces;
}
const std::multimap<int, int>& CCatV5Part::BuiltFaceAnnotationNumbers(AnnotationKind kind) const {
  return m_annotations[static_cast<std::size_t>(kind)].builtFaceNumbers;
}
const std::multimap<int, std::shared_ptr<AnnotationCopy>>& CCatV5Part::BuiltEdgeAnnotations(AnnotationKind kind) const {
  return m_annotations[static_cast<std::size_t>(kind)].builtEdges;
}
const std::multimap<int, int>& CCatV5Part::BuiltEdgeAnnotationNumbers(AnnotationKind kind) const {
  return m_annotations[static_cast<std::size_t>(kind)].builtEdgeNumbers;
}
const std::multimap<int, std::shared_ptr<AnnotationCopy>>& CCatV5Part::BuiltEdgeAnnotationsByIndex(
    AnnotationKind kind) const {
  return m_annotations[static_cast<std::size_t>(kind)].builtEdgesByIndex;
}

// Asks about colours, transparencies and annotations only. Publications and selection sets of
// built faces and edges do not make the answer true, although ClearPendingFaceEdgeItems empties
// them too.
bool CCatV5Part::HasPendingFaceEdgeItems() const {
  if (!m_builtFaceColors.empty() || !m_builtFaceTransparencies.empty()) return true;
  for (const AnnotationRegistry& registry : m_annotations) {
    if (!registry.builtFaces.empty() || !registry.builtEdges.empty() || !registry.builtEdgesByIndex.empty()) {
      return true;
    }
  }
  return false;
}

// Empties what was gathered for built faces and edges. The topologyIds and topologyNumbers of each
// registry stay, and so does m_annotationCount, so later annotation numbers go on from where they
// were.
void CCatV5Part::ClearPendingFaceEdgeItems() {
  m_builtFaceColors.clear();
  m_builtFaceTransparencies.clear();
  m_builtFaceSelectionSets.clear();
  m_builtFacePublications.clear();
  m_builtEdgePublications.clear();
  m_builtEdgeSelectionSets.clear();
  for (AnnotationRegistry& registry : m_annotations) {
    registry.builtEdges.clear();
    registry.builtEdgeNumbers.clear();
    registry.builtEdgesByIndex.clear();
    registry.builtFaces.clear();
    registry.builtFaceNumbers.clear();
  }
  m_selectedEdges.clear();
  m_publishedEdges.clear();
}

int CCatV5Part::GetAnnotationCount() const {
  // Annotations kept for faces and edges count until their body writes them.
  int sum = m_annotationCount;
  for (int count : m_annotationCounters) sum += count;
  return sum;
}

// Attributes of the edge or face being built.

bool CCatV5Part::AddBuiltEdgePublication(int edgeIndex, const char* name) {
  // A null name is stored as an empty string, since a std::string must not be built from a null
  // pointer.
  m_builtEdgePublications.emplace(edgeIndex, name != nullptr ? name : "");
  return true;
}
bool CCatV5Part::AddBuiltEdgeSelectionSet(int edgeIndex, int setId) {
  m_builtEdgeSelectionSets.emplace(edgeIndex, setId);
  return true;
}
bool CCatV5Part::AddBuiltFaceColor(int faceObjectId, const K7RColor& color) {
  m_builtFaceColors.emplace(faceObjectId, color);
  return true;
}
bool CCatV5Part::AddBuiltFaceTransparency(int faceObjectId, int transparency) {
  m_builtFaceTransparencies.emplace(faceObjectId, transparency);
  return true;
}
bool CCatV5Part::AddBuiltFaceSelectionSet(int faceObjectId, int setId) {
  m_builtFaceSelectionSets.emplace(faceObjectId, setId);
  return true;
}
bool CCatV5Part::AddBuiltFacePublication(int faceObjectId, const char* name) {
  m_builtFacePublications.emplace(faceObjectId, name != nullptr ? name : "");
  return true;
}

// Publications and selection sets of faces and edge curves.

void CCatV5Part::AddTopologyPublication(int topologyId, const char* name) {
  m_topologyPublications.emplace(topologyId, name != nullptr ? name : "");
}

std::optional<std::string> CCatV5Part::GetTopologyPublication(int topologyId) const {
  auto it = m_topologyPublications.find(topologyId);
  if (it == m_topologyPublications.end()) return std::nullopt;
  return it->second;
}

void CCatV5Part::AddTopologySelectionSet(int topologyId, int setId) {
  m_topologySelectionSets.emplace(topologyId, setId);
}

int CCatV5Part::GetTopologySelectionSets(int topologyId, std::vector<int>& sets) const {
  sets.clear();
  auto [first, last] = m_topologySelectionSets.equal_range(topologyId);
  for (auto it = first; it != last; ++it) sets.push_back(it->second);
  return sets.empty() ? -1 : static_cast<int>(sets.size());
}

// Returns false only when this kind already has the pair. Set 7 on id 12 under one kind and then
// under another returns true both times, while the kindless registry gains the pair once at most.
bool CCatV5Part::AddTopologySelectionSet(TopologyKind kind, int topologyId, int setId) {
  std::multimap<int, int>& sets = m_topologySelectionSetsByKind[kind];
  auto [first, last] = sets.equal_range(topologyId);
  for (auto it = first; it != last; ++it) {
    if (it->second == setId) return false;
  }
  // The hint is the end of the id's range, so the new set goes behind the earlier ones and the
  // getters list sets in the order they were added.
  sets.emplace_hint(last, topologyId, setId);
  // The kindless registry takes each pair once, whichever kind brought it.
  auto [kFirst, kLast] = m_topologySelectionSets.equal_range(topologyId);
  for (auto it = kFirst; it != kLast; ++it) {
    if (it->second == setId) return true;
  }
  m_topologySelectionSets.emplace_hint(kLast, topologyId, setId);
  return true;
}

// No sets gives -1, not 0, and leaves the vector empty.
int CCatV5Part::GetTopologySelectionSets(TopologyKind kind, int topologyId, std::vector<int>& sets) const {
  sets.clear();
  auto [first, last] = m_topologySelectionSetsByKind[kind].equal_range(topologyId);
  for (auto it = first; it != last; ++it) sets.push_back(it->second);
  return sets.empty() ? -1 : static_cast<int>(sets.size());
}

void CCatV5Part::AddTopologyPublication(TopologyKind kind, int topologyId, const std::string& name) {
  // The first name for an id within a kind stays. A refused name must not reach the name set or
  // the kindless registry, hence the early return.
  if (!m_topologyPublicationsByKind[kind].emplace(topologyId, name).second) return;
  m_topologyPublicationNames.insert(name);
  AddTopologyPublication(topologyId, name.c_str());
}

std::optional<std::string> CCatV5Part::GetTopologyPublication(TopologyKind kind, int topologyId) const {
  auto it = m_topologyPublicationsByKind[kind].find(topologyId);
  if (it == m_topologyPublicationsByKind[kind].end()) return std::nullopt;
  return it->second;
}

// Answers for names that came with a kind; the kindless AddTopologyPublication does not enter its
// names in this set.
bool CCatV5Part::HasTopologyPublicationName(const std::string& name) const {
  return m_topologyPublicationNames.count(name) != 0;
}

bool CCatV5Part::AddSelectionSetMember(int setId, const SelectionSetMemberRecord& member) {
  m_selectionSetMembers.emplace(setId, member);
  return true;
}

bool CCatV5Part::AddSelectionSetMembership(int specObjectId, int setId) {
  return m_selectionSetMemberships.emplace(specObjectId, setId).second;
}

// Returns true only when a new member was filed. Set numbers run from 1 to m_selectionSetCount.
bool CCatV5Part::FileInSelectionSet(int setId, int specObjectId, int holdingBody, int bodyObject) {
  if (setId < 1 || setId > m_selectionSetCount) return false;
  // The membership is tried before the record is made, so filing the same object in the same set
  // again adds neither a second record nor to the count.
  if (!AddSelectionSetMembership(specObjectId, setId)) return false;
  SelectionSetMemberRecord member;
  member.words[0] = 1;
  member.words[1] = specObjectId;
  // A bodyObject of 0 means that none was given. The fallback also makes the holding body's object
  // the current one, and yields -1 for an unknown body.
  member.words[2] = bodyObject != 0 ? bodyObject : GetBodyObjectId(holdingBody);
  AddSelectionSetMember(setId, member);
  ++m_selectionSetMemberCount;
  return true;
}

// Element 0 holds the digit count and the digits follow, lowest first. The number 305 gives 3, 5,
// 0, 3 as plain digits and 3, 53, 48, 51 as character codes. Zero gives a count of 0 and no
// digits, and a number out of range gives no reference.
std::optional<SubElementReference> FormSubElementReference(int number, SubElementDigitForm form) {
  if (number < 0 || number > kMaxSubElementNumber) return std::nullopt;
  SubElementReference reference{};
  const int base = form == SubElementDigitForm::CharacterCode ? '0' : 0;
  int count = 0;
  for (int rest = number; rest > 0; rest /= 10) reference[static_cast<std::size_t>(++count)] = base + rest % 10;
  reference[0] = count;
  return reference;
}

// Bodies.

int CCatV5Part::GetBodyType(int bodyId, int* type) {
  auto it = m_bodies.find(bodyId);
  if (it == m_bodies.end()) return -1;
  if (type != nullptr) *type = it->second.type;
  return 0;
}

// Besides answering, this makes the body's object the current one; an unknown body leaves the
// current one as it was. Use LookupBodyObjectId where that state must not change.
int CCatV5Part::GetBodyObjectId(int bodyId) {
  auto it = m_bodies.find(bodyId);
  if (it == m_bodies.end()) return -1;
  m_currentBodyObjectId = it->second.specObjectId;
  return m_currentBodyObjectId;
}

int CCatV5Part::LookupBodyObjectId(int bodyId) const {
  auto it = m_bodies.find(bodyId);
  return it != m_bodies.end() ? it->second.specObjectId : -1;
}

// A body that is not registered answers 1.
int CCatV5Part::GetBodyVisibility(int bodyId) const {
  auto it = m_bodies.find(bodyId);
  return it != m_bodies.end() ? it->second.show : 1;
}

int CCatV5Part::AddSolidBodyOwner(int bodyId) {
  // The vector keeps the order and any repeats, and the set serves HasSolidBodyOwner; both must be
  // added to together.
  m_solidBodyOwners.push_back(bodyId);
  m_solidBodyOwnerSet.insert(bodyId);
  return 0;
}

bool CCatV5Part::HasSolidBodyOwner(int bodyId) const { return m_solidBodyOwnerSet.count(bodyId) != 0; }

// P-curves, edges, vertices and loops.

void CCatV5Part::RecordPCurveOwner(int pcurveId, int edgeCurveId) { m_pcurveOwners.Emplace(pcurveId, edgeCurveId); }
int CCatV5Part::LookupPCurve(int pcurveId) const { return FindOr(m_pcurveOwners, pcurveId, -1); }
void CCatV5Part::AddPCurveEdge(int pcurveId, int edgeId) { m_pcurveEdges.Emplace(pcurveId, edgeId); }
int CCatV5Part::GetPCurveEdge(int pcurveId) const { return FindOr(m_pcurveEdges, pcurveId, -1); }
int CCatV5Part::GetPCurveStartVertex(int pcurveId) const { return FindOr(m_pcurveStartVertices, pcurveId, -1); }
int CCatV5Part::GetPCurveEndVertex(int pcurveId) const { return FindOr(m_pcurveEndVertices, pcurveId, -1); }

void CCatV5Part::AddPCurveVertex(int pcurveId, int vertexId, int endFlag) {
  auto& selected = endFlag == 1 ? m_pcurveEndVertices : m_pcurveStartVertices;
  const auto& other = endFlag == 1 ? m_pcurveStartVertices : m_pcurveEndVertices;
  // A vertex can be replaced as long as the opposite end is unknown; once that is recorded, the
  // vertex already held stays. Start 3, start 4, end 9, start 5 leaves start 4 and end 9.
  if (!other.Contains(pcurveId)) {
    selected[pcurveId] = vertexId;
  } else {
    selected.Emplace(pcurveId, vertexId);
  }
}

void CCatV5Part::AddLoopFace(int loopId, int faceId) { m_loopFaces.Emplace(loopId, faceId); }
int CCatV5Part::GetLoopFace(int loopId) const { return FindOr(m_loopFaces, loopId, -1); }

// Appends to whatever loops already holds; the caller clears it if only this p-curve's loops are
// wanted.
int CCatV5Part::FindLoopsOfPCurve(int pcurveId, std::vector<int>& loops) const {
  const ShortIdList found = LoopsOfPCurve(pcurveId);
  loops.insert(loops.end(), found.begin(), found.end());
  return -1;
}

// An append of 0 starts a new list, and any other value adds to the one held. The error flag is
// set even when no ids are given.
void CCatV5Part::SetShellErrorDetails(int count, const int* ids, int append) {
  if (append == 0) m_shellErrorIds.clear();
  if (ids != nullptr && count > 0) m_shellErrorIds.insert(m_shellErrorIds.end(), ids, ids + count);
  m_hasShellError = true;
  m_shellErrorRecord.count = static_cast<int>(m_shellErrorIds.size());
  // Points into the vector's own storage, which an insert can move, so it has to be set again
  // after every change to m_shellErrorIds.
  m_shellErrorRecord.ids = m_shellErrorIds.empty() ? nullptr : m_shellErrorIds.data();
}

// Goes from the key to its numbers and returns the value of the first number that has one. If the
// key lists {4, 9} and only 9 has a value, that value is returned. The answer is 0 when nothing is
// found.
int CCatV5Part::LookupShellEdgeMap(int key) const {
  const ShortIdList* keys = m_shellEdgeKeys.Find(key);
  if (keys == nullptr) return 0;
  for (int number : *keys) {
    auto value = m_shellEdgeValues.find(number);
    if (value != m_shellEdgeValues.end()) return value->second;
  }
  return 0;
}

// Returns the edge curve whose second appearance comes first, or 0 when none repeats. In {4, 7, 9,
// 7, 4} that is 7, and both the short and the long search give the same answer.
int CCatV5Part::RepeatedLoopCurve(std::span<const int> loop) {
  // Loops are short: each edge curve is looked for among the ones before it,
  // and only a long loop takes a set.
  constexpr std::size_t kShortLoop = 32;
  if (loop.size() <= kShortLoop) {
    for (std::size_t j = 1; j < loop.size(); ++j) {
      for (std::size_t i = 0; i < j; ++i) {
        if (loop[i] == loop[j]) return loop[j];
      }
    }
    return 0;
  }
  std::unordered_set<int> seen;
  seen.reserve(loop.size());
  for (int edgeCurve : loop) {
    if (!seen.insert(edgeCurve).second) return edgeCurve;
  }
  return 0;
}

// Pointers obtained from GetFace and GetLoop end here. The two edge curve tables must be emptied
// together, since the count in one says whether the ids are in the other.
void CCatV5Part::ClearTopologyMaps() {
  m_edgeCurvePCurves.Clear();
  m_longEdgeCurvePCurves.Clear();
  m_pcurveEdges.Clear();
  m_loops.Clear();
  m_firstLoopOfPCurve.Clear();
  m_moreLoopsOfPCurve.Clear();
  m_faces.Clear();
  m_faceColors.clear();
  m_faceTransparencies.clear();
  m_pcurveStartVertices.Clear();
  m_pcurveEndVertices.Clear();
  m_loopFaces.Clear();
  m_shellEdgeKeys.Clear();
  m_shellEdgeValues.clear();
  for (auto& faces : m_shellEdgeFaces) faces.clear();
}

// Layers.

int CCatV5Part::AddLayer(int number, const char* name) {
  auto listed = [this](int n) {
    for (const FilterRecord& layer : m_layers) {
      if (LayerNumber(layer) == n) return true;
    }
    return false;
  };
  auto nameTaken = [this](const std::string& candidate) {
    for (const FilterRecord& layer : m_layers) {
      if (LayerName(layer) == candidate) return true;
    }
    return false;
  };
  if (number > 1 && !listed(number)) {
    std::string base;
    // A free name is taken as given; a missing or taken one falls back to the number. Layer 5 with
    // a taken name becomes "Layer 5" or, if that is taken too, "Layer 5_1", then "Layer 5_2".
    if (name != nullptr && !nameTaken(name)) base = name;
    else base = "Layer " + std::to_string(number);
    std::string candidate = base;
    for (int k = 1; nameTaken(candidate); ++k) candidate = base + "_" + std::to_string(k);
    m_layers.push_back(MakeLayerRecord(number, candidate));
  } else if (number == 1 && name != nullptr && m_layers.size() >= 2) {
    // The record at index 1 gets the name, which is why at least two records must exist.
    SetLayerName(m_layers[1], name);
  }
  return 0;
}

// Fills in offsets by adding up entry sizes, where each group is laid out from its second entry to
// its last and then its first. With group size 3, start 0 and back 0, the order is 0, 2, 3, 1, 5,
// 6, 4. The caller must set offsets[start - back] beforehand, and the returned index can be the
// start of a following call.
int CCatV5Part::AccumulateTocOffsets(int* offsets, const TocEntry* entries, int groupSize, int back, int groups,
                                     int start) {
  if (offsets == nullptr || entries == nullptr) return start;
  auto size = [entries](int k) { return static_cast<int>(entries[k][3]); };
  int s = start;
  int b = back;
  const int g = groupSize;
  for (int group = 0; group < groups; ++group) {
    // The group begins where the entry laid out before it ends. If offsets[0] is 100 and each size
    // is 10, the example gives 110 for entry 2, 120 for entry 3 and 130 for entry 1.
    offsets[s + 2] = offsets[s - b] + size(s - b);
    for (int j = 3; j <= g; ++j) offsets[s + j] = offsets[s + j - 1] + size(s + j - 1);
    offsets[s + 1] = offsets[s + g] + size(s + g);
    s += g;
    // From the second group on, s - b is the first entry of the previous group, the one laid out
    // last. With s at 3 and b at 2 that is entry 1, so entry 5 gets 140.
    b = g - 1;
  }
  return s;
}
