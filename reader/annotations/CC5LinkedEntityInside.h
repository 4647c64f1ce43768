// The geometry an annotation link points at, taken apart and matched against
// what the part shows: the faces and edges of its shown or resulting solid
// groups. Faces match by persistent identifier; an edge matches when the two
// faces that bound it match. Found entities go to the linked entity's result
// list in the order found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5LinkedEntity.h"

class CC5Entity;
class CC5Group;
class CC5PartInside;
class CC5PersistentID;
class CC5ProdAsm;
class CC5SpecBlock;
class CC5SpecObject;

// What to look for in a walk.
inline constexpr int kCC5LinkEdges = 1;
inline constexpr int kCC5LinkFaces = 2;

// Where the matching gets an entity's persistent identifier and the edge test
// from; the default asks the entity classes.
class CC5LinkedIdSource {
public:
  virtual ~CC5LinkedIdSource() = default;
  // A new identifier of the entity (the caller deletes it), or null.
  virtual CC5PersistentID* GetPersistentId(CC5Entity* entity);
  // True when the edge's stored curve record can be used as stored.
  virtual bool HasDirectCurve(CC5Entity* edge);
};

// The identifiers of one entity: a list of word sequences, flat.
struct CC5LinkedIds {
  const std::int32_t* words = nullptr;
  // Start and length of each id in words.
  const std::pair<int, int>* ranges = nullptr;
  int count = 0;
  bool present = false;
};

// 1 when some id of a equals some id of b (equal word counts and words; two
// empty ids are equal), else 0; 0 when a has none.
int CC5ShareIds(const CC5LinkedIds& a, const CC5LinkedIds& b);

// The identifiers of faces by record index, each queried once.
class CC5LinkedIdCache {
public:
  explicit CC5LinkedIdCache(CC5LinkedIdSource* source) : m_source(source) {}
  void Clear();
  CC5LinkedIds Get(CC5Entity* entity);

private:
  struct Entry {
    int first = 0;
    int count = 0;
    bool present = false;
  };
  CC5LinkedIdSource* m_source;
  std::unordered_map<std::int32_t, Entry> m_entries;
  std::vector<std::pair<int, int>> m_ranges;
  std::vector<std::int32_t> m_words;
};

// The edge test of the persistent-id walk: the faces met for each edge in
// walk order, of which only the first two take part. Face is any copyable
// handle; share(x, face) tells whether probe x shares an id with a face.
template <class Face>
class CC5LinkedEdgeTable {
public:
  // Records one more face of edge k. True when k was met before and each of
  // the probes a and b shares an id with the first or the second face of k.
  template <class Probe, class Share>
  bool Meet(std::int32_t k, const Face& face, const Probe& a, const Probe& b, Share&& share) {
    auto [it, inserted] = m_faces.try_emplace(k);
    if (inserted) {
      it->second.first = face;
      it->second.count = 1;
      return false;
    }
    Uses& uses = it->second;
    if (uses.count == 1) {
      uses.second = face;
      uses.count = 2;
    }
    const auto matches = [&](const Probe& x) { return share(x, uses.first) || share(x, uses.second); };
    return matches(a) && matches(b);
  }

private:
  struct Uses {
    Face first{};
    Face second{};
    int count = 0;
  };
  std::unordered_map<std::int32_t, Uses> m_faces;
};

class CC5LinkedEntityInside : public CC5LinkedEntity {
public:
  using Entity = std::shared_ptr<CC5Entity>;

  // Without a source the entity classes give the identifiers (not owned).
  explicit CC5LinkedEntityInside(CC5LinkedIdSource* ids = nullptr);
  // A link by its mode: a source feature with a loaded annotation container
  // is part mode (the node dropped), a source feature without one connector
  // mode; without a source feature a publication name (taken over, malloc)
  // makes label mode and a TTRS object TTRS mode.
  CC5LinkedEntityInside(CC5SpecObject* source, CC5PartInside* part, CC5SpecBlock* annotationContainer,
                        CC5ProdAsm* productNode, CC5ProdAsm* componentNode, char* publicationName,
                        CC5SpecObject* ttrs, CC5LinkedIdSource* ids = nullptr);
  int GetProduct(CC5Product** out) override;
  int GetEntities(CC5PartInside* part, CC5ObjectCollection** out) override;

  bool IsPartMode() const { return m_annotation != nullptr; }
  CC5SpecObject* GetSourceFeature() const { return m_sourceFeature; }
  CC5SpecObject* GetTTRSObject() const { return m_ttrsObject; }
  CC5ProdAsm* GetProductNode() const { return m_node; }
  CC5ProdAsm* GetComponentNode() const { return m_component; }
  const char* GetPublicationName() const { return m_publicationName; }
  const char* GetConnectorName() const { return m_connectorName; }
  std::int32_t GetConnectorTag() const { return m_connectorTag; }
  ~CC5LinkedEntityInside() override;
  CC5LinkedEntityInside(const CC5LinkedEntityInside&) = delete;
  CC5LinkedEntityInside& operator=(const CC5LinkedEntityInside&) = delete;

  // Retains the part's see-body and result groups once: solid groups apart.
  void LoadPartGroups(CC5PartInside* part);
  // Appends what the entity stands for (taken over: appended, kept as the
  // owner of what is appended, or released).
  void CollectEntity(Entity entity, CC5PartInside* part, CC5Group* group, bool takeAsFound);
  // The record index of the retained group that holds the entity, or 0.
  std::int32_t FindOwningGroup(CC5Entity* entity, int mode, CC5Group* group, bool noSolidSearch);
  // Appends the faces of the retained solid groups that share an id with the
  // face: the record index of the group that added some (0 with a group given).
  std::int32_t ResolveFace(CC5Entity* face, CC5PartInside* part, CC5Group* group);
  // Appends the edges of the retained solid groups whose two faces match the
  // two faces of the edge; the group is not used.
  std::int32_t ResolveEdge(CC5Entity* edge, CC5PartInside* part, CC5Group* group);
  // The record index of the solid group that added entities, or 0.
  std::int32_t CollectFromSolidGroups(CC5Entity* a, CC5Entity* b, int mode, CC5Group* group);
  void CollectByPersistentIds(CC5Entity* a, CC5Entity* b, int mode, CC5Group* solidGroup);
  // 1 when a and b have a persistent id in common, into flag as well.
  int SharePersistentId(CC5Entity* a, CC5Entity* b, std::uint8_t* flag);

  // The connector name of a source feature: the text after "Geometry:" in its
  // "_TechnoLinkAttr" named link, else the first record taken of its
  // "_ShapeConnector" link (a new text replacing *out, which stays when the
  // feature yields none). An eleven-letter name that decodes becomes *tag,
  // the text freed and *out null.
  static void ReadConnectorName(const CC5SpecObject* source, char** out, std::int32_t* tag);
  // Reads one "_ShapeConnector" record at offset: a 16-bit little-endian
  // length L and L text bytes; out = a new text (malloc) when it holds
  // "EFGCHCFAA", "2(E," or "2(S" from its fifth character on, else null. 1
  // with the offset past the record; 0 (offset unchanged) when the record
  // does not lie inside the bytes or its text cannot be had.
  static int ReadShapeConnectorRecord(const std::uint8_t* bytes, std::size_t size, char** out, std::size_t* offset);

  // The identifiers are queried once per face record until this is called;
  // a view stays valid until the next query of a record not met yet
  // (at the start of every query).
  void ResetIdCache() { m_ids.Clear(); }
  const std::vector<Entity>& GetResults() const { return m_results; }
  // Empties the result list, handing its entities and the owners they need
  // out to the caller.
  void TakeResults(std::vector<Entity>* entities, std::vector<Entity>* owners);
  void ClearResults();
  const std::vector<std::shared_ptr<CC5Group>>& GetSolidGroups() const { return m_solidGroups; }
  const std::vector<std::shared_ptr<CC5Group>>& GetOtherGroups() const { return m_otherGroups; }
  bool GroupsLoaded() const { return m_groupsLoaded; }
  CC5LinkedIdSource* GetIdSource() const { return m_source; }

private:
  bool InResults(std::int32_t record) const { return m_resultRecords.count(record) != 0; }
  void Append(Entity entity);
  void KeepOwner(const Entity& owner);

  // The collection of the result list, which is emptied: 1, or 0 (the list
  // released) when it cannot be made.
  int HandOutResults(CC5ObjectCollection** out);
  int PartModeEntities(CC5PartInside* part, CC5ObjectCollection** out);
  // The retained solid group holding the result of the body of the source
  // feature's support, when that support and result are solid results.
  CC5Group* SupportSolidGroup(CC5PartInside* part);
  // The cells the connector name resolves to as a topological name: 1 with
  // the collection, 1 with out null when none is usable, 0 when none resolves.
  int TopoNameEntities(CC5PartInside* part, CC5ObjectCollection** out);
  // The group a decoded connector tag names, as a new group of its class.
  int ConnectorTagEntities(CC5PartInside* part, CC5ObjectCollection** out);
  // The faces (or the axis) the CGM object ids of the TTRS object name.
  int TTRSModeEntities(CC5PartInside* part, CC5ObjectCollection** out);
  // The "_Pointage" object of the part's product publication named by the
  // publication name becomes the source feature: 1, or 0 when the matching
  // publication has none (the search leaves the source unchanged otherwise).
  int ResolvePublication(CC5PartInside* part);

  CC5PartInside* m_part = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5ProdAsm* m_node = nullptr;
  CC5ProdAsm* m_component = nullptr;
  CC5SpecObject* m_sourceFeature = nullptr;
  CC5SpecObject* m_ttrsObject = nullptr;
  char* m_publicationName = nullptr;
  char* m_connectorName = nullptr;
  std::int32_t m_connectorTag = 0;
  CC5LinkedIdSource m_defaultSource;
  CC5LinkedIdSource* m_source;
  CC5LinkedIdCache m_ids;
  std::vector<Entity> m_results;
  std::unordered_set<std::int32_t> m_resultRecords;
  // The parents of appended entities, alive as long as they are.
  std::vector<Entity> m_owners;
  std::vector<std::shared_ptr<CC5Group>> m_solidGroups;
  // Whether a retained solid group holds a face (mode faces) or edge (mode
  // edges) of the entity's record; the group's records are gathered once
  // (sorted, per mode) on the first search of the link.
  bool SolidGroupHolds(std::size_t group, int mode, std::int32_t record);
  std::vector<std::vector<std::int32_t>> m_solidRecords[2];
  std::vector<std::uint8_t> m_solidRecordsBuilt[2];
  std::vector<std::shared_ptr<CC5Group>> m_otherGroups;
  bool m_groupsLoaded = false;
};

// The records of a "_ShapeConnector" link scanned from offset 22: a new text
// (malloc) of the first one taken when it is not empty, or null.
char* CC5ScanShapeConnector(const std::uint8_t* bytes, std::size_t size);
// An eleven-character connector name as letters 'A' to 'P' (a byte per two):
// decoding stops before '!', a character below 'A' or the end; with the ten
// letters of five bytes all valid, tag = bytes 1 to 4 little-endian and 1;
// otherwise 0 (the text stays a name) and the tag untouched.
int CC5DecodeConnectorTag(const char* text, std::int32_t* tag);

// Finds the entity among the faces (mode 2) or edges (mode 1) of every solid
// group of the part: the group's record index with the face (or the two faces
// of the edge, face 2 possibly face 1 again), 0 when not found. The parents
// of the faces handed out (group, solid, body, skin) go to owners, which the
// caller keeps as long as it uses the faces.
std::int32_t FindInPartSolids(CC5Entity* entity, int mode, CC5PartInside* part, CC5LinkedIdSource* source,
                              std::shared_ptr<CC5Entity>* face1, std::shared_ptr<CC5Entity>* face2,
                              std::vector<std::shared_ptr<CC5Entity>>* owners);
// The group's record index when one of its solids holds the entity, or 0.
std::int32_t FindInSolidGroup(int mode, CC5Entity* entity, CC5Group* group);

// A new group of the class of type 1 to 5 on the record, or null.
CC5Group* CC5NewGroupOfType(int type, std::int32_t record, CC5PartInside* part);

// Child i of the group (new, the caller's); a solid group whose factory makes
// no solid gives a solid on its child record.
CC5Entity* CC5LinkedGroupChild(CC5Group* group, int i);
