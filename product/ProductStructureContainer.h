// The product structure container "CATProdCont" of a CATProduct: the spec
// objects (catalog manager, root product, representation bag, components ...)
// that the product's writers append while the product is saved, the working
// state they share, and the writer that turns the object list into the product
// specification stream.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document/CatiaV5File.h"
#include "core/document/ContainerObject.h"

// The second id text of a product's root object; a product that links this one
// ends its link block to the root with the same four bytes.
inline constexpr const char* kProductRootStamp = "80CEE2AA41";
#include "part/SpecObjectRecords.h"

class K7RFileProperties;
class K7RMaterial;
class CCatV5Product;
struct InstanceAttributeRecord;
struct K7RColor;

// The save's failure result for a broken object list or a stream that does not
// come out as its sections say, and for a failed write of the stream.
inline constexpr int kProductSpecBuildFailed = -5604;
inline constexpr int kProductSpecWriteFailed = -5605;

// One node of an existing CATProduct's structure, as read when it is linked.
struct StructureNodeRecord {
  char name[260] = {};
  int depth = 0;
  int childCount = 0;
  int instanceNumber = 0;
  int parentNode = 0;
  std::uint8_t hasShapes = 0;
  std::uint8_t shown = 1;
  int tag = 0;
  int red = -1;
  int green = -1;
  int blue = -1;
  int transparency = -1;
  int lineType = -1;
  int lineThickness = -1;
  int representationTag = -1;
  const char* filePath = nullptr;  // not owned
  int fileKind = -2;
  std::uint8_t represented = 0;
  int representedByTag = -1;
};

// A product file whose structure was read through the reader.
struct LinkedProductRecord {
  std::string path;
  int depth = 0;
  int representationTag = -1;
  int fileKind = -2;
  int representedByTag = -1;
  std::uint8_t represented = 0;
};

class CProductSPEC : public CContainerObject {
public:
  // Null or empty name: "CATProduct1". Both document references start as the
  // session object; the product document sets them to itself.
  explicit CProductSPEC(const char* name);
  ~CProductSPEC() override;

  // The fixed objects, in the order the save calls them: catalog manager
  // (object 1), root product (2), representation bag (3). Each returns 0, or
  // -5604 without a document or when a name it refers to by number is missing
  // from the string table (nothing is appended then).
  int WriteCatalogManager();
  int WriteRootProduct(const K7RFileProperties* properties, CCatiaV5File::ParameterSetRecord parameters);
  int WriteRepresentationBag();
  // -1: no instance attributes kept for the object number; 0: an empty list; 1: entries.
  int HasInstanceAttributes(int objectNumber);
  // Appends an object built by the component record writers, with its copy of
  // the component list.
  void AppendComponentObject(std::unique_ptr<SpecObjectEntry> entry) { AppendObject(std::move(entry)); }
  // Below release index 7: "CreationDate", "Identifier" and "OwnerName" by their
  // attribute-name ids; false without a document or when one is not registered.
  bool AddStandardPropertyIds(SpecObjectEntry& entry) const;

  // Component file lookups by exact path: its document (link) number, -1 when
  // unknown; its identifier text into result, empty when unknown.
  int FindDocumentNumber(const std::string& path) const;
  int GetCurrentDocumentNumber() const;
  std::string& FindDocumentIdentifier(std::string& result, const std::string& path) const;
  std::string& GetCurrentDocumentIdentifier(std::string& result) const;
  // Used instance bases equal to the current part number (when set), else to
  // the current base name.
  int CountInstanceName() const;
  // Records one more instance of the base name.
  void NoteInstanceBase(const std::string& base);
  // Hex text of the default instance name: base + "." + CountInstanceName().
  std::string GetInstanceNameHex() const;
  // Compact reals of the first three values of each row of a 4 x 4 placement.
  static std::string EncodePlacementHex(const double placement[16]);
  // Gives the current component path the next link number (from 6); a known
  // path keeps its number.
  void AllocateLinkNumber();
  // Records the current component file's document identifier: 32 "F" digits
  // for a foreign file, else the one read from the file (32 "F" when none).
  void ScanComponentDocumentId();
  // Gives every linked product file without a document identifier its
  // identifier (read from the file) and the next document number, in path
  // order; the paths it numbered, in that order.
  std::vector<std::string> IdentifyLinkedProducts();

  // After the components: the "_Component" data attributes of the objects from
  // the third on (or "FE" closing an object without components), and, below
  // release index 7, the closing "FE" of link texts left open. 0, or -5604 for
  // an object number outside the object list or an unregistered "_Component".
  int WriteComponentLinks();
  int CloseEmptyLinkTexts();

  // Completions between the header and data passes of the stream: the root's
  // "_Component" list, the "_RepresentedBy" links. 0, or -5604 when an object
  // they name is outside the object list.
  int AddComponentList();
  int AddRepresentedByLinks();

  // Builds the product specification stream into out (without the container's
  // 4-byte size prefix), padded to a multiple of 8; its length, or -5604 with
  // out empty. Consumes the headers and data parts of the objects.
  std::int64_t BuildStream(std::vector<std::uint8_t>& out);
  // Writes the size prefix as 0 and then the stream to the document's output;
  // returns the stream length L (a multiple of 8, prefix not counted), or -5604
  // (object list / sections) or -5605 (a failed write). The caller patches the
  // prefix with L / 8 + 1 and adds L + 4 to the running length.
  std::int64_t Write(CCatV5Product& document);

  // Parameters, literals and bills of material, appended after the components.
  // The parameter set and its literals: the set's object number, or -5604
  // without a document.
  int WriteParameterSet(CCatiaV5File::ParameterSetRecord parameters, int ownerIndex);
  int WriteParameterLiterals(CCatiaV5File::ParameterSetRecord parameters, int setIndex, int descriptorBase);
  // One literal per added property the release supports, owned by ownerIndex.
  void WriteAddedPropertyLiterals(const K7RFileProperties& properties, int ownerIndex);
  // The "Material" string literal: its object number, or -5604 without a document.
  int WriteMaterialLiteral(int ownerIndex, const char* materialName, int descriptorBase);
  // Lists the material literal (A) and the second literal (B, the parameter
  // set) on the root product; -1 is absent. 0, or -5604 when the root has no
  // "_AttrForLiterals" data attribute.
  int AddMaterialLiteral(int materialLiteral, int secondLiteral);
  int LinkRootLiterals(int materialLiteral, int parameterSet) { return AddMaterialLiteral(materialLiteral, parameterSet); }
  // The "BOMManager" object of an owner (2: the root product) and its literals:
  // 0, or -5604 without a document or for an owner outside the object list.
  int WriteBomProperties(const K7RFileProperties& properties, int owner, const char* name);
  // The base number of the literal type descriptors, from the linked documents
  // and the optional containers.
  int LiteralDescriptorBase() const;

  // Document references (the product document once it has set them).
  CCatiaV5File* m_document = nullptr;
  CCatiaV5File* m_document2 = nullptr;

  std::uint8_t m_instanceOnly = 0;
  std::uint32_t m_streamSize = 0;
  std::uint8_t m_nonV5 = 0;
  int m_nonV5WriteCount = 0;
  std::vector<int> m_componentObjectIndexes;
  std::vector<int> m_currentChain;       // also serialChain
  std::vector<int> m_openLinkObjects;
  std::vector<int> m_componentScratch;
  std::map<int, std::vector<int>> m_componentChains;
  int m_lastChainLookup = 0;  // key of the entry the last parent lookup found, 0 for none
  std::map<std::string, int> m_linkedProductFiles;
  std::vector<int> m_representedObjects;  // RepresentedObjectList
  std::string m_name;
  int m_runningObjectNumber = 1;          // also nextSerial
  int m_documentNumberCounter = 5;        // also linkCounter
  std::uint8_t m_currentIsProduct = 0;
  std::string m_currentComponentPath;
  std::string m_currentComponentBaseName;
  int m_walkDepth = 0;
  SpecObjectList m_objects;
  std::vector<std::string> m_usedInstanceBases;
  // How often each base is in m_usedInstanceBases, so that counting a name
  // costs no scan of every earlier component.
  std::unordered_map<std::string, int> m_instanceBaseCounts;
  std::map<std::string, int> m_documentNumbers;
  std::map<std::string, std::string> m_documentIds;  // also documentIds
  std::vector<StructureNodeRecord> m_structureNodes;
  std::map<int, std::vector<StructureNodeRecord>> m_structureNodesPerComponent;
  std::vector<int> m_componentList;
  std::vector<std::vector<int>> m_perObjectComponentLists;
  std::vector<int> m_rootComponentList;  // ComponentObjectList
  std::string m_currentComponentPartNumber;
  std::map<int, int> m_representationMap;  // RepresentationMap
  std::map<int, std::unique_ptr<LinkedProductRecord>> m_linkedProducts;
  std::string m_parentProductPath;
  // Sub-component transformations the product document keeps (the
  // "_RepresentedBy" links need at least one).
  int m_subComponentTransformCount = 0;
  // The structure of the CATProduct component being written (root first),
  // read once for all of its passes; the serials of its sub-product objects
  // of the latest pass; the product document's sub-products with a placement
  // (object number -> sequence number); the paths the structure nodes point at.
  std::vector<StructureNodeRecord> m_linkedStructure;
  std::vector<int> m_subProductSerials;
  const std::map<int, int>* m_overriddenSubProducts = nullptr;
  std::set<std::string> m_structurePaths;
  // The structure of each CATProduct component as read when it was added (root
  // first), with its file's size and write time then, by component index; the
  // one of the component being added until it is appended.
  struct LinkedStructureRead {
    std::vector<StructureNodeRecord> nodes;
    bool stamped = false;
    std::uintmax_t size = 0;
    std::int64_t writeTime = 0;
  };
  std::map<int, LinkedStructureRead> m_linkedStructureReads;
  LinkedStructureRead m_pendingLinkedRead;
  // The object number whose instance attributes HasInstanceAttributes found last, 0 for none.
  int m_foundInstanceAttributes = 0;

  // Instance spec attributes: the attribute declaration of a kept attribute
  // (name by number once registered, type code and value by kind), and all the
  // attributes the product keeps for an object number appended in kept order.
  SpecAttributeRecord MakeInstanceAttribute(int releaseIndex, int objectNumber, const InstanceAttributeRecord& attribute);
  void AppendInstanceAttributes(std::vector<SpecAttributeRecord>& attributes, int objectNumber);

  // Graphic properties of objects, by 0-based object index. "VPAsm": the root
  // (index 1) gets a new property, another object has it already; -1 is not set.
  int SetAssemblyGraphicProperty(int objectIndex, const K7RColor* colour, int transparency, int lineType,
                                 int lineThickness);
  // Sub-component form: -2 keeps a value, -1 clears its flag.
  int UpdateAssemblyGraphicProperty(int objectIndex, int red, int green, int blue, int transparency, int lineType,
                                    int lineThickness);
  // "VPGlobal": index 0 is the root product; -1 for an object that is no component.
  int SetShowState(int objectIndex, int shown);
  int SetComponentShowState(int objectIndex, int visibility);

  // A material's group of objects in the product's material list (the catalog
  // first, once per product), its extension list naming object objectIndex + 1
  // (1 for the product itself: the root product). 0; -1 without a product
  // document or a material.
  int WriteAnalysisMaterial(int objectIndex, const K7RMaterial* material);

private:
  int ReleaseIndex() const;
  // Appends the entry and a copy of the component list.
  void AppendObject(std::unique_ptr<SpecObjectEntry> entry);
};
