// Implementations of the document handles. Each holds its document twice (as the
// kind's object and as the document object whose journal and fields it reads)
// and the module object that created it; it owns the document.
#pragma once

#include "catv5/CK7RDocuments.h"
#include "catv5/MerolinExtension.h"

// Declarations are enough for the pointers below, but a source file that deletes m_document needs
// the full class, or its destructor would not run.
class CCatiaV5File;
class CCatV5Module;
class CCatV5Product;

// The part handle, found again from an untyped pointer through the set of live part handles.
class CK7RCATPartInside : public CK7RCATPart {
public:
  CK7RCATPartInside();
  // Virtual, so deleting through a CK7RCATPart pointer also frees the document.
  ~CK7RCATPartInside() override;

  // The type indexes a table of 29 rows, so 0 to 28 are accepted; others return -12000 and null
  // the entity. A refused body id returns -12001 and leaves the entity alone: a point (type 0) on
  // body 3 of a part with two bodies is refused. Type 24 also records the body as owner of a solid
  // before the handle is made.
  int CreateK7REntity(int entityType, CK7REntity*& entity, int bodyId) override;
  // Deletes the handle, which must come from new as the factory's handles do. An internal entity
  // that its document has registered stays with the document.
  int RemoveEntity(CK7REntity*& entity) override;
  int SetDefaultPlanesOff() override;
  int CreateBody(K7RBodyProp* properties, int parentBodyId) override;
  int CreateLayers(int count, int* layerNumbers, char** layerNames) override;
  int GetDatumElementID(char* datumLabel) override;
  int CreateNamedView(K7RPartNamedView* view) override;
  int SetPreview(char* bytes, int size) override;
  int CreateSelectionSet(const char* name) override;
  int CreateCapture(const K7RCapture* capture) override;
  int UpdateCaptureWithBodies(int captureId, int count, const int* bodyIds) override;
  int UpdateCaptureWithAnnotations(int captureId, int count, const int* annotationNumbers) override;
  int PublishBody(int bodyId, const char* publicationName) override;
  int CreateFilter(int layerCount, int* layerNumbers, char* filterName, K7RVisibility visibility) override;
  int SetFileProperties(const K7RFileProperties& properties) override;
  int SetParameterDetails(const K7RParameterSet& parameters) override;
  int SetAnnotation(K7RDrwDatumTarget* annotation) override;
  int SetAnnotation(K7RDrwDatumElement* annotation) override;
  int SetAnnotation(K7RDrwRoughness* annotation) override;
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation) override;
  int SetAnnotation(K7RDrwFlagNote* annotation) override;
  int SetAnnotation(K7RDrwText* annotation) override;

  // Cast to the part class when a body id is checked; if that gives null, kinds that need a body
  // are refused.
  CCatiaV5File* m_part = nullptr;
  // The owning pointer, and the one new entities are bound to through the handle.
  CCatiaV5File* m_document = nullptr;
  // Not owned: the destructor leaves the module alone.
  CCatV5Module* m_module = nullptr;
};

// The product handle. It owns its document like the others but has no live check, so an untyped
// pointer cannot be recognised as one.
class CK7RCATProductInside : public CK7RCATProduct {
public:
  // Defaulted because there is no set to register in.
  CK7RCATProductInside() = default;
  ~CK7RCATProductInside() override;

  // -11001 for a null or empty name, else the product's own result.
  int AddInstanceSpecAttribute(int componentId, const MerolinExtension::SPECAttributeType* attribute);

  int AddExistingComponent(char* path, K7RTransform* transform, int parentId) override;
  int SetComponentColor(int componentId, const K7RColor& color) override;
  int SetComponentVisibility(int componentId, K7RVisibility visibility) override;
  int SetComponentTransparency(int componentId, const int& transparency) override;
  int SetComponentLineType(int componentId, const int& lineType) override;
  int SetComponentLineThickness(int componentId, const int& lineThickness) override;
  int SetComponentMaterial(int componentId, K7RMaterial* material) override;
  int SetComponentProductProp(int componentId, const K7RFileProperties* properties) override;
  int SetComponentInstanceName(int componentId, const char* name) override;
  int GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) override;
  int SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) override;
  int SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) override;
  int SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) override;
  int SetSubCompLineType(int componentId, int subComponentId, const int& lineType) override;
  int SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) override;
  int SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) override;
  int FreeSubCompData(int count, char*** names, int** ids, int** levels) override;
  // Works on m_document, as SetPreview does, and not on m_product.
  int SetFileProperties(const K7RFileProperties& properties) override;
  int CreateNamedView(K7RProductNamedView* view) override;
  int CreateSection(K7RSectionPlane* section) override;
  int SetPreview(char* buffer, int size) override;
  int CreateScene(const K7RScene* scene) override;
  int SetParameterDetails(const K7RParameterSet& parameters) override;
  int SetAnnotation(K7RDrwDatumTarget* annotation) override;
  int SetAnnotation(K7RDrwDatumElement* annotation) override;
  int SetAnnotation(K7RDrwRoughness* annotation) override;
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation) override;
  int SetAnnotation(K7RDrwFlagNote* annotation) override;
  int SetAnnotation(K7RDrwText* annotation) override;

  // While this is null, AddInstanceSpecAttribute returns -5603 for a valid name.
  CCatV5Product* m_product = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};

// The CGR handle. Its curves bind to m_document and remember that document's life number, so they
// can tell when closing the handle has ended it.
class CK7RCATCgrInside : public CK7RCATCgr {
public:
  CK7RCATCgrInside();
  ~CK7RCATCgrInside() override;

  int EnableVisualization() override;
  int SetBoundingSphere(const K7RBoundingSphere& sphere) override;
  int SetDefaultPlanesOff() override;
  // Takes curve, sheet body and solid body; other types return -12000.
  int CreateK7RCGREntity(K7R_CGREntityType type, CK7REntity*& entity) override;
  int RemoveEntity(CK7REntity*& entity) override;
  int CreateK7RRepCollection(K7RRepCollection*& collection) override;
  int RemoveRepCollection(K7RRepCollection*& collection) override;

  // Cleared but not deleted by the destructor, since m_document owns the same object.
  CCatiaV5File* m_cgr = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};

namespace catv5::handles {

// Whether an untyped pointer is a part (or CGR) handle alive now: the handles
// register themselves while they live, so that a pointer of the other kind, a
// closed handle or any other pointer is told apart without a cast.
bool IsLivePartHandle(const void* handle);
// The two kinds have separate sets, so a live part handle gives false here, as null does.
bool IsLiveCgrHandle(const void* handle);

}  // namespace catv5::handles
