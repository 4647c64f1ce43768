// The per-document feature-interpretation context: it ties the feature
// objects of a part's feature container to its B-rep map and geometry
// records, builds the feature tree with each feature's interpretation state,
// finds tool and current results, answers visibility and composes the display
// names CATIA shows. Every derived table is built on first use and kept until
// the context is destroyed. One thread per document; no lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/document/IdTable.h"

class CC5Entity;
class CC5Group;
class CC5MfBrpBlock;
class CC5MfBrpNode;
class CC5MfBrpScope;
class CC5Object;
class CC5PartInside;
class CC5SpecBlock;
class CC5SpecObject;
class CC5TypeNameDictionary;
class CUtCharBuffer;
struct V5FileContext;

class FeatureInterpretationContext {
public:
  FeatureInterpretationContext();
  ~FeatureInterpretationContext();
  FeatureInterpretationContext(const FeatureInterpretationContext&) = delete;
  FeatureInterpretationContext& operator=(const FeatureInterpretationContext&) = delete;

  // Stores a new context (null when there is no memory); the caller sets the owner.
  static void Create(FeatureInterpretationContext** out);
  // Destroys the context held there, if any, and stores null.
  static void Destroy(FeatureInterpretationContext** context);

  // The owning part: its feature container, B-rep map and record table.
  void SetOwner(CC5PartInside* part);
  // A product application's document record; the B-rep holder is then reached
  // through it, and only the B-rep-free operations answer.
  void SetProductOwner(void* product, CC5SpecBlock* features);
  // Sources set directly (documents without a part, fixtures).
  void SetSources(CC5SpecBlock* features, CC5MfBrpBlock* brep, const V5FileContext* file);
  void* GetOwner() const { return m_owner; }
  int IsProductOwner() const { return m_productOwner; }
  CC5SpecBlock* GetFeatureBlock() const { return m_features; }
  CC5MfBrpBlock* GetBrepBlock() const { return m_brep; }
  const V5FileContext* GetFileContext() const { return m_file; }
  // The tag of the first axis system of the container; -1 when none.
  std::int32_t GetFirstAxisSystem();
  void SetFirstAxisSystem(std::int32_t tag) { m_firstAxisSystem = tag; }

  // Lookups by identifier (the entity maps fill with the entity classes of the
  // B-rep reader; until then they stay empty and answer null).
  // Builds the identifier maps once (every lookup below does it first).
  void BuildIdMaps();
  // Groups, faces and points on curves are held as their entity base class.
  CC5Entity* FindGroup(std::int32_t objectId);
  // The single child of the group of that identifier, made once and kept by
  // the context (the geometry that tolerances hand out); null when the group
  // is missing or has another number of children.
  CC5Entity* FindKeptGroupChild(std::int32_t objectId);
  CC5Entity* FindFace(std::int32_t faceTag);
  CC5Entity* FindEdge(std::int32_t edgeTag);
  CC5Entity* FindCompositeSegment(std::int32_t segmentTag);
  CC5Entity* FindElement(std::int32_t elementTag);
  int IsSeeBodyFace(std::int32_t faceTag);
  CC5Entity* FindPointOnCurve(std::int32_t pointTag);
  CC5Entity* FindSolidGroupByTag(std::int32_t recordTag);
  int GetRecordIndexByTag(std::int32_t recordTag);
  int GetTopLevelRecordCount() const;
  CC5Group* CreateGroupEntity(int i);
  CC5Entity* CreateEntityForObject(std::int32_t featureTag);
  // The entity of a geometry object id: its group, a new axis when the
  // group's record carries an axis system, a new cloud body when there is no
  // group; null when unknown. Release it with ReleaseFoundEntity.
  CC5Entity* FindEntityByObjectId(std::int32_t objectId);
  // Deletes an entity CreateEntityForObject made; a group of the maps stays.
  void ReleaseFoundEntity(const CC5Entity* entity);
  void CollectEntities(std::int32_t parentTag, int* count, CC5Entity*** array);

  // B-rep and feature lookups.
  void FindBrpBody(std::int32_t bodyId, std::int32_t cellId, CC5MfBrpScope** scope, CC5MfBrpNode** node);
  std::int32_t FindTopLevelBody(std::int32_t featureTag);
  int GetBodyTool(std::int32_t objectId);
  CC5MfBrpNode* FindNodeByCells(std::int32_t nodeCell, std::int32_t scopeCell);
  CC5SpecObject* FindOwningSetOrSketch(const CC5SpecObject* object);
  CC5SpecObject* GetFeatureOwner(std::int32_t tag);
  int GetFeatureFamily(std::int32_t tag);
  int IsFeatureActive(const CC5SpecObject* object);
  bool FindOperationConsumingBody(std::int32_t bodyTag, std::int32_t* operationTag);
  int IndexInFeatureList(const CC5SpecObject* tool, const CC5SpecObject* feature);
  CC5SpecObject* FindToolOfFeature(const CC5SpecObject* feature);
  // The feature whose B-rep scope holds the object id as its first cell; 0 when none.
  std::int32_t GetObjectFeatureTag(std::int32_t objectId);

  // Object cache and small services.
  void SetCachedObject(std::int32_t objectId, CC5Object* object);
  CC5Object* FindCachedObject(std::int32_t objectId, std::int32_t ownerRecordIndex);
  CC5TypeNameDictionary* GetTypeNameDictionary();
  int GetDocumentProperty(int key);
  int ContainsDocumentId(std::int32_t id) const;
  void AppendTag(std::int32_t tag) { m_extraTags.push_back(tag); }
  std::int32_t GetTagAt(int i) const;

  // Feature tree and interpretation states.
  void BuildFeatureTree();
  int GetChildCount(std::int32_t parentTag);
  // Parent 0 is the part root. For another parent *array receives a new
  // array (malloc) of count + 1 ints: the count, then the children.
  std::int32_t GetChild(int i, std::int32_t** array, std::int32_t parentTag);
  void AddTreeRelation(std::int32_t parentTag, std::int32_t childTag);
  bool IsInTree(std::int32_t tag) const { return m_inTree.count(tag) != 0; }
  void ClassifyToolFeatures(CC5SpecObject* tool);
  bool IsInputInSameSetChain(const CC5SpecObject* input, const CC5SpecObject* owner, bool* plainSet);
  void ReleaseGsmFeatureInputs(CC5SpecObject* feature, bool attach, bool queryOnly);
  void ReleaseGsmInput(CC5SpecObject* feature, CC5SpecObject* input, bool attach);
  void AttachSketches(CC5SpecObject* feature, CC5SpecObject* tool);
  bool IsSketchBeforeCurrent(CC5SpecObject* sketch, CC5SpecObject* tool);
  int IsResultObject(std::int32_t objectId, int mode);
  // IsResultObject for an object whose feature tag (GetObjectFeatureTag) the
  // caller has found already.
  int IsResultObjectOfFeature(std::int32_t featureTag, int mode);
  // The same test for a feature already found (fixtures without a B-rep map).
  int IsResultFeature(CC5SpecObject* feature, int mode);
  bool IsSketchCell(std::int32_t cellTag);
  int IsConsumedSketchCell(std::int32_t cellTag);

  // Tool results and current results.
  CC5SpecObject* GetCurrentFeature();
  int HasSolidResult(const CC5SpecObject* feature);
  int HasActiveSolidGroup(const std::int32_t* featureTag);
  bool SameSolidResult(const std::int32_t* a, const std::int32_t* b);
  std::int32_t GetToolResult(CC5SpecObject* tool);
  std::int32_t FindSolidResult(CC5SpecObject* tool, int start);
  int IsCurrentResult(std::int32_t tag);
  void AddToolResultToCurrent(CC5SpecObject* tool);
  const std::vector<std::int32_t>& GetCurrentResults() {
    BuildCurrentResults();
    return m_currentResults;
  }

  // Display names: new texts (malloc, the caller frees), null for none.
  char* GetToolName(std::int32_t tag);
  char* GetBodyFeatureName(std::int32_t tag, int volume, std::uint8_t plain, int mode);
  char* GetElementFeatureName(std::int32_t tag, int volume, std::uint8_t plain);
  char* GetLegacyFeatureName(std::int32_t tag, int volume);
  int GetOwnerPathNames(std::int32_t tag, char*** names, std::int32_t** tags);
  char* GetTypeSuffix(const CC5SpecObject* feature, const char* attribute);
  char* GetCopyName(const CC5SpecObject* feature);
  char* GetPublicationSuffix(const CC5SpecObject* feature);
  char* GetVisibleGroupAlias(const CC5SpecObject* feature);
  void GetLoftName(char* buffer, int size, const CC5SpecObject* feature);
  bool IsAbsoluteAxisSystem(const CC5SpecObject* axis);
  int GetExternalReferenceKind(const CC5SpecObject* feature, const char* attribute);

  // Visibility and display order.
  int IsFeatureVisible(CC5SpecObject* feature, std::int32_t tag);
  int IsFeatureVisibleChecked(CC5SpecObject* feature);
  int IsInputVisible(CC5SpecObject* input);
  int IsToolFeatureVisible(CC5SpecObject* feature);
  int HideFeature(CC5SpecObject* feature, int value);
  void HideInputs(CC5SpecObject* feature, int inputValue);
  static std::uint8_t IsShownByGlobalRecord(const CC5SpecObject* object);
  int PassesLayerFilter(const CC5SpecObject* feature);
  int IsCellVisible(int count, const std::int32_t* cells, std::int32_t cellTag);
  int HasNoSolidCells(const std::int32_t* cellLists, int count);
  int GetFeatureOrder(std::int32_t tag);
  // The colour of an element through its set, from the named visual record or
  // the second one: an element of an ordered geometrical set that consumes an
  // input lying in another set under the same tool shows that input's colour.
  // *tag becomes the tag whose colour was asked; rgb stays -1 when none is
  // found; 1 when found, else 0.
  int GetVisibleColour(std::int32_t* tag, const char* property, int rgb[3], const char* secondProperty);
  // The cached visibility: -1 when the tag has no entry.
  int GetCachedVisibility(std::int32_t tag) const;

  // Materials and measures of the part: the inheritance mode of a material
  // application (-1 missing, 0 not positioned, 4 no "Inheritance", 16 not
  // integers, else its first integer, 0 for none); the application of a
  // link index or of a top-level body (0 none); the measures of a body's tool
  // or of a feature.
  int GetMaterialInheritance(std::int32_t applicationTag);
  std::int32_t FindMaterialLink(std::int32_t linkIndex);
  std::int32_t FindAppliedMaterial(std::int32_t bodyId);
  bool HasMeasure(std::int32_t objectId);
  int GetMeasureCount(std::int32_t objectId);
  int GetMeasure(int i, std::int32_t objectId);
  bool HasFeatureMeasure(std::int32_t tag);
  int GetFeatureMeasureCount(std::int32_t tag);
  int GetFeatureMeasure(int i, std::int32_t tag);

  // Persistent identifiers of solids: the attribution pass fills, once, a
  // path per solid record (the naming nodes of its faces in the record's
  // order); GetPersistentId hands out a new identifier (the caller deletes
  // it): 1, or 0 with null when the record has no path.
  void AttributeBrepCells();
  int GetPersistentId(std::int32_t recordTag, CC5Object** id);
  // The lookups of the attribution pass. CollectResults appends the result
  // tags of the tool's features ("ResultOUT", "ShapeFeatureOut",
  // "ResultOUT_ShmFD"), walking into sub-tools.
  void CollectResults(const CC5SpecObject* tool, std::vector<std::int32_t>* list);
  // The tags three levels below the listed record indexes, in order; with
  // enter, each is also entered under ownerTag in *map. Answers the count.
  int CollectGrandchildTags(const std::vector<int>& records, std::vector<std::int32_t>* out,
                            std::map<std::int32_t, std::vector<std::int32_t>>* map, std::int32_t ownerTag, bool enter);
  // The id of the node of cell a in the scope of cell b (0 when none or when
  // a pattern copy made it); a nameless node of the feature by its first child.
  std::int32_t GetNamingNodeId(std::int32_t cellA, std::int32_t featureTag, std::int32_t cellB);
  // Whether the node of the cell in the scope of the node cell was made by
  // the feature (or by the feature whose "ResultOUT" or "ShapeFeatureOut" it
  // is); a nameless node asks its children.
  bool IsNodeOfFeature(std::int32_t cell, std::int32_t nodeCell, std::int32_t featureTag);
  // Two record indexes: the same tag, or children of equal tags position by
  // position with grandchildren of equal tags likewise.
  bool SameRecordChildren(int recordA, int recordB);
  // Whether the operand is an input of the feature through "ResultIN" (*out
  // 1) or "ShapeFeatureIn" (2), or a boolean operand it consumes (3); *out 0
  // otherwise.
  bool IsInputOfFeature(const CC5SpecObject* feature, const CC5SpecObject* operand, int* out);
  // Appends to *list the naming node ids below the node (a named node itself,
  // a nameless one by its children, in order); *out the count appended. A
  // child index past the node's stored child list throws "Invalid Vector
  // Subscipt" as a CC5Exception (the caller catches it).
  void WalkAttributionNodes(CC5PartInside* part, const CC5MfBrpNode* node, std::vector<std::int32_t>* list, int* out);
  // A limit of a GSMBlend: its "Curve" and "Support" objects get the
  // visibility of inputs (IsInputVisible).
  void HandleBlendLimit(CC5SpecObject* feature, CC5SpecObject* limit);

  // Node texts that name resolvers share, by scope and notation; the context
  // keeps them and does not look inside. Null when none is kept.
  std::shared_ptr<void> FindSharedTexts(const void* scope, bool references) const {
    const auto hit = m_sharedTexts.find({scope, references});
    return hit == m_sharedTexts.end() ? nullptr : hit->second;
  }
  void KeepSharedTexts(const void* scope, bool references, std::shared_ptr<void> texts) {
    m_sharedTexts[{scope, references}] = std::move(texts);
  }

  // Sets the layer filter's definition text (null: no standards block).
  void SetLayerFilter(const char* definition, bool hasStandards);

  // Product side, filled by the product reader on its own context. Every
  // "CATSpecXMan" of a block gives a record {container kind, application tag}
  // under its link index; the passes do nothing after last error 1002, 1006
  // or 1008 (the product, material or weld container was unreadable).
  struct MaterialApplication {
    int kind = 0;
    std::int32_t tag = -1;
  };
  void CollectMaterialApplications(CC5SpecBlock* block, int kind);
  int GetApplicationCount(std::int32_t linkIndex) const;
  // The record at *position among the link's records (*position then grows);
  // 0 past the end.
  int GetMaterialApplication(std::int32_t linkIndex, int* position, MaterialApplication* out) const;
  // The material applications whose positioned material links a material of
  // the container with that 16-byte identifier (the product's own material
  // container): application tag by link index.
  void ResolveProductMaterials(CC5SpecBlock* block, const unsigned char* containerId);
  std::int32_t FindProductMaterial(std::int32_t linkIndex) const;
  void CollectWeldExtensions(CC5SpecBlock* block);
  std::int32_t FindWeldExtension(std::int32_t linkIndex) const;
  // The weld definition of an element: its "CATAsdWeld" extension by link index; 0 when absent.
  std::int32_t FindWeldDefinition(std::int32_t tag) const { return FindWeldExtension(tag); }
  // The applied material's application tag for a product object's tag; -1 when none.
  std::int32_t GetMaterialIndex(std::int32_t tag) const { return FindProductMaterial(tag); }
  // The records of a tag that come from the extension containers (kinds 19..24).
  int GetExtensionEntryCount(std::int32_t tag) const;
  // Entry i: 1 with its kind and object tag, 0 (kind 0, tag -1) past the end.
  int GetExtensionEntry(std::int32_t tag, int i, int* kind, std::int32_t* objectTag) const;
  void AddRelation(std::int32_t tag) { m_relations.push_back(tag); }
  const std::vector<std::int32_t>& GetRelations() const { return m_relations; }
  // The parameter list (position to tag): CollectParameters enters each
  // family-5 element of the object's "Size" and "Components" at *counter
  // (then incremented), walking parameter sets (5/177) and lists (5/232).
  void CollectParameters(const CC5SpecObject* set, int* counter);
  void RegisterLiteralGroup(const CC5SpecObject* group, int* counter) { CollectParameters(group, counter); }
  // Enters one literal at *counter (then incremented).
  void RegisterLiteral(std::int32_t tag, int* counter);
  const std::map<int, std::int32_t>& GetParameterList() const { return m_parameters; }

private:
  void EnterGroupChildren(CC5Entity* group);
  void EnterSolidCells(CC5Entity* solid, bool seeBody);
  void EnterSkinCells(CC5Entity* skin, bool testSeeBody, bool seeBody);
  bool FeatureContainerUsable() const;
  CC5SpecObject* Root() const;
  CC5SpecObject* ObjectOf(std::int32_t tag) const;
  void BuildTopLevelTags();
  bool IsTopLevelTag(std::int32_t tag);
  int TopLevelRecordIndex(std::int32_t tag);
  std::int32_t GetToolResultIn(CC5SpecObject* tool, std::unordered_set<std::int32_t>* visited, int depth);
  std::int32_t ResultOfTaken(CC5SpecObject* x, std::unordered_set<std::int32_t>* visited, int depth);
  std::int32_t TypeResult(CC5SpecObject* x, std::unordered_set<std::int32_t>* visited, int depth, bool* decided);
  void BuildCurrentResults();
  void CurrentChainWalk(bool treeMode);
  void AddResult(CC5SpecObject* tool, std::int32_t result, bool treeMode);
  void JoinTools(std::int32_t tag, bool treeMode);
  void AttachToolFeatures(CC5SpecObject* tool);
  void AttachRemainingFeatures();
  void AttachSeeBodyElements();
  void AttachSketch(CC5SpecObject* sketch, CC5SpecObject* tool);
  void BuildConsumedSketches();
  void BuildFeatureOrder();
  void HideFeatureIn(CC5SpecObject* feature, int value, std::unordered_set<std::int32_t>* visited);
  void HideInputsIn(CC5SpecObject* feature, std::unordered_set<std::int32_t>* visited);
  int IsFeatureVisibleAt(CC5SpecObject* feature, std::int32_t tag, int depth);
  int IsInputVisibleAt(CC5SpecObject* input, int depth);
  void SetVisibility(std::int32_t tag, int value) { m_visibility[tag] = value; }
  char* Compose(const CC5SpecObject* n, int volume, std::uint8_t plain, int variant, int mode);
  bool IsMainBody(const CC5SpecObject* o) const;
  bool ErrorSetForNames() const;
  int ReferencePlaneIndex(const CC5SpecObject* o) const;

  // Feature tree.
  std::vector<std::int32_t> m_treeChildren;
  std::unordered_set<std::int32_t> m_inTree;
  std::map<std::int32_t, std::vector<std::int32_t>> m_treeRelation;
  std::vector<std::int32_t> m_processedFeatures;
  std::unordered_set<std::int32_t> m_processedSet;
  std::unordered_set<std::int32_t> m_classifiedTools;
  std::map<std::int32_t, CC5Entity*> m_solidGroups;
  // Looked up for every node and feature visited: open-addressed.
  IdTable<int> m_visibility;
  std::vector<std::int32_t> m_toolsOfChain;
  std::unordered_set<std::int32_t> m_toolsAfterCurrent;
  std::vector<std::int32_t> m_toolsOfCurrentResults;
  std::vector<std::int32_t> m_currentResults;
  std::unordered_set<std::int32_t> m_currentResultSet;

  void* m_owner = nullptr;
  CC5PartInside* m_part = nullptr;
  std::uint8_t m_productOwner = 0;
  CC5SpecBlock* m_features = nullptr;
  CC5MfBrpBlock* m_brep = nullptr;
  const V5FileContext* m_file = nullptr;
  std::int32_t m_firstAxisSystem = -1;
  bool m_firstAxisKnown = false;
  int m_solidCellVerdict = -1;

  // Identifier maps: non-owning views; every entity has one owner, the
  // owned-entities list, so an entity in two maps is released once.
  std::map<std::int32_t, CC5Entity*> m_faces;
  std::map<std::int32_t, CC5Entity*> m_edges;
  std::map<std::int32_t, CC5Entity*> m_segments;
  std::map<std::int32_t, CC5Entity*> m_elements;
  std::map<std::int32_t, CC5Entity*> m_groups;
  std::map<std::int32_t, CC5Entity*> m_pointsOnCurves;
  std::map<std::int32_t, int> m_seeBodyFaces;
  std::vector<CC5Entity*> m_ownedEntities;
  // Group identifier -> its kept single child (also in m_ownedEntities).
  std::map<std::int32_t, CC5Entity*> m_keptGroupChildren;
  std::multimap<std::int32_t, CC5Object*> m_objectCache;
  std::set<std::int32_t> m_consumedSketches;
  std::map<std::int32_t, int> m_recordIndexByTag;
  std::unordered_map<std::int32_t, int> m_topLevelTags;  // record tag -> record index
  std::map<std::int32_t, int> m_featureOrder;

  std::uint8_t m_builtTree = 0, m_builtSolidGroups = 0, m_builtIdMaps = 0, m_builtCurrentResults = 0,
               m_builtConsumedSketches = 0, m_builtRecordIndex = 0, m_builtTopLevel = 0, m_builtOrder = 0,
               m_building = 0;
  CC5TypeNameDictionary* m_dictionary = nullptr;
  std::vector<std::int32_t> m_extraTags;

  // Material and measure tables, each built once.
  CC5SpecBlock* PartBlock(int slot) const;
  void BuildMaterialLinks();
  void BuildAppliedMaterials();
  void ApplyMaterials(CC5SpecObject* parent, std::int32_t parentApplication, int parentMode, int depth);
  void BuildMeasures();
  std::map<std::int32_t, std::int32_t> m_materialLinks;
  std::map<std::int32_t, std::int32_t> m_appliedMaterials;
  std::map<std::int32_t, std::vector<std::int32_t>> m_measuresByBody;
  std::map<std::int32_t, std::vector<std::int32_t>> m_measuresByFeature;
  std::uint8_t m_builtMaterialLinks = 0, m_builtAppliedMaterials = 0, m_builtMeasures = 0;

  // Product-side tables.
  std::multimap<std::int32_t, MaterialApplication> m_materialApplications;
  std::map<std::int32_t, int> m_applicationCounts;
  std::map<std::int32_t, std::int32_t> m_productMaterials;
  std::map<std::int32_t, std::int32_t> m_weldExtensions;
  std::vector<std::int32_t> m_relations;
  std::map<int, std::int32_t> m_parameters;
  // Persistent-id paths: record tag -> the node ids of its cells.
  std::map<std::int32_t, std::vector<std::int32_t>> m_persistentPaths;
  std::uint8_t m_attributed = 0;
  std::map<std::pair<const void*, bool>, std::shared_ptr<void>> m_sharedTexts;
  // FindBrpBody's indexes: the first scope of each first cell, and per scope
  // the first node of each cell.
  std::unordered_map<std::int32_t, CC5MfBrpScope*> m_bodyScopes;
  std::unordered_map<const CC5MfBrpScope*, std::unordered_map<std::int32_t, CC5MfBrpNode*>> m_scopeCellNodes;
  std::uint8_t m_builtBodyScopes = 0;
  CC5MfBrpNode* ScopeNodeOfCell(const CC5MfBrpScope* scope, std::int32_t cellId);
  void AppendSubPaths(const std::vector<std::int32_t>& path, void* identifier, std::set<std::int32_t>* visited);
  std::vector<std::int32_t> AttributedTogether(std::int32_t resultTag);

  // The layer filter of the part's standards.
  bool m_hasStandards = false;
  std::vector<char> m_layerFilter;
  bool m_layerFilterKnown = false;
};

// The interpretation states a feature goes through.
inline constexpr int kC5StateKept = 0;
inline constexpr int kC5StateAbsorbed = 1;
inline constexpr int kC5StateUnclassified = 2;
inline constexpr int kC5StateConsumedInPlainSet = 3;
inline constexpr int kC5StateTested = 4;

// True when the family and type code produce geometry shown under the part.
bool IsGeometricFeatureType(int family, int code);
// The same test for an object; a knowledge object (family 5) whose type code
// is unset, as files of release 23 on leave it, is typed by its late type name.
bool IsGeometricFeature(const CC5SpecObject* o);
// The consumed-input attribute of a family-0 type code; null when none.
const char* GetGsmInputAttributeName(int code);
