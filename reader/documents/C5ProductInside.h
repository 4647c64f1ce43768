// The reader's product document: a CATProduct opened from a file (it owns its
// product application, root node and block table), or a light object for one
// node of an opened product's structure (it owns nothing). Every query answers
// its default for an object without a node.
#pragma once

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5Product.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/file/V5FileContext.h"
#include "reader/product/features/CC5AssemblyConstraint.h"
#include "reader/product/features/CC5AssemblyJoint.h"
#include "reader/product/features/CC5Scene.h"
#include "reader/product/features/CC5SectionPlane.h"

class CC5ProdApp;
class CC5ProdAsm;
class CC5PartProductInfo;
class CC5TPSSetInside;
class CC5NamedView;
class CC5MaterialFeature;
class CC5PublicationManagerInside;
class CC5UserParameter;
class CC5DesignTableInside;
class CC5OverrideManager;
struct CC5BomRecord;
struct CC5ProdAsmVisualRecord;

// Representation kind of a path by its extension, without regard to case:
// 1 ".cgr", 2 ".model", 3 ".igs", 4 ".iges", 5 any other, 0 without one.
int CC5RepresentationKind(const char* path);
// Whether two placements of 12 values differ: some element by 1e-8 or more.
bool CC5PlacementsDiffer(const double a[12], const double b[12]);

class CC5ProductInside : public CC5Product {
 public:
  // Opens the product at path (type -3 is identified and written back; any
  // type other than 1 leaves an empty object). A reader error while loading
  // becomes last error 2100; the object keeps what it read.
  CC5ProductInside(const char* path, int* type, const CC5ReadOptions* options, int mode);
  // An object for a node of a loaded product (owns nothing).
  CC5ProductInside(CC5ProdAsm* node, CC5ProdApp* application);
  ~CC5ProductInside() override;
  CC5ProductInside(const CC5ProductInside&) = delete;
  CC5ProductInside& operator=(const CC5ProductInside&) = delete;

  int GetComponentCount() const;
  // A new object for child index of the node (the caller deletes it); null
  // outside 0..count-1.
  CC5ProductInside* GetComponent(int index) const;
  // 1 product, 2 component stored in the product, 3 part, 0 document link not
  // found; -1 without node.
  int GetComponentType() const;
  // The component number the product application gave the node; -1 without.
  int GetComponentNumber() const;
  // The file path of the node's document; status -1 when that document was
  // not found when the product loaded, else 0.
  const char* GetFilePath(int* status) const;
  const char* GetPartNumber() const;
  const char* GetInstanceName() const;
  const char* GetInstanceDescription() const;
  // A new info object (the caller deletes it), or null (no node, last error 1002).
  CC5PartProductInfo* GetPartProductInfo() const;
  int IsLoaded() const { return m_loaded != 0 ? 1 : 0; }
  // Whether a reader error ended the load (the constructor stored 2100).
  bool ReadFailed() const { return m_readFailed != 0; }
  // A new text (malloc): the document's release, or "Unknown Version".
  char* GetVersionText() const;
  int GetLayer() const;
  int IsActive() const;
  int IsShown() const;
  int GetNodeFlag() const;
  int GetReferenceInfo(int* word) const;
  // A new 16-character text (malloc) identifying the referenced document: 1 when found.
  int GetDocumentIdentifier(char** text) const;
  // The node's user properties as new records (CC5FreeBomRecords): 1, 0 when
  // the array cannot be allocated; a count of 0 leaves *records untouched.
  int GetProperties(int* count, CC5BomRecord** records) const;

  // Representations.
  int GetRepresentationCount() const;
  const char* GetRepresentationAt(int index, int* isDefault, int* word) const;
  const char* GetRepresentation(int* kind, int* status) const;
  int GetRepresentationTexts(char** title, int* count, char*** names) const;
  int HasPositionedRepresentations(int* flag) const;

  // The node's own overrides: those of its last override entry (the one the
  // top product's pass made). 1 when set, else 0.
  int GetColor(int rgb[3]) const;
  int GetTransparency(int* value) const;
  int GetLineType(int* value) const;
  int GetLineThickness(int* value) const;
  // The show byte of the last entry; 1 without entries.
  int GetShow() const;
  // Identity, then the matrix of the last entry when there is one.
  void GetTransformation(double out[12]) const;
  // Overrides this node applies to a sub-component: 1 set, 18 none (or the
  // node itself), 0 without node or sub-component.
  int GetComponentColor(const CC5Product* sub, int rgb[3]) const;
  int GetComponentTransparency(const CC5Product* sub, int* value) const;
  int GetComponentLineType(const CC5Product* sub, int* value) const;
  int GetComponentLineThickness(const CC5Product* sub, int* value) const;
  int GetComponentTransformation(const CC5Product* sub, double matrix[12]) const;
  int GetComponentShow(const CC5Product* sub, unsigned char* shown) const;
  // A new override manager for the node (the caller deletes it): 1 when it
  // lists overrides, else it is released and 0 with null.
  int GetOverrideManager(CC5OverrideManager** manager) const;
  // The node's two placements and whether they differ; 1, or 0 without node.
  int GetPositions(double second[12], int* differ, double first[12]) const;
  // The node's instance id path (new[], the caller deletes it); true when not empty.
  bool GetInstancePath(int* count, int** ids) const;
  int GetLastInstanceId() const;
  int Unused(int, int) const { return -1; }

  // The product's or component's 3D annotation set, made on the first call
  // and kept by the object (released with it); null when there is none.
  CC5TPSSetInside* CreateAnnotationSet();
  // A new annotation set for the node, the caller's to delete; null when the
  // reader has a last error other than 2009 or the node has no annotations.
  CC5TPSSetInside* GetAnnotationSet() const;

  // The section-plane factory over the application's section and simulation
  // blocks (a new object the caller releases): 1, or 0 with null when either
  // block is missing.
  int GetSectionPlaneFactory(CC5SectionPlaneFactory*& factory) const {
    return CC5CreateSectionPlaneFactory(m_application, factory);
  }

  // The scenes manager over the application's product and scene blocks (a
  // new object the caller releases): false with null when they are missing.
  bool GetScenesManager(CC5ScenesManager*& manager) const {
    return CC5CreateScenesManager(m_application, m_node, manager);
  }

  // The assembly joint manager of the node (a new object the caller
  // releases): false with null when there is none.
  bool GetAssemblyJointManager(CC5AssemblyJointManager*& manager) const {
    return CC5CreateAssemblyJointManager(m_application, m_node, manager);
  }

  // Named views: the cameras the application numbered in its camera block;
  // view index is a new object the caller deletes, null for an index out of
  // range or without the camera and product blocks. The current view: the
  // first camera of the startup camera block, else its first "CATCameraFeat"
  // object: 1 with a new view, 0 with null.
  int GetNamedViewCount() const;
  CC5NamedView* GetNamedView(int index) const;
  int GetCurrentView(CC5NamedView** out) const;
  // The node's applied material as a new material feature the caller
  // deletes; null when the node has none.
  CC5MaterialFeature* GetMaterial() const;
  // The assembly constraint manager of the node (a new object the caller
  // releases): 1, or 0 with null when there is none or it counts no entry.
  int GetConstraintManager(CC5ConstraintManager*& manager) const {
    return CC5CreateConstraintManager(m_application, m_node, manager);
  }

  // A new publication manager over the node's reference object (the caller
  // deletes it): true when it holds publications, else it is released and
  // false (reader/knowledge/).
  bool GetPublicationManager(CC5PublicationManagerInside** out);
  // The node's user parameters (its literals): 1 with the count.
  int GetParameterCount(int* count) const;
  // A new user parameter for the index-th one (the caller deletes it): 1; 0
  // when there is none under that index; 4 when its tag is neither a feature
  // nor a literal of the application's product block.
  int GetParameter(int index, CC5UserParameter** out) const;
  // The design tables of the node's relation sets (0 without product block)
  // and a new one by index (null when there is none under that index).
  int GetDesignTableCount() const;
  CC5DesignTableInside* GetDesignTable(int index) const;
  CC5ProdAsm* GetNode() const { return m_node; }
  CC5ProdApp* GetApplication() const { return m_application; }
  // The node of a product object (null for none or another class).
  static CC5ProdAsm* NodeOf(const CC5Product* product);
  const V5FileContext* GetFileContext() const { return m_context; }

 private:
  // The node's last override entry, or null.
  const CC5ProdAsmVisualRecord* LastEntry() const;
  // The last entry of this node's list that targets sub (not the node
  // itself), or null.
  const CC5ProdAsmVisualRecord* LastEntryFor(const CC5Product* sub) const;

  CC5ProdApp* m_application = nullptr;
  CC5ProdAsm* m_node = nullptr;
  char* m_path = nullptr;
  unsigned char m_loaded = 0;
  unsigned char m_readFailed = 0;
  CC5BlockHolder m_holder;
  V5FileContext* m_context = nullptr;
  int m_option11 = 0;
  // Set by the file-opening constructor only: the object owns the application,
  // the root node, the path copy, the block table and the file context.
  bool m_ownsDocument = false;
  CC5Object* m_annotationSet = nullptr;
};
