// A CATProduct the reader opened, or one component of its structure: the
// public face of the reader's product documents. What CC5OpenProductDocument
// and the manager's OpenProduct hand out turns into a CC5Product* with
// dynamic_cast; GetComponent makes the objects of its components.
//
// Every query answers its default (0, null, -1 where said) for an object that
// has no structure node, e.g. a file that did not open as a product.
// Placements are 12 doubles: the three axis directions (rows of the
// rotation), then the origin.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5AssemblyJointManager;
class CC5ConstraintManager;
class CC5DesignTable;
class CC5MaterialFeature;
class CC5NamedView;
class CC5OverrideManager;
class CC5PartProductInfo;
class CC5PublicationManager;
class CC5ScenesManager;
class CC5SectionPlaneFactory;
class CC5TPSSet;
class CC5UserParameter;
struct CC5BomRecord;

class CATV5_API CC5Product : public CC5Object {
public:
  ~CC5Product() override = default;
  CC5Product(const CC5Product&) = delete;
  CC5Product& operator=(const CC5Product&) = delete;

  // Structure.
  int GetComponentCount() const;
  // A new object for child index (0..count-1) of the node; the caller deletes it.
  CC5Product* GetComponent(int index) const;
  // 1 product, 2 component stored in the product, 3 part; -1 without node.
  int GetComponentType() const;
  // The number the product application gave the node; -1 without.
  int GetComponentNumber() const;
  // The file of the document the node refers to; status -1 when that file was
  // not found when the product loaded, else 0.
  const char* GetFilePath(int* status) const;
  // Texts owned by the node. A part component's part number, which its
  // instance does not hold, is read from the part's file on the first call
  // (null when that file was not found or does not open).
  const char* GetPartNumber() const;
  const char* GetInstanceName() const;
  const char* GetInstanceDescription() const;
  // A new properties object the caller deletes, or null.
  CC5PartProductInfo* GetPartProductInfo() const;
  // The node's user properties as new records (the caller frees them with
  // CC5FreeBomRecords): 1, 0 when the array cannot be made. A count of 0
  // leaves *records untouched.
  int GetProperties(int* count, CC5BomRecord** records) const;
  // User parameters: the count (1); a new parameter the caller deletes (1; 0
  // without one under that index; 4 when its object is not in the feature block).
  int GetParameterCount(int* count) const;
  int GetParameter(int index, CC5UserParameter** parameter) const;
  int GetDesignTableCount() const;
  // A new design table the caller deletes, or null.
  CC5DesignTable* GetDesignTable(int index) const;

  // Representations. Paths are owned by the node.
  int GetRepresentationCount() const;
  // Path of representation index; isDefault 1 for the default one; word the
  // representation's document-properties id when non-zero. Null past the count.
  const char* GetRepresentationAt(int index, int* isDefault, int* word) const;
  // The default representation's path, with its kind (1 cgr, 2 model, 3 igs,
  // 4 iges, 5 other, 0 no extension) and status (0 the file exists, -1 not).
  const char* GetRepresentation(int* kind, int* status) const;
  // The referenced document's title and the representations' names (new
  // texts and a new array: the caller frees each with CC5FreeBuffer): 1; 0
  // without node or document properties; 11 when the array cannot be made.
  int GetRepresentationTexts(char** title, int* count, char*** names) const;
  // flag 1 when the node's first component carries a positioned representation: 1.
  int HasPositionedRepresentations(int* flag) const;

  // Placement in the parent product: the current one (second) and the one
  // first read (first), and whether they differ (1e-8 or more): 1, 0 without node.
  int GetPositions(double second[12], int* differ, double first[12]) const;
  // The node's path of instance ids (new[]: the caller deletes it); true when not empty.
  bool GetInstancePath(int* count, int** ids) const;
  int GetLastInstanceId() const;
  // For a product node: *word and the result are its two reference words; 0 otherwise.
  int GetReferenceInfo(int* word) const;
  int GetLayer() const;
  int IsActive() const;
  int IsShown() const;
  int GetNodeFlag() const;
  int IsLoaded() const;
  // New text (CC5FreeBuffer): the document's release, or "Unknown Version".
  char* GetVersionText() const;
  // New 16-character text (CC5FreeBuffer) identifying the referenced document: 1 when found.
  int GetDocumentIdentifier(char** text) const;
  // The node's applied material (new, the caller deletes it), or null.
  CC5MaterialFeature* GetMaterial() const;

  // The node's own display overrides, as the top product gives them. Each
  // answers 1 when the override is set, else 0.
  int GetColor(int rgb[3]) const;
  int GetTransparency(int* value) const;
  int GetLineType(int* value) const;
  int GetLineThickness(int* value) const;
  // 1 shown, 0 hidden; 1 without overrides.
  int GetShow() const;
  // The node's placement as the top product sees it; identity without overrides.
  void GetTransformation(double matrix[12]) const;

  // Overrides this node applies to one of its sub-components (an object made
  // by GetComponent at any depth below it): 1 when set, 18 when none applies
  // (or the sub-component is the node itself), 0 without node or sub-component.
  int GetComponentColor(const CC5Product* sub, int rgb[3]) const;
  int GetComponentTransparency(const CC5Product* sub, int* value) const;
  int GetComponentLineType(const CC5Product* sub, int* value) const;
  int GetComponentLineThickness(const CC5Product* sub, int* value) const;
  // All zeros when none applies.
  int GetComponentTransformation(const CC5Product* sub, double matrix[12]) const;
  int GetComponentShow(const CC5Product* sub, unsigned char* shown) const;

  // Views: a new view the caller deletes, or null.
  int GetNamedViewCount() const;
  CC5NamedView* GetNamedView(int index) const;
  // The startup view: 1 with a new view, 0 with null.
  int GetCurrentView(CC5NamedView** view) const;
  // The node's annotations: a new set the caller deletes, or null.
  CC5TPSSet* GetAnnotationSet() const;

  // Managers: each a new object the caller deletes.
  bool GetPublicationManager(CC5PublicationManager** manager) const;
  int GetConstraintManager(CC5ConstraintManager** manager) const;
  bool GetAssemblyJointManager(CC5AssemblyJointManager** manager) const;
  // 1 with a manager when the node applies overrides below it, else 0 and null.
  int GetOverrideManager(CC5OverrideManager** manager) const;
  bool GetScenesManager(CC5ScenesManager** manager) const;
  int GetSectionPlaneFactory(CC5SectionPlaneFactory** factory) const;
  // Always -1.
  int Unused(int a, int b) const;

protected:
  CC5Product() = default;
};
