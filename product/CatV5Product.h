// The CATProduct document object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "catv5/K7RTypes.h"
#include "catv5/K7RViews.h"
#include "catv5/MerolinExtension.h"
#include "core/document/CatiaV5File.h"
#include "part/SpecObjectRecords.h"
#include "product/ComponentRecords.h"
#include "product/ProductAnnotationContext.h"
#include "product/ProductLayout.h"

class CProductSPEC;
class CCatDocProperty;
class K7RFileProperties;

namespace catv5::product {

// A component file's base name: the text after the path's last "\\" or "/",
// without its extension (the whole name when it has no ".").
std::string ComponentBaseName(std::string_view path);
// The file name's extension from its last ".", upper-cased (at most 255
// characters); empty without a ".".
std::string ComponentExtension(std::string_view path);
// Appends component componentNumber's objects to the product structure (by its
// file type) and links them into its parent's objects: the last writer result
// (0 or more), -5103 for a file type that is no component, -5109 for chains or
// objects that do not match, or the writers' negative result.
int AddComponent(CProductSPEC& spec, const char* path, const char* partNumber, const double* placement,
                 int componentNumber, int parentIndex, int level, const K7RFileProperties* properties,
                 const char* instanceName, bool hasPlacements);

}  // namespace catv5::product

// Stored copy of an instance spec attribute; owns its name, string and list values.
struct InstanceAttributeRecord {
  std::string name;
  int kind = 0;
  int level = 0;
  int intValue = 0;
  double realValue = 0.0;
  std::string stringValue;
  std::vector<int> intList;
  std::vector<double> realList;
  std::vector<std::string> stringList;
};

// A component's display overrides (index 0: the root product); -1 is not set.
struct ComponentOverrideRecord {
  int componentIndex = -1;
  int red = -1, green = -1, blue = -1;
  int visibility = 1;  // 0: hidden
  int transparency = -1;
  int lineType = -1;
  int lineThickness = -1;
};

class CCatV5Product : public CCatiaV5File {
public:
  // Opens the output ("wb"); when it opens and registerDocument is set, the
  // document takes the next session id and becomes the work part. With the
  // scene switch the scene component list starts with the root's record.
  CCatV5Product(const char* path, K7RV5Rx release, bool sceneSwitch, bool keepIdentifier,
                const char* identifier, bool registerDocument);
  ~CCatV5Product() override;

  // Stores a copy of the attribute on the object of the component's instance
  // path that its level names: 0, -11000 or -11001.
  int AddInstanceSpecAttribute(int componentId, const MerolinExtension::SPECAttributeType* attribute);
  // The object number that an attribute of the component's level goes to, or
  // -11000 (root with a level, no such component, a refused level).
  int InstanceAttributeTarget(int componentId, int level) const;
  // The kinds an instance attribute can have: 0, 1, 2, 10, 11, 12.
  static bool IsInstanceAttributeKind(int kind);
  // Deep copy of a host's attribute.
  static void CopyInstanceAttribute(const MerolinExtension::SPECAttributeType& source,
                                    InstanceAttributeRecord& destination);

  // Component and sub-component overrides. Components are numbered 1 to the
  // component count; an index outside gives the operation's refusal code.
  int SetComponentColor(int componentId, const K7RColor& color) override;
  int SetComponentVisibility(int componentId, K7RVisibility visibility) override;
  int SetComponentTransparency(int componentId, const int& transparency) override;
  int SetComponentLineType(int componentId, const int& lineType) override;
  int SetComponentLineThickness(int componentId, const int& lineThickness) override;
  int SetComponentMaterial(int componentId, K7RMaterial* material) override;
  int GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) override;
  // Frees what GetSubCompData handed out (count names) and nulls the given pointers.
  static void FreeSubCompArrays(int count, char*** names, int** ids, int** levels);
  int SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) override;
  int SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) override;
  int SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) override;
  int SetSubCompLineType(int componentId, int subComponentId, const int& lineType) override;
  int SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) override;
  int SetComponentProductProp(int componentId, const K7RFileProperties* properties) override;
  int SetComponentInstanceName(int componentId, const char* name) override;
  int SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) override;

  // Adds an existing CATPart, CATProduct, CGR, IGES, STEP or model file as a
  // component: its index (the new component count), or -5104 (parent), -5002
  // (no path), -5103 (extension, or a CATPart/CATProduct newer than the
  // product) or -5108 (a CATProduct whose structure cannot be read: no
  // product container, one that does not parse, a reader exception, or a
  // product that reaches itself). A refusal appends nothing.
  int LinkExistingComponent(const char* fileName, K7RTransform* placement, int parentComponentId);
  // Reads a CATProduct's structure once (also the structure nodes the save
  // writes, the part number and the file's stamp): the counter advances by the objects
  // counted before the component's own (parent above the root: (descendants
  // + 1) x depth + 1; then 1 and one per component object), and records gets
  // one record per component object, depth-first. 0, -5108 or -5104 (numbers
  // past the int range).
  int LoadSubComponents(const char* path, int depth, int parentComponentId, std::int64_t& counter,
                        std::vector<SubComponentRecord>& records);
  // The file's part number into m_componentPartNumber when the reader opens
  // it (as a product or as a part): 1 when it opened, else 0. A CATProduct
  // component takes its part number from the read of LoadSubComponents.
  int ReadPartNumber(const char* path, bool isProduct);
  // The record of a component's sub-component by its number, or null.
  SubComponentRecord* FindSubComponent(int componentId, int number);
  // Sub-component placements (CatV5ProductComponents.cpp).
  void AddChildPlacements(const SubComponentRecord& record, int componentId, int number);
  void AddPeerPlacements(const SubComponentRecord& record, int componentId);
  SubComponentPlacement* FindSubComponentPlacement(int componentId, int number);
  // Names read from files are kept to this many bytes.
  static constexpr std::size_t kMaxSubComponentName = 259;
  // Ancestors of a parent index that are components: 0 for the root, else the
  // parent's level + 1 (0 for an index outside the list).
  int ComponentDepth(int parentComponentId) const;

  // Number of components of the product (components are added by linking files
  // or creating new documents in it).
  int ComponentCount() const { return m_componentCount; }

  // The close path: the spec build and the start of the file, the streams after
  // "Data", the table of contents. Each returns 1, or a negative code after
  // which the close removes the output (-5604 build, -5605 streams).
  int SaveDocument() override;
  int PrepareDocument() override;
  int BuildDocument() override;
  int SaveStreams() override;
  int WriteTableOfContents() override;
  // The components at close: every component's objects, in list
  // order, and its file in the document property. 0, or the negative result of
  // the component that failed (-5604 when its file cannot be listed).
  int AddComponentObjects();
  // Before component k's objects: for a CATProduct, its structure read once
  // for all passes and checked against the records made when it was added,
  // and the placements the container writes. 0, or -5108 when the file can no
  // longer be read or no longer holds the structure it held.
  int PrepareLinkedStructure(int componentId);
  // After the component display overrides: the sub-component display
  // overrides, then the sub-component placements with their representation
  // bags and the assembly geometry objects. 0, or -5604.
  int WriteSubComponentOverrides();
  // Object number -> sequence number of the placements the container writes.
  std::map<int, int> m_writtenPlacements;

  // Sets the document identifier (32 lowercase hex digits): the preset one when
  // kept, else 16 random digits, the time in seconds as 8 digits, 8 random digits.
  void GenerateDocumentId();
  // Adds the optional-container bits to the container mask.
  void CountOptionalContainers();
  // The "CATDocumentProperty" stream: its byte count, or -1.
  int WriteDocumentPropertyStream();
  // Named-view user names: the name gets the counter's value unless it is
  // already there (it keeps its first number); the counter advances either way.
  bool AddNamedViewUserName(const char* name);
  // Sets the use count of a named-view feature name id, inserting the id.
  void SetNamedViewNameUseCount(int nameId, int count);
  // Name numbering of named views, scenes and sections (NameNumbering.cpp):
  // look-ups give the name's number or -1 and keep it as the kind's scratch
  // position; use counts are -1 for a key never set.
  int FindNamedViewUserName(const char* name);
  int GetNamedViewNameUseCount(int nameId) const;
  bool AddSceneUserName(const char* name);
  int FindSceneUserName(const char* name);
  int GetSceneNameUseCount(int number) const;
  void SetSceneNameUseCount(int number, int count);
  bool AddSectionUserName(const char* name);
  int FindSectionUserName(const char* name);
  int GetSectionNameUseCount(int number) const;
  void SetSectionNameUseCount(int number, int count);
  // Named views (NamedViews.cpp). The handle's CreateNamedView on this product:
  // -6201 (focus below 0), -6202 (sight not perpendicular to zenith within
  // 1e-5), -5603 for a null view, else the writer's result; refusals journalled.
  int CreateProductNamedView(K7RProductNamedView* view);
  // The named-view list stream: its byte count (also kept as the named-view
  // container size), or -1 with nothing written.
  int WriteNamedViewStream();
  // Completes the catalog links of the named-view list with object number base + 6.
  void FixNamedViewLinks(int base);
  // The named-view group of the close: link fix-up, list stream, camera
  // container blocks; 0, or -1 when a part of it was not written.
  int WriteNamedViewGroup();
  // The groups the layout counts, from the optional-container flags.
  catv5::product::ProductGroups OptionalGroups() const;
  // The layout's inputs as the writers recorded them.
  catv5::product::ProductLayoutInput LayoutInput() const;

  int m_productReleaseIndex = 0;
  int m_componentCount = 0;
  bool m_sceneSwitch = false;
  bool m_keepIdentifier = false;
  // The identifier read from the existing file when it is kept (at most 32
  // characters); consumed by GenerateDocumentId.
  std::string m_keptIdentifier;
  std::string m_documentName;
  // The product structure container and the document property stream; null
  // when the output could not be opened.
  std::unique_ptr<CProductSPEC> m_productStructure;
  std::unique_ptr<CCatDocProperty> m_documentProperty;
  // Optional-container mask.
  int m_containerMask = 0;
  // Byte counts as written; the table of contents reads them.
  std::uint32_t m_productStructureSize = 0;  // with its 4-byte leading word
  std::uint32_t m_indexeSize = 0;
  std::uint32_t m_dataSize = 0;
  std::uint32_t m_storageProperty1Size = 0;
  std::uint32_t m_documentPropertySize = 0;
  std::uint32_t m_propertySetsSize = 0;
  std::uint32_t m_storageProperty2Size = 0;
  std::uint32_t m_catia1Size = 0;
  std::uint32_t m_previewSize = 0;
  bool m_previewCount = false;
  // Container stream sizes of the optional groups (their writers fill them).
  std::uint32_t m_namedViewContainerSize = 0;
  std::uint32_t m_materialContainerSize = 0;
  std::uint32_t m_sectionContainerSize = 0;
  std::uint32_t m_sceneContainerSizes[3] = {};  // scene list, work-scene list, new-scene list
  std::map<std::string, int> m_namedViewUserNames;
  int m_namedViewUserNameCounter = 0;
  std::map<int, int> m_namedViewNameUseCounts;
  int m_objectCounter = 2;
  int m_subComponentCounter = 0;
  int m_placementSequenceCounter = 1;
  int m_firstInterferenceObject = 0;
  // Sections: the cleaned copies of the host's section planes in call order,
  // and the section list the close writes from them, with its counter and the
  // object numbers of the group objects.
  std::vector<std::unique_ptr<K7RSectionPlane>> m_sectionPlanes;
  SpecObjectList m_sectionObjects;
  int m_sectionCounter = 0;
  std::vector<int> m_sectionGroupNumbers;
  // Section plane component ids (and interference components) against the
  // component count: 0 or -6212.
  int CheckSectionComponents(const K7RSectionPlane* section) const;
  // Turns the stored planes' component indexes into object numbers.
  void ResolveSectionComponents();
  // The close's section step: resolve, then write every stored plane.
  void WriteSections();
  // The list streams of sections and scenes: each its byte count (also kept
  // as the list's container size), or -1 with nothing written.
  int WriteSectionStream();
  int WriteSceneStream();
  int WriteWorkSceneStream();
  int WriteNewSceneStream();
  // The bytes of the camera start-up group: their count, or -1.
  int WriteCameraStartupGroup();
  // The section and scene groups of the close: link fix-ups, list streams and
  // property blocks; 0 (also for an absent group), or -1 when a part of it was
  // not written.
  int WriteSectionGroup();
  int WriteSceneGroup();
  // Completes the catalog references of the section and scene lists with the
  // object number n of their link.
  void FixSectionLinks(int n);
  void FixSceneLinks(int n);

  // Scenes. The component records are kept only with the scene switch; element
  // 0 is the root product, element k component k.
  int m_sceneCounter = 0;
  SpecObjectList m_sceneObjects;      // scene list (V5R10 to V5R12)
  SpecObjectList m_workSceneObjects;  // work-scene list (V5R10 to V5R12)
  std::vector<std::unique_ptr<SceneComponentRecord>> m_sceneComponents;
  SpecObjectList m_newSceneObjects;  // new-scene list (V5R13 on)
  std::map<std::string, int> m_sceneUserNames;
  int m_sceneUserNameCounter = 0;
  std::map<int, int> m_sceneNameUseCounts;

  // Existing components: component k is element k-1 of m_components, its
  // parent index element k-1 of m_componentParents.
  std::vector<ComponentRecord> m_components;
  std::vector<int> m_componentParents;
  // Sub-component records of CATProduct components by component index, in
  // number order (record i has number i + 1).
  std::map<int, std::vector<SubComponentRecord>> m_subComponents;
  // Sub-component placements by component index, in creation order; the
  // depths at which a component has placements; object number -> sequence.
  std::map<int, std::vector<SubComponentPlacement>> m_subComponentPlacements;
  std::map<int, std::vector<int>> m_placementDepths;
  // Positions in m_subComponentPlacements by object number (creation order
  // among equal numbers), so that a matrix call finds its placement directly.
  std::map<int, std::multimap<int, std::size_t>> m_placementsByObject;
  void AppendPlacement(int componentId, const SubComponentPlacement& placement);
  std::map<int, int> m_placementSequence;
  // Scratch of one LinkExistingComponent call, cleared at its end.
  int m_descendantCount = 0;
  std::optional<std::string> m_componentPartNumber;
  // CATPart component files read so far, by path: the file's size and write
  // time then, the release it was identified at and its part number. A file
  // added again with the same size and write time is not opened again.
  struct ReadPartFile {
    std::uintmax_t size = 0;
    std::int64_t writeTime = 0;
    int release = 0;
    std::optional<std::string> partNumber;
  };
  std::unordered_map<std::string, ReadPartFile> m_readPartFiles;

  // Attribute map: object number -> attributes in call order.
  std::map<int, std::vector<std::unique_ptr<InstanceAttributeRecord>>> m_instanceAttributes;

  // Named views: the named-view list (catalog, then one camera per view) and
  // the number of views written.
  SpecObjectList m_namedViewObjects;
  int m_namedViewCounter = 0;
  // Scratch positions of the last user-name look-ups (-1: not found).
  int m_namedViewUserNameScratch = -1;
  int m_sceneUserNameScratch = -1;
  int m_sectionUserNameScratch = -1;
  // Section user names and use counts.
  std::map<std::string, int> m_sectionUserNames;
  int m_sectionUserNameCounter = 0;
  std::map<int, int> m_sectionNameUseCounts;

  // The root product's display overrides (with SetFileProperties): 0, -1, -5008
  // or the material's refusal; values stored before a refusal stay.
  int SetProductDisplayProperties(const K7RDisplayProp* properties);
  // The override record of a component index, created with its defaults.
  ComponentOverrideRecord& OverrideRecord(int componentId);
  // At close: the root product's display override (before the components),
  // then the components' (after them), which are then consumed. 0 or -5604.
  int WriteProductDisplayOverride();
  int WriteComponentDisplayOverrides();
  // Display overrides by component index (0: the root product).
  std::map<int, std::unique_ptr<ComponentOverrideRecord>> m_componentOverrides;
  // Copies of the product properties given with SetComponentProductProp, by
  // component index; the component bills of material read them.
  std::map<int, std::unique_ptr<K7RFileProperties>> m_componentProductProperties;
  // Instance names given with SetComponentInstanceName, by component index.
  std::map<int, std::string> m_componentInstanceNames;

  // --- materials on the product and its components (product/ProductMaterials.cpp, materials/) ---
  // Stores a clamped copy of the material under the component index (0: the
  // product itself; the caller has checked the index): 0, -6101 (its analysis
  // kind is not available at the product's release) or -6102 (a material is
  // stored already). Nothing is stored on a refusal.
  int StoreComponentMaterial(int componentIndex, const K7RMaterial& material);
  // Whether a material is stored for the product itself (component index 0).
  bool HasProductMaterial() const { return m_componentMaterials.count(0) != 0; }
  // The stored copy: control characters 7 to 13 of the name blanked (an empty
  // name not kept), the analysis part copied (an isotropic one, all zero, for
  // none), the rendering coefficients and colours outside their ranges replaced.
  static std::unique_ptr<K7RMaterial> CopyComponentMaterial(const K7RMaterial& material);
  // The stored copies by component index, each with an analysis part of kind 0..5.
  std::map<int, std::unique_ptr<K7RMaterial>> m_componentMaterials;
  // The material number of the product's own material (material link base + 10,
  // named views moving the base), -1 without one; set by the spec build's
  // material step, read by the product's material literal.
  int m_productMaterialNumber = -1;
  // The material step of the spec build: every stored material's group of
  // objects, in component index order. 0, or -5604.
  int WriteComponentMaterials();
  // The material group's streams after "Data": the material stream and its
  // property blocks (569 bytes, 509 from release index 10 with the raw storage
  // property). 0, or -5605.
  int WriteMaterialGroup();

  // The material writers the part also has (part/MaterialWriters.def), with the
  // product-side registries and link numbers, and the rendering object (a null
  // rendering writes the defaults of K7RRendering).
#define CATV5_MATERIAL_WRITER(Name, Parameters) int Name Parameters;
#include "part/MaterialWriters.def"
  int AddRenderingMaterial(const K7RRendering* rendering);
  // The material stream: release index 0 to 6, and 7 and later. 0, or -5605.
  int WriteMaterialStream();
  int WriteMaterialStreamR17(int releaseIndex);
  // The material link base: the material writers name base + 6 ... base + 15.
  int ProductMaterialLinkBase() const;

  // The product's material list, in object number order.
  SpecObjectList m_materialSpecObjects;
  // Set with the first material's catalog, never cleared: the product holds
  // materials (m_hasMaterials follows it).
  std::uint8_t m_materialCatalogWritten = 0;
  // Registry lookups the writing order should have satisfied but did not.
  int m_materialLookupMisses = 0;
  // --- end of materials ---

  // --- parameters, literals and bills of material (product/ProductBillOfMaterial.cpp) ---
  // The product's own file properties (null until given); the spec build takes
  // a cleaned copy for the root product and its bill of material.
  std::unique_ptr<K7RFileProperties> m_fileProperties;
  // Set when the product's own bill of material is written.
  std::uint8_t m_hasBom = 0;
  // The literal steps of the spec build, after the materials: the product's
  // "Material" literal, its bill of material, the parameter set, the root's
  // literal list and the components' bills of material, which consume the
  // component product properties. 0, or -5604.
  int WriteProductLiterals(const K7RFileProperties* cleanedProperties);
  // --- end of parameters, literals and bills of material ---

  // --- annotations of the product (product/ProductAnnotations.cpp, annotations/Product*.cpp) ---
  // From release index 9: the intake's copy kept in call order, or -6220
  // below 9, -1 for a semantic datum target or a kind whose product writer
  // does not exist yet, or the intake's code; a refusal keeps nothing.
  int SetAnnotation(K7RDrwDatumTarget* annotation) override;
  int SetAnnotation(K7RDrwDatumElement* annotation) override;
  int SetAnnotation(K7RDrwRoughness* annotation) override;
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation) override;
  int SetAnnotation(K7RDrwFlagNote* annotation) override;
  int SetAnnotation(K7RDrwText* annotation) override;
  // The spec build's annotation step: makes the context, runs the set-up once,
  // writes each kept copy (its view, then its objects) and frees them all
  // (also on a failure), then the drawing resources. 0, or -5604.
  int WriteAnnotations();
  // One kept annotation's writers, by kind.
  void WriteProductAnnotation(K7RDrwText* copy);
  void WriteProductAnnotation(K7RDrwFlagNote* copy);
  void WriteProductAnnotation(K7RDrwGeometricalTolerance* copy);
  void WriteProductAnnotation(K7RDrwRoughness* copy);
  void WriteProductAnnotation(K7RDrwDatumElement* copy);
  void WriteProductAnnotation(K7RDrwDatumTarget* copy);
  // Registers a text's font in the context's font table and list: its font
  // reference (49 + its place in the list).
  int RegisterAnnotationFont(const K7RTextProperties& properties);
  // The one-time objects, in this order; each returns its object number.
  int RunAnnotationSetup();
  int AddTPSCatalogManager();
  int AddTPSExtensionClass();
  int AddTPSExtension();
  int AddSpecExtensionList();
  int AddTPSAnnotationSet();
  int AddAnnotationCatalogManager();
  int AddDrwStandard();
  int AddDrwCatalogManager();
  // One "Activity" after an annotation's feature: its number.
  int AddActivity();
  // Completes the annotation set with the annotation and view lists; run
  // first by the annotation streams. 0.
  int CompleteTPSAnnotationSet();
  // An annotation view: "CATTPSView" V in the context's spec list, the seven
  // drafting objects W..W+6 in its drafting list; V (0 without a context).
  int AddTPSView(const double* viewPlane, bool textLink);
  int AddDrwView();
  int AddDrwSolveManager();
  int AddDrwSketchSupport(const double* viewPlane);
  int AddDrw2DAxisOrigin();
  int AddDrw2DAxisHDirection();
  int AddDrw2DAxisVDirection();
  int AddDrwDressUp(bool textLink);
  // Whether the product's writer of an annotation kind (1..6) exists.
  static bool HasProductAnnotationWriter(int kind);
  // The kept copies and their kinds, in call order.
  std::vector<ProductAnnotationEntry> m_productAnnotations;
  // Set once the one-time annotation objects exist.
  std::uint8_t m_annotationSetupFlag = 0;
  // Made by WriteAnnotations; lives until the document is deleted.
  std::unique_ptr<ProductAnnotationContext> m_annotationContext;
  // Annotation writers into the context's lists (annotations/ProductTextAnnotation.cpp);
  // each needs the context and returns what the part's twin returns (0 without a context).
  int AddTPSText(K7RDrwText* copy, bool standalone);
  int AddDrwText(K7RDrwText* copy);
  int AddDrwAnnFrame(int frameKind, std::uint32_t owner);
  int AddDrwAssociativePosition(std::uint32_t reference, double x, double y, std::uint32_t owner);
  int AddDrwAnnotationPosition(std::uint32_t reference, double x, double y, std::uint32_t owner);
  int AddDrwAssociativeOrientation(std::uint32_t reference, double x, double y, std::uint32_t owner);
  int AddDrwLeader(int pointCount, const double* x, const double* y, int attach, std::uint32_t owner, int anchorPoint,
                   int gapCount, const double* gaps, int nestedCount, std::uint8_t pointAssociation,
                   std::uint8_t noPosition);
  int AddTPSLeaderList(int count, const K7RLeader* leaders, std::uint32_t annotation, std::uint32_t owner,
                       std::uint32_t attach, bool nested, std::uint8_t firstPosition);
  // Text style and sub-texts of the product (annotations/ProductTextStyle.cpp), as the
  // part's into the product drafting list; 0 without a context.
  // The "DrwTextStyle" of the body two objects before it: its number.
  int AddDrwTextStyle(const K7RTextProperties* properties);
  // A "DrwSubText" of the body owner (its literal next): 0.
  int AddDrwSubText(std::uint32_t owner);
  // The "LittSubText" literal of the sub-text just written (text may be null): 0.
  int AddLittSubText(const char* text);
  // Flag notes and geometrical tolerances of the product (annotations/ProductFlagNote.cpp,
  // annotations/ProductGeometricalTolerance.cpp), as the part's into the context's
  // lists; 0 without a context.
  // "CATTPSFlagNote" N, its "DrwText" body D (no "AssocOri") and companions: N.
  int AddTPSFlagNote(K7RDrwFlagNote* copy, bool standalone);
  int AddDrwFlagNote(K7RDrwFlagNote* copy);
  // "CATTPSNonSemanticGDT" T, its "DftGDT" body B and companions: T.
  int AddTPSGeometricalTolerance(K7RDrwGeometricalTolerance* copy, std::uint8_t standalone);
  int AddDrwGeometricalTolerance(K7RDrwGeometricalTolerance* copy);
  // The link number of each flag-note URL of the product: the number of
  // drawing type 5 + its template's place in m_linkEntries (1-based), so
  // URLs first used by different flag notes never share a number.
  std::map<std::string, int, std::less<>> m_flagNoteUrlNumbers;
  // Datum target of the product (annotations/ProductDatumTarget.cpp), as the
  // part's into the context's lists; 0 without a context.
  // The non-semantic "CATTPSNonSemanticTarget" N and its companions: N.
  // datumFound and standalone are neither read nor written.
  int AddTPSDatumTarget(const K7RDrwDatumTarget* target, std::uint8_t& datumFound, bool standalone);
  // A "FirstDim" (first) or "SecondDim" length parameter P: P.
  int AddTPSDimensionParameter(double value, bool first);
  // The drafting object D, its font and its V4 element: D.
  int AddDrwDatumTarget(const K7RDrwDatumTarget* target);
  // Roughness symbols of the product (annotations/ProductRoughness.cpp), as the
  // part's into the context's lists; 0 without a context.
  // "CATTPSRoughness" T, its "DftRough" body B, activity, position, orientation: T.
  int AddTPSRoughness(K7RDrwRoughness* copy, bool standalone);
  int AddDrwRoughness(K7RDrwRoughness* copy);
  // Datum element of the product (annotations/ProductDatumElement.cpp), as the part's
  // into the product's lists; 0 without a context.
  // The "CATTPSNonSemanticDatum" feature D (the product's datums are all
  // non-semantic) and its drafting objects: D.
  int AddTPSDatumElement(const K7RDrwDatumElement* datum, bool nonSemantic);
  // Its "DrwDatumFeature" body F, its font and its V4 element: F.
  int AddDrwDatumFeature(const K7RDrwDatumElement* datum);
  // Drawing resources of the product (annotations/Fonts.cpp), after every
  // annotation is written: the catalog manager and the font mapping table in
  // the context's drawing list, the V4 font descriptors and texts handed to
  // the compound directory. 0, or -5604 without a context.
  int AddDrawingResources();
  int AddDrawingCatalogManager();
  int AddDrwMappingTable();
  // --- end of annotations of the product ---

  // --- annotation containers of the product (product/ProductAnnotation*.cpp, product/ProductLayersFilters.cpp) ---
  // Each needs the annotation context; -5604 without it or on a failed write.
  // The annotation group after the scenes: the set's completion, the standard
  // container's preparation, then every stream and block of the group in file
  // order. Its byte count (0 without annotations), or -5604.
  int WriteAnnotationGroup();
  // The two default layers and the three default filters, appended to the
  // context's lists. 0.
  int AddDefaultAnnotationLayers();
  int AddDefaultAnnotationFilters();
  // A layer of the annotations (no writer calls it): a number above 1 not
  // listed yet gets a layer named `name`, or "Layer N" when no name is given
  // or the name is taken, with "_1", "_2", ... while still taken; number 1
  // with a name renames layer 1. Nothing else, nor without an annotation
  // context. Always 0.
  int AddAnnotationLayer(int number, const char* name);
  // The standard container's three fixed blocks into the context, with the
  // default layers and filters. 0, or -5604.
  int PrepareAnnotationStandardContainer();
  // The streams of the group, each storing its byte count in its counter of the
  // context and returning it, or -5604 with nothing written. The spec streams
  // consume the headers and data parts of their list.
  int WriteAnnotationStream(int releaseIndex);           // TTRS objects, counter 1
  int WriteAnnotationDraftingStream(int releaseIndex);   // drafting objects, counter 2
  int WriteAnnotationDrawingStream(int releaseIndex);    // drawing resources, counter 3
  int WriteReleaseTagRecord();                           // counter 4
  int WriteReleaseStamp();                               // counter 5
  int WriteAnnotationCatalogStream(int releaseIndex);    // catalog manager, counter 6
  int WriteAnnotationStandardStream();                   // layers and filters, counter 7
  // The property blocks of the TTRS (514 bytes), drafting (922) and standard
  // (449) containers: the block's byte count, or -5604.
  int WriteAnnotationTTRSBlocks();
  int WriteAnnotationDraftingBlocks();
  int WriteAnnotationStandardBlocks();
  // --- end of annotation containers of the product ---
};
