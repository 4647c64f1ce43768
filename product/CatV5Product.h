// The CATProduct document object.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catv5/K7RTypes.h"
#include "catv5/MerolinExtension.h"
#include "core/document/CatiaV5File.h"
#include "part/SpecObjectRecords.h"
#include "product/ComponentRecords.h"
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
  int SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) override;
  int SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) override;
  int SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) override;
  int SetSubCompLineType(int componentId, int subComponentId, const int& lineType) override;
  int SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) override;
  int SetComponentProductProp(int componentId, const K7RFileProperties* properties) override;
  int SetComponentInstanceName(int componentId, const char* name) override;
  int SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) override;

  // Adds an existing CATPart, CGR, IGES, STEP or model file as a component: its
  // index (the new component count), or -5104 (parent), -5002 (no path), -5103
  // (extension, or a CATPart newer than the product) or -5108 (a CATProduct,
  // whose structure the reader cannot read yet). A refusal appends nothing.
  int LinkExistingComponent(const char* fileName, K7RTransform* placement, int parentComponentId);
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
  // Scratch of one LinkExistingComponent call, cleared at its end.
  int m_descendantCount = 0;
  std::optional<std::string> m_componentPartNumber;

  // Attribute map: object number -> attributes in call order.
  std::map<int, std::vector<std::unique_ptr<InstanceAttributeRecord>>> m_instanceAttributes;
};
