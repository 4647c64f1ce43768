// The product document reader: it opens one CATProduct, reads its product
// container and document properties, finds the root product object and
// builds the tree of product-structure nodes, loading each referenced
// CATProduct once through a nested reader. Nodes ask it, through the virtual
// operations, for what only the reader knows (a test may stand in for it).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"

class CC5SpecObject;
class CC5SpecBlock;
class CC5ProdAsm;
class CC5DocProp;
class CC5DataBlock;
class FeatureInterpretationContext;

// One entry of an object's "_Component" list, as the tag index walks it.
struct CC5ProdComponentEntry {
  std::int32_t tag = 0;
  const char* specName = nullptr;  // owned by the reader
  std::int32_t instanceNumber = -1;
};

// Last errors of the product reader.
inline constexpr int kCC5ProductContainerUnreadable = 1002;

// The containers a product reader keeps a spec block of, in field order.
enum CC5ProdContainer : int {
  kCC5ProdDrawing, kCC5ProdTolerancing, kCC5ProdMaterial, kCC5ProdSection, kCC5ProdSimList, kCC5ProdCamera,
  kCC5ProdWeld, kCC5ProdNewScene, kCC5ProdWorkScene, kCC5ProdWorkSceneProduct, kCC5ProdKweProxy,
  kCC5ProdMechProduct, kCC5ProdPiping, kCC5ProdHanger, kCC5ProdMultiDiscipline, kCC5ProdEquipment,
  kCC5ProdElectrical, kCC5ProdHVAC, kCC5ProdCameraStartup, kCC5ProdContainerCount
};

// One stream the container scan read: its name, container kind (0 for the
// document properties, preview and standards) and the last error its failure
// stored (0 when it was read).
struct CC5ProdScanEntry {
  std::string name;
  int kind = 0;
  int error = 0;
};

class CC5StdBlock;

class CC5ProdApp : public CC5Object {
 public:
  // A reader of nothing (for nodes made without a document).
  CC5ProdApp() = default;
  // A reader of the document at path under the read options (option 11, the
  // UTF-8 folding, included).
  CC5ProdApp(const char* path, const CC5ReadOptions& options);
  ~CC5ProdApp() override;
  CC5ProdApp(const CC5ProdApp&) = delete;
  CC5ProdApp& operator=(const CC5ProdApp&) = delete;

  // A new text (malloc) naming the document's release, or null.
  virtual char* GetVersionText() const;
  // The stored data of the document-property entry with that id (a first
  // byte, then 16 identifier bytes), or null when there is none.
  virtual const unsigned char* GetDocPropEntryData(int id) const;
  // The 16 identifier bytes of the product container and a 0 byte, or null.
  virtual const unsigned char* GetProductContainerId() const { return m_hasContainerId ? m_containerId : nullptr; }
  // The name the file's container directory gives the container of that
  // 16-byte identifier, or null when the directory lists none.
  virtual const char* GetContainerName(const unsigned char* identifier) const;
  // The "_Component" object list of the object with that tag in the product
  // spec block: false when the object is absent or has no such list.
  virtual bool GetComponentList(int tag, std::vector<CC5ProdComponentEntry>& out) const;
  // Whether the instance object's first component has a "_BagRepsList" whose
  // first object carries "_Position".
  virtual bool HasFirstComponentPosition(const CC5SpecObject* /*instance*/) const { return false; }
  // Knowledge registration of a product child (kind 1 or 2) added to parent:
  // the camera numbering of the child's reader.
  virtual void RegisterChildKnowledge(CC5ProdAsm* parent, CC5ProdAsm* child);

  // The top-level open: the root node and the load; true when it gave a root.
  bool Open(int mode);
  // Whether the last load could not open the product file at all.
  bool OpenFailed() const { return m_openFailed; }
  // Opens, scans and closes the file, then builds the tree: the root or null.
  // A context taken over before (TakeOpenedContext) is not opened again.
  CC5ProdAsm* Load(int mode);
  // Takes over a context that an identification left open for the load
  // (V5FileIdentifyForLoad, product kept: OpenedForLoad), bound to this
  // reader's path; the caller's context is left empty. The reader's options apply.
  void TakeOpenedContext(V5FileContext* opened);
  // The top-level tree of a product block parsed elsewhere (the reader
  // takes it over), without a file: the root, which the caller owns, or null
  // when this reader has a root already.
  CC5ProdAsm* OpenBlock(CC5SpecBlock* productBlock);
  CC5ProdAsm* GetRoot() const { return m_root; }
  // The read options the reader was made with.
  const CC5ReadOptions& GetReadOptions() const { return m_options; }
  signed char GetRelease() const { return m_release; }
  unsigned char IsTopLevel() const { return m_topLevel; }
  CC5SpecBlock* GetProductBlock() const { return m_productBlock; }
  CC5DocProp* GetDocProp() const { return m_docProp; }
  const std::string& GetPath() const { return m_path; }
  const std::string& GetDirectory() const { return m_directory; }
  // This reader when top-level, else the first top-level reader up the chain.
  CC5ProdApp* GetTopReader();
  bool FindComponentByNumber(int number, CC5ProdAsm** out);
  bool FindComponentNumberByName(const char* name, int* out);
  void ClearComponentNumbers();
  // The release a "CATProdCont" stream's bytes 4 and 87 give (-2, -1 or
  // 6..28); -1 for a stream shorter than 88 bytes.
  static int ReleaseOfProductStream(const unsigned char* data, int size);
  // "Version 5 Release %d" for a release of 6..28, else "Unknown Version" (new text, malloc).
  static char* VersionTextOf(int release);
  // The directory of a path: everything from the last separator removed
  // ('\' when the path holds one and holds no '/' or its first '/' comes
  // before its first '\', counted from the second character; else '/').
  static std::string DirectoryOf(const std::string& path);
  // The spec block of that container, or null.
  CC5SpecBlock* GetBlock(CC5ProdContainer which) const { return m_blocks[which]; }
  // Takes over a parsed block for that container (one the host or a test
  // built); a block already there is deleted.
  void AdoptBlock(CC5ProdContainer which, CC5SpecBlock* block);
  CC5StdBlock* GetStandards() const { return m_standards; }
  // The preview bytes (those after the first 4 of "_CATPreview") and their count.
  int GetPreview(const unsigned char*& bytes) const {
    bytes = m_preview;
    return m_previewSize;
  }
  // The 16 bytes of the "CATSimListCont" identifier and their count (0 when none).
  int GetSimulationListId(const unsigned char*& bytes) const {
    bytes = m_simListId;
    return m_simListIdSize;
  }
  // The streams the scan read, in stream order.
  const std::vector<CC5ProdScanEntry>& GetScanLog() const { return m_scanLog; }
  // The nested readers (each referenced CATProduct read once).
  int GetNestedReaderCount() const { return static_cast<int>(m_nested.size()); }
  // A root node whose tree holds visual records: every node's records in
  // child order, entered in root's list unless skipRootList.
  static void BuildVisualRecords(CC5ProdAsm* node, CC5ProdAsm* root, bool skipRootList);
  // A nested reader for the CATProduct at name, loaded: its root (the caller
  // owns it), or a placeholder; a document that is being loaded further up
  // gives an "Unretrieved Document" placeholder with load status -1.
  CC5ProdAsm* LoadReferencedProduct(const std::string& name, int idCount, const int* ids, std::int32_t id);
  // Numbers the camera objects (family 23, code 2) of reader's camera block
  // 0, 1, 2 ... in stream order, when its camera and product blocks are read.
  static void NumberCameras(CC5ProdApp* reader);
  // The tag of the camera numbered number, or -1.
  std::int32_t GetCameraTag(int number) const;
  int GetCameraCount() const { return static_cast<int>(m_cameraNumbers.size()); }
  // Document reconciliation on the top-level reader: the 16-byte identifier
  // of the document node stands for, under path.
  void RegisterDocument(const unsigned char* identifier, const std::string& path, CC5ProdAsm* node);
  // The path registered for an identifier, or null.
  const std::string* FindDocumentPath(const unsigned char* identifier) const;
  // The representations of the part at path, read from the part file into
  // node (a document-property failure stores last error 4001).
  // A part file placed more than once is read once per open (the top-level
  // reader keeps the steps): the steps its first read took on a new node are
  // replayed on the next new node, under whichever nested reader it lies.
  void ReadPartRepresentations(const std::string& path, CC5ProdAsm* node);
  // The file path given to components whose document could not be read.
  static constexpr const char* kUnretrieved = "Unretrieved Document";
  // The root product tag: the first object after object 0 with "IsRoot".
  static std::int32_t FindRootObject(const CC5SpecBlock* block);

  // The feature-interpretation context of this reader's document (its owner
  // the reader, its feature block the product block), or null before the
  // material passes or a knowledge registration made it.
  FeatureInterpretationContext* GetFeatureContext() const { return m_featureContext; }
  // The drawing values of the product's annotations (the data block of the
  // property records), read with annotations; null without one.
  CC5DataBlock* GetDataBlock() const { return m_loaded.DataBlock; }
  // The context, made when missing; null when there is no memory.
  FeatureInterpretationContext* EnsureFeatureContext();
  // The material passes over the material, extension and weld containers.
  void RunMaterialPasses();
  // The typed extension properties registered for own id, entered in node.
  void ReadExtensionProperties(CC5ProdAsm* node, std::int32_t ownId);
  // The feature with that tag in the extension block of the container kind
  // (19 piping .. 24 HVAC): true with it, else false and null.
  bool GetExtensionObject(int kind, std::int32_t tag, CC5SpecObject** out) const;
  // Knowledge of a product node (kind 1 or 2), entered in its owning
  // reader's context: its relations and its literals.
  static void RegisterRelations(CC5ProdAsm* node);
  // The design tables of the node's relation sets (those of its literals and
  // the sets nested in them), by tag in the order they are registered.
  static void CollectRelations(const CC5ProdAsm* node, std::vector<std::int32_t>& tables);
  static void RegisterLiterals(CC5ProdAsm* node);
  // The 17-byte catalogue identifier this document's properties record under
  // the type reference number (read on first use while the scan runs), or null.
  const unsigned char* LookupCatalogue(int referenceNumber);
  // The 16-byte identifier of the material container, or null.
  const unsigned char* GetMaterialContainerId() const { return m_hasMaterialId ? m_materialId : nullptr; }

 private:
  bool ScanContainers(int mode);
  CC5ProdAsm* BuildTree();
  CC5ProdAsm* BuildComponents(std::int32_t productTag, int idCount, const int* ids);
  CC5ProdAsm* CreateEmbeddedProductNode(std::int32_t productTag);
  CC5ProdAsm* CreateEmbeddedInstanceNode(std::int32_t bagTag, std::int32_t ownerTag, int idCount, const int* ids);
  CC5ProdAsm* CreateComponentNode(std::int32_t ownerTag, bool hasPlacement, const double placement[12], int idCount,
                                  const int* ids, std::int32_t instanceId);
  CC5SpecObject* FindInstanceBag(const CC5SpecObject* entry, std::int32_t* ownerTag, bool* hasPlacement,
                                 double placement[12]) const;
  std::int32_t GetInstanceLinks(std::int32_t tag);
  std::string ResolveDocumentName(std::int32_t linkId, bool* found, bool* exists) const;
  int ReadPlacement(std::int32_t tag, double out[12]) const;
  void RegisterNode(std::int32_t tag, CC5ProdAsm* node);
  void CopyStructure(const CC5ProdAsm* source, CC5ProdAsm* target, bool embedded);
  // Part number aside, what a structure copy takes of one node: annotation
  // data, document-property index and the representations.
  static void CopyNodeData(const CC5ProdAsm* source, CC5ProdAsm* target);
  bool LoadContainer(CC5ProdContainer which, int kind, int code, unsigned char* data, int size, int mode);
  bool LoadProductContainer(int stream, unsigned char* data, int size, int mode);
  // The drawing and work-scene product containers: a later stream replaces
  // the block read first, and a failed parse is an error, only when the
  // stream is the one the annotation set (or the scene root) names.
  bool LoadReplaceableContainer(CC5ProdContainer which, int kind, int code, int stream, unsigned char* data, int size,
                                int mode);
  bool IsNamedContainer(CC5ProdContainer which, int stream) const;
  void ReadComponentDetails(CC5ProdAsm* node, const CC5SpecObject* object, bool copy);
  void AssignAnnotationData(CC5ProdAsm* node, const CC5SpecObject* object);
  void OrderChildren(CC5ProdAsm* node, const CC5SpecObject* object);
  void ReadInstanceProperties(CC5ProdAsm* node, const CC5SpecObject* object, bool copy);
  void ReadRepresentations(const CC5SpecObject* product, CC5ProdAsm* node) const;
  void FillRepeatedChildren(const CC5SpecObject* reference, CC5ProdAsm* node);
  void RefreshCopiedProduct(CC5ProdAsm* node);
  CC5ProdAsm* Unretrieved(const std::string& name);
  CC5ProdAsm* NewNode(const char* path, int idCount, const int* ids);
  CC5SpecObject* Object(std::int32_t tag) const;

  CC5SpecBlock* m_productBlock = nullptr;
  std::string m_directory;
  std::string m_path;
  V5FileContext m_context;
  bool m_openFailed = false;
  CC5ReadOptions m_options;
  CC5DocProp* m_docProp = nullptr;
  CC5ProdAsm* m_root = nullptr;
  std::map<std::int32_t, CC5ProdAsm*> m_tagTable;
  std::vector<CC5ProdAsm*> m_created;  // the creation table: owns its nodes
  std::vector<CC5ProdApp*> m_nested;   // owned
  unsigned char m_topLevel = 0;
  signed char m_release = 0;
  std::int32_t m_currentLinkId = 0;
  std::int32_t m_currentReferenceTag = -1;
  std::set<std::int32_t> m_expanded;
  std::int32_t m_rootTag = 0;
  std::map<std::int32_t, std::int32_t> m_embeddedMap;
  std::map<int, CC5ProdAsm*> m_componentNumbers;  // top-level reader only
  int m_componentCounter = 0;
  std::vector<std::string> m_componentNames;
  std::unordered_map<std::string, int> m_componentNumberByName;  // first number of each name
  std::vector<unsigned char*> m_keptBytes;  // the product stream bytes, which its block reads
  int m_walkDepth = 0;
  CC5SpecBlock* m_blocks[kCC5ProdContainerCount] = {};
  CC5StdBlock* m_standards = nullptr;
  unsigned char* m_preview = nullptr;
  int m_previewSize = 0;
  // The container directory: identifier and name of every record holding both.
  std::vector<std::pair<std::array<unsigned char, 16>, std::string>> m_containerNames;
  unsigned char m_simListId[16] = {};
  int m_simListIdSize = 0;
  unsigned char m_containerId[17] = {};
  bool m_hasContainerId = false;
  std::vector<CC5ProdScanEntry> m_scanLog;
  std::map<int, std::int32_t> m_cameraNumbers;  // camera number -> tag of the camera block's object
  using DocumentKey = std::array<unsigned char, 16>;
  std::map<DocumentKey, std::string> m_documentPaths;         // top-level reader
  std::multimap<DocumentKey, CC5ProdAsm*> m_documentNodes;    // top-level reader, not owned
  std::set<std::string> m_loading;  // top-level reader: canonical paths of the documents being loaded
  // Top-level reader: its own document still to enter in m_loading. Resolving
  // the path costs a link lookup per folder, so it waits for the first
  // referenced CATProduct, the only load that asks.
  bool m_selfLoadingPending = false;
  static constexpr int kMaxNesting = 256;  // kept for the document-property reader
  FeatureInterpretationContext* m_featureContext = nullptr;  // owned
  // Holds the product's data block (owned; freed with the reader).
  V5FileDocument m_loaded;
  unsigned char m_materialId[16] = {};
  bool m_hasMaterialId = false;
  int m_scanMode = 0;
  bool m_docPropTried = false;

  // What reading a part file's representations did to a new node, in order.
  struct RepresentationStep {
    enum Kind : std::uint8_t { kCapacity, kAdd, kText, kDocPropId, kDefault } kind = kCapacity;
    std::int32_t first = 0;   // capacity, index or default index
    std::int32_t second = 0;  // document-property id
    bool hasName = false;     // kAdd: a name was given; kText: a text was given
    std::string text;         // kAdd: the path; kText: the text
    std::string name;         // kAdd: the name
  };
  using RepresentationSteps = std::vector<RepresentationStep>;
  // Reads the file into node, noting each step in steps: true when the read
  // ran to its end.
  bool ReadPartRepresentationsFromFile(const std::string& path, CC5ProdAsm* node, RepresentationSteps& steps);
  std::unordered_map<std::string, RepresentationSteps> m_representationsByPath;
};
