// One node of a product's structure tree: the product itself, a component
// stored in the product, or a component that refers to another document.
// Nodes never delete their children; the reader that made them does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "catv5/reader/CC5Object.h"
#include "core/util/CUtTValVector.h"

// Holds the state of one structure-tree node in plain fields, with little logic of its own. A
// reader makes the node, fills it through the setters and hooks it in with AddChild, and later
// stages read it back through the getters. Several values have a separate presence flag, such as
// HasLineType beside GetLineType, and the inline setters do not touch the flag, so a caller sets
// both. Spec objects, blocks, doc props, readers and preview bytes are stored as bare pointers by
// their setters and must outlive their use through the node. The literal map and the tag index are
// allocated on first access.
class CC5ProdApp;
class CC5SpecObject;
class CC5SpecBlock;
class CC5DocProp;
class CC5ProdAsm;

// One extension property of a node.
struct CC5ProdAsmProperty {
  // Also serves as the key text in the node's property map, so the attribute name has to stay
  // alive while the property is in that map.
  const char* name = nullptr;  // the spec layer's attribute name, not owned
  // Selects the member of value that may be read: 1 means i, 2 means d, 3 means s. Change it
  // together with the value.
  std::int32_t valueType = 0;  // 0 none, 1 integer, 2 double, 3 string
  std::int32_t category = 0;   // 1 piping .. 6 HVAC, 0 otherwise
  union {
    std::int32_t i;
    double d;
    char* s;  // owned
  } value{};
  // Releases what the property owns. Nodes hold properties by pointer, and a memberwise copy would
  // give the text in s two owners.
  ~CC5ProdAsmProperty();
};

// A snapshot of a node's visual attributes.
struct CC5ProdAsmVisualRecord {
  // Both links are plain pointers to nodes that the record does not own.
  CC5ProdAsm* rootNode = nullptr;
  CC5ProdAsm* node = nullptr;
  // The colour and placement values are held in the record itself: a record
  // costs one allocation, not three (it is never copied, only pointed to).
  std::int32_t color[3] = {255, 255, 255};
  std::int32_t transparency = 0;
  std::int32_t lineType = 0;
  std::int32_t lineThickness = 0;
  double placementValues[12] = {};
  // Points into this same object, which is why copying is deleted below: a memberwise copy would
  // still point at the source's placementValues and dangle once the source was gone.
  double* placement = placementValues;  // 12 values
  // The values above have usable defaults, so they cannot show whether anything was read. White in
  // color with hasColor 0 is merely the starting value, and with hasColor 1 it is a real colour.
  unsigned char shown = 1, flagByte = 255, transparencyKind = 0, hasLineType = 0, hasLineThickness = 0,
                hasColor = 0, hasAsmRecord = 0, hasPlacement = 0, firstComponentHasPosition = 0,
                hasGlobalRecord = 0;
  CC5ProdAsmVisualRecord() = default;
  CC5ProdAsmVisualRecord(const CC5ProdAsmVisualRecord&) = delete;
  CC5ProdAsmVisualRecord& operator=(const CC5ProdAsmVisualRecord&) = delete;
};

class CC5ProdAsm : public CC5Object {
 public:
  CC5ProdAsm();
  // Here and in the next two constructors, idCount and ids give the node's id path, the one
  // GetPathIds and GetLastPathId report.
  CC5ProdAsm(const char* filePath, int idCount, const int* ids);
  CC5ProdAsm(const char* filePath, const double placement[12], int idCount, const int* ids);
  // Copy of a repeated component; with copyPlacement also its placement and visual attributes.
  CC5ProdAsm(const CC5ProdAsm& source, int copyPlacement, int idCount, const int* ids);
  ~CC5ProdAsm() override;
  // A memberwise copy would share raw pointers that a node owns, such as m_filePartNumber.
  // Repeated components go through the constructor above, which also takes the copy's own id path.
  CC5ProdAsm(const CC5ProdAsm&) = delete;
  CC5ProdAsm& operator=(const CC5ProdAsm&) = delete;

  // Structure and lookup (a null node gives the null value).
  static int GetChildCount(const CC5ProdAsm* node);
  static CC5ProdAsm* GetChild(const CC5ProdAsm* node, int index);
  int GetChildCount() const { return static_cast<int>(m_children.GetCount()); }
  // Forwards to the static form, so both forms treat an index in the same way.
  CC5ProdAsm* GetChild(int index) const { return GetChild(this, index); }
  void AddChild(CC5ProdAsm* child);
  void SwapChildren(int i, int j);
  CC5ProdAsm* FindChildByInstanceName(const char* name) const;
  CC5ProdAsm* FindComponentByTag(int tag);
  int GetIndexedComponentCount();
  CC5ProdAsm* GetIndexedComponent(int index);

  // Ids, kind and links.
  void AppendPathId(int id);
  void GetPathIds(int& count, int*& ids) const;  // ids: new[] (caller frees with delete[]) when count >= 1
  // With the path {4, 9, 12} this gives 12. An empty path gives 0, so check GetPathIdCount() where
  // 0 could be a real id.
  int GetLastPathId() const { return m_idCount > 0 ? m_ids[m_idCount - 1] : 0; }
  // The id path in place (count GetPathIdCount(); null when empty), not a copy.
  int GetPathIdCount() const { return m_idCount; }
  const std::int32_t* GetPathIdData() const { return m_ids; }
  // The -1 for a null node equals the field's start value, so the result does not tell a missing
  // node from an untagged one.
  static int GetEmbeddedComponentTag(const CC5ProdAsm* node) { return node != nullptr ? node->m_embeddedTag : -1; }
  int GetEmbeddedComponentTag() const { return m_embeddedTag; }
  void SetEmbeddedComponentTag(int tag) { m_embeddedTag = tag; }
  int GetDocPropIndex() const { return m_docPropIndex; }
  void SetDocPropIndex(int index) {
    // Negative input is ignored, so once an index is set it can be replaced but not put back to
    // -1.
    if (index >= 0) m_docPropIndex = index;
  }
  CC5ProdApp* GetParentReader() const { return m_parentReader; }
  void SetParentReader(CC5ProdApp* reader) {
    // Null is ignored, so a later call cannot detach the parent. SetOwningReader, by contrast,
    // stores null as well.
    if (reader != nullptr) m_parentReader = reader;
  }
  CC5SpecObject* GetProductInfoObject() const { return m_productInfo; }
  void SetProductInfoObject(CC5SpecObject* object) {
    // The first object that is not null wins. Later calls have no effect, whatever they pass.
    if (m_productInfo == nullptr) m_productInfo = object;
  }
  signed char GetLoadStatus() const { return m_loadStatus; }
  void SetLoadStatus(signed char status) { m_loadStatus = status; }
  unsigned char IsInstanceNameSet() const { return m_instanceNameSet; }

  // Placements: 9 axis values then the origin.
  void GetPlacement(double out[12]) const;
  // The origin stands in elements 9 to 11, so the x shift of a placement is in[9].
  void SetPlacement(const double in[12]);
  void GetInitialPlacement(double out[12]) const;
  void SetInitialPlacement(const double in[12]);

  // Names.
  void SetFilePath(const char* path);
  void ResetFilePath(const char* path);
  const char* GetFilePath();
  // The path as the product holds it, unfolded: the one a file is opened by.
  const char* GetStoredFilePath() const { return m_filePath; }
  void SetInstanceName(const char* name);
  const char* GetInstanceName() const { return m_instanceName; }
  // This setter and those for the part number and the description share ReplaceText, so a change
  // there affects all three.
  void SetObjectName(const char* text) { ReplaceText(m_objectName, text); }
  const char* GetObjectName() const { return m_objectName; }
  void SetPartNumber(const char* text) { ReplaceText(m_partNumber, text); }
  const char* GetPartNumber() const { return m_partNumber; }
  // The part number read from a part component's own file (owned, or null),
  // and whether that file was already tried.
  const char* GetFilePartNumber() const { return m_filePartNumber; }
  void SetFilePartNumber(char* owned);
  // A null GetFilePartNumber() is ambiguous by itself. This flag separates a file not yet opened
  // for its number from one that was tried without giving any.
  bool IsFilePartNumberTried() const { return m_filePartNumberTried != 0; }
  void SetDescription(const char* text) { ReplaceText(m_description, text); }
  const char* GetDescription() const { return m_description; }
  char* GetVersionText() const;          // new text (malloc)
  unsigned char* GetDocumentId() const;  // new 17 bytes (malloc) or null
  bool HasFirstComponentPosition() const;

  // Visual attributes.
  void GetColor(int out[3]) const;
  void SetColor(const int in[3]);
  unsigned char GetVisualFlagByte() const { return m_visualFlag; }
  void SetVisualFlagByte(unsigned char b) { m_visualFlag = b; }
  // Stored line types lie in 0 to 255, so here -1 can mean nothing but a null node.
  static int GetLineType(const CC5ProdAsm* node) { return node != nullptr ? node->m_lineType : -1; }
  int GetLineType() const { return m_lineType; }
  void SetLineType(int v) {
    // Values out of range are dropped, not clamped: 300 leaves the old type in place. Without the
    // test the cast would turn 256 into 0.
    if (v >= 0 && v <= 255) m_lineType = static_cast<unsigned char>(v);
  }
  static int GetLineThickness(const CC5ProdAsm* node) { return node != nullptr ? node->m_lineThickness : -1; }
  int GetLineThickness() const { return m_lineThickness; }
  void SetLineThickness(int v) {
    // Same rule as for the line type. HasLineThickness() stays as it was, so set it separately.
    if (v >= 0 && v <= 255) m_lineThickness = static_cast<unsigned char>(v);
  }
  unsigned char HasLineType() const { return m_hasLineType; }
  void SetHasLineType(unsigned char b) { m_hasLineType = b; }
  unsigned char HasLineThickness() const { return m_hasLineThickness; }
  void SetHasLineThickness(unsigned char b) { m_hasLineThickness = b; }
  unsigned char HasAsmRecord() const { return m_hasAsmRecord; }
  void SetHasAsmRecord(unsigned char b) { m_hasAsmRecord = b; }
  unsigned char HasGlobalRecord() const { return m_hasGlobalRecord; }
  void SetHasGlobalRecord(unsigned char b) { m_hasGlobalRecord = b; }

  // Representations.
  void AddRepresentation(const char* path, const char* name);
  void AddRepresentationText(const char* text);
  void SetRepresentationCapacity(int n) {
    // The capacity can change only while the id array does not exist yet, which keeps it from
    // drifting away from an array already allocated. Setting 5 and then 8 before that leaves 8,
    // and 0 or a negative number is ignored.
    if (n >= 1 && m_repIds == nullptr) m_repCapacity = n;
  }
  void SetRepresentationDocPropId(int index, int id);
  int GetRepresentationDocPropId(int index) const;
  // Counts the paths. Names and texts sit in vectors of their own, so this number says nothing
  // about their lengths.
  static int GetRepCount(const CC5ProdAsm* node) { return node != nullptr ? static_cast<int>(node->m_repPaths.GetCount()) : 0; }
  int GetRepCount() const { return static_cast<int>(m_repPaths.GetCount()); }
  const char* GetRepPath(int index) const;
  const char* GetRepName(int index) const;
  const char* GetRepText(int index) const;
  int GetDefaultRepIndex() const { return m_defaultRep; }
  // Stored without a range check. The start value -1 is not a valid index, so test for it before
  // passing the result to GetRepPath.
  void SetDefaultRepIndex(int index) { m_defaultRep = index; }

  // Material, annotation, preview.
  static int GetMaterialIndex(const CC5ProdAsm* node) { return node != nullptr ? node->m_materialIndex : -1; }
  int GetMaterialIndex() const { return m_materialIndex; }
  void SetMaterialIndex(int index) { m_materialIndex = index; }
  CC5DocProp* GetMaterialDocProp() const { return m_materialDocProp; }
  void SetMaterialDocProp(CC5DocProp* d) { m_materialDocProp = d; }
  CC5DocProp* GetOwnerDocProp() const { return m_ownerDocProp; }
  void SetOwnerDocProp(CC5DocProp* d) { m_ownerDocProp = d; }
  void SetPreview(const unsigned char* bytes, int size) {
    // Keeps the pointer and copies nothing, so the bytes must stay alive for as long as GetPreview
    // may hand them out.
    m_preview = bytes;
    m_previewSize = size;
  }
  int GetPreview(const unsigned char*& bytes) const {
    // Before any SetPreview the caller's pointer becomes null and the returned size is 0.
    bytes = m_preview;
    return m_previewSize;
  }
  // The structure flag byte: 1 for every node the product reader makes.
  unsigned char GetStateFlag() const { return m_stateFlag; }
  unsigned char IsIndexBuilt() const { return m_indexBuilt; }
  // Changes the flag alone. The entries of the tag index are neither added nor removed by it.
  void SetIndexBuilt(unsigned char b) { m_indexBuilt = b; }

  // Plain fields read and written by the product reader.
  unsigned char IsShown() const { return m_shown; }
  void SetShown(unsigned char b) { m_shown = b; }
  unsigned char IsPickable() const { return m_pickable; }
  void SetPickable(unsigned char b) { m_pickable = b; }
  unsigned char IsActive() const { return m_active; }
  void SetActive(unsigned char b) { m_active = b; }
  int GetLayer() const { return m_layer; }
  void SetLayer(int v) { m_layer = v; }
  int GetTransparency() const { return m_transparency; }
  void SetTransparency(int v) { m_transparency = v; }
  unsigned char GetTransparencyKind() const { return m_transparencyKind; }
  void SetTransparencyKind(unsigned char b) { m_transparencyKind = b; }
  unsigned char HasColor() const { return m_hasColor; }
  void SetHasColor(unsigned char b) { m_hasColor = b; }
  unsigned char HasPlacement() const { return m_hasPlacement; }
  void SetHasPlacement(unsigned char b) { m_hasPlacement = b; }
  unsigned char IsInitialPlacementSet() const { return m_initialPlacementSet; }
  void SetInitialPlacementSet(unsigned char b) { m_initialPlacementSet = b; }
  unsigned char IsPlaceholderCopy() const { return m_placeholderCopy; }
  void SetPlaceholderCopy(unsigned char b) { m_placeholderCopy = b; }
  unsigned char IsReleaseKnown() const { return m_releaseKnown; }
  void SetReleaseKnown(unsigned char b) { m_releaseKnown = b; }
  unsigned char IsDocumentLoaded() const { return m_documentLoaded; }
  void SetDocumentLoaded(unsigned char b) { m_documentLoaded = b; }
  unsigned char IsStoredInProduct() const { return m_storedInProduct; }
  void SetStoredInProduct(unsigned char b) { m_storedInProduct = b; }
  int GetOwnId() const { return m_ownId; }
  void SetOwnId(int v) { m_ownId = v; }
  // The number the top-level reader gave the referenced product document; -1 otherwise.
  int GetComponentNumber() const { return m_componentNumber; }
  void SetComponentNumber(int v) { m_componentNumber = v; }
  int GetReferenceTag() const { return m_referenceTag; }
  void SetReferenceTag(int v) { m_referenceTag = v; }
  int GetInstanceNumber() const { return m_instanceNumber; }
  void SetInstanceNumber(int v) { m_instanceNumber = v; }
  int GetKind() const { return m_kind; }
  void SetKind(int v) { m_kind = v; }
  CC5SpecObject* GetInstanceObject() const { return m_instanceObject; }
  void SetInstanceObject(CC5SpecObject* o) { m_instanceObject = o; }
  CC5SpecBlock* GetDrawingBlock() const { return m_drawingBlock; }
  void SetDrawingBlock(CC5SpecBlock* b) { m_drawingBlock = b; }
  CC5SpecBlock* GetTolerancingBlock() const { return m_tolerancingBlock; }
  void SetTolerancingBlock(CC5SpecBlock* b) { m_tolerancingBlock = b; }
  CC5SpecBlock* GetMaterialBlock() const { return m_materialBlock; }
  void SetMaterialBlock(CC5SpecBlock* b) { m_materialBlock = b; }
  CC5ProdApp* GetOwningReader() const { return m_owningReader; }
  void SetOwningReader(CC5ProdApp* r) { m_owningReader = r; }
  unsigned int GetUtf8Flag() const { return m_utf8; }
  void SetUtf8Flag(unsigned int v) { m_utf8 = v; }
  int GetRelationCount() const { return m_relationCount; }
  void SetRelationCount(int v) { m_relationCount = v; }
  int GetLiteralCount() const { return m_literalCount; }
  void SetLiteralCount(int v) { m_literalCount = v; }
  // Made on first use: most nodes never hold literals.
  CUtTValMap<int>& LiteralMap() {
    // Even a plain lookup allocates the map here. To learn whether there are literals,
    // GetLiteralCount() reads a separate field without that cost, but whoever fills the map has to
    // keep that count up to date.
    if (!m_literals) m_literals = std::make_unique<CUtTValMap<int>>();
    return *m_literals;
  }
  // This and the two accessors below hand out the container itself, so callers add and remove
  // entries directly and the node is not told.
  std::map<std::string_view, CC5ProdAsmProperty*>& Properties() { return m_properties; }
  CUtTValBaseVector<CC5ProdAsmVisualRecord*>& OwnVisualRecords() { return m_ownVisual; }
  CUtTValBaseVector<CC5ProdAsmVisualRecord*>& RootVisualRecords() { return m_rootVisual; }

 private:
  // Takes the field by reference because the pointer itself is replaced, not just the characters
  // behind it.
  static void ReplaceText(char*& field, const char* text);
  void SetIdPath(int count, const int* ids);
  void BuildTagIndex();
  CUtTValMap<CC5ProdAsm*>& TagIndex() {
    // Makes an empty map and fills nothing. Whether the index has content is what m_indexBuilt
    // records, so an existing map does not prove a built index.
    if (!m_tagIndex) m_tagIndex = std::make_unique<CUtTValMap<CC5ProdAsm*>>();
    return *m_tagIndex;
  }

  // Keys are views into the names and values are raw pointers, so destroying or clearing the map
  // frees no property by itself.
  std::map<std::string_view, CC5ProdAsmProperty*> m_properties;  // keys: the properties' names
  unsigned int m_utf8 = 0;
  CUtTValBaseVector<CC5ProdAsmVisualRecord*> m_ownVisual{CUtEmptyStart{}};
  CUtTValBaseVector<CC5ProdAsmVisualRecord*> m_rootVisual{CUtEmptyStart{}};
  std::int32_t m_relationCount = 0;
  std::int32_t m_literalCount = 0;
  std::unique_ptr<CUtTValMap<int>> m_literals;  // null until LiteralMap()
  std::int32_t m_previewSize = 0;
  // m_documentLoaded starts at 1, unlike its neighbours, so a node counts as loaded until a reader
  // clears the flag.
  unsigned char m_releaseKnown = 0, m_documentLoaded = 1, m_storedInProduct = 0;
  unsigned char m_hasColor = 0, m_transparencyKind = 0;
  // Neither placement array has a start value here, unlike the fields around them, so a
  // constructor must fill both before a getter reads them.
  double m_placement[12];
  double m_initialPlacement[12];
  unsigned char m_initialPlacementSet = 0;
  std::int32_t m_color[3] = {255, 255, 255};
  // Starts at -1, which keeps layer 0 distinct from a layer that was not set.
  std::int32_t m_layer = -1;
  std::int32_t m_transparency = 0;
  char* m_filePath = nullptr;
  char* m_instanceName = nullptr;
  char* m_objectName = nullptr;
  char* m_partNumber = nullptr;
  char* m_filePartNumber = nullptr;
  unsigned char m_filePartNumberTried = 0;
  char* m_description = nullptr;
  CC5SpecObject* m_productInfo = nullptr;
  std::int32_t m_ownId = -1;
  // Plain pointers without ownership, so a child must outlive the last use of this list.
  CUtTValBaseVector<CC5ProdAsm*> m_children{CUtEmptyStart{}};
  const unsigned char* m_preview = nullptr;
  std::int32_t m_kind = 0;
  unsigned char m_pickable = 1, m_shown = 1, m_active = 1;
  std::int32_t m_referenceTag = -1;
  std::int32_t m_instanceNumber = -1;
  // The same start value as flagByte in CC5ProdAsmVisualRecord. Keep the two in step, as with the
  // white default colour.
  unsigned char m_visualFlag = 255;
  unsigned char m_hasLineType = 0, m_hasLineThickness = 0, m_placeholderCopy = 0, m_hasPlacement = 0;
  CC5SpecBlock* m_drawingBlock = nullptr;
  CC5SpecBlock* m_tolerancingBlock = nullptr;
  CC5DocProp* m_ownerDocProp = nullptr;
  CC5SpecBlock* m_materialBlock = nullptr;
  std::int32_t m_embeddedTag = -1;
  std::int32_t m_materialIndex = -1;
  CUtTValBaseVector<char*> m_repPaths{CUtEmptyStart{}};
  CUtTValBaseVector<char*> m_repNames{CUtEmptyStart{}};
  CUtTValBaseVector<char*> m_repTexts{CUtEmptyStart{}};
  std::int32_t m_defaultRep = -1;
  CC5ProdApp* m_owningReader = nullptr;
  signed char m_loadStatus = 0;
  char* m_latin1Path = nullptr;
  std::unique_ptr<CUtTValMap<CC5ProdAsm*>> m_tagIndex;  // null until the index is asked for
  CC5DocProp* m_materialDocProp = nullptr;
  // One byte is enough because the setters let through 0 to 255. The getters widen to int so that
  // the static forms can return -1.
  unsigned char m_lineType = 0, m_lineThickness = 0;
  std::int32_t m_docPropIndex = -1;
  std::int32_t m_repCapacity = 0;
  std::int32_t* m_repIds = nullptr;
  CC5ProdApp* m_parentReader = nullptr;
  unsigned char m_indexBuilt = 0, m_instanceNameSet = 0;
  // Count and array belong together: GetLastPathId indexes m_ids by m_idCount without testing the
  // pointer, so update both at once.
  std::int32_t m_idCount = 0;
  std::int32_t* m_ids = nullptr;
  CC5SpecObject* m_instanceObject = nullptr;
  unsigned char m_hasAsmRecord = 0, m_hasGlobalRecord = 0;
  std::int32_t m_componentNumber = -1;
  // Has a getter but no setter in the class.
  unsigned char m_stateFlag = 1;
};
