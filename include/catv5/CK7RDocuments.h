// Document handles of the handle style: each acts on its own document.
#pragma once

#include "catv5/CK7REntities.h"
#include "catv5/Export.h"
#include "catv5/K7RForward.h"

// A part document of the handle style. Operations return 0, a count or id, or a
// negative code.
class CATV5_API CK7RCATPart {
public:
  CK7RCATPart();
  CK7RCATPart(const CK7RCATPart&);
  virtual ~CK7RCATPart();

  // Makes a handle of the given kind bound to this part (with the body id where
  // the kind takes one) and stores it in entity: 0, -12000 for an unknown kind
  // (entity null) or -12001 for a refused body (entity unchanged).
  virtual int CreateK7REntity(int entityType, CK7REntity*& entity, int bodyId) = 0;
  // Deletes the handle (its internal entity stays with the document) and nulls it.
  virtual int RemoveEntity(CK7REntity*& entity) = 0;
  virtual int SetDefaultPlanesOff() = 0;
  virtual int CreateBody(K7RBodyProp* properties, int parentBodyId) = 0;
  virtual int CreateLayers(int count, int* layerNumbers, char** layerNames) = 0;
  virtual int GetDatumElementID(char* datumLabel) = 0;
  virtual int CreateNamedView(K7RPartNamedView* view) = 0;
  virtual int SetPreview(char* bytes, int size) = 0;
  virtual int CreateSelectionSet(const char* name) = 0;
  virtual int CreateCapture(const K7RCapture* capture) = 0;
  virtual int UpdateCaptureWithBodies(int captureId, int count, const int* bodyIds) = 0;
  virtual int UpdateCaptureWithAnnotations(int captureId, int count, const int* annotationNumbers) = 0;
  virtual int PublishBody(int bodyId, const char* publicationName) = 0;
  virtual int CreateFilter(int layerCount, int* layerNumbers, char* filterName, K7RVisibility visibility) = 0;
  virtual int SetFileProperties(const K7RFileProperties& properties) = 0;
  virtual int SetParameterDetails(const K7RParameterSet& parameters) = 0;
  virtual int SetAnnotation(K7RDrwDatumTarget* annotation) = 0;
  virtual int SetAnnotation(K7RDrwDatumElement* annotation) = 0;
  virtual int SetAnnotation(K7RDrwRoughness* annotation) = 0;
  virtual int SetAnnotation(K7RDrwGeometricalTolerance* annotation) = 0;
  virtual int SetAnnotation(K7RDrwFlagNote* annotation) = 0;
  virtual int SetAnnotation(K7RDrwText* annotation) = 0;
};

// A product document of the handle style. Operations return 0, a count or
// index, or a negative code; those not available yet return -1.
class CATV5_API CK7RCATProduct {
public:
  CK7RCATProduct();
  CK7RCATProduct(const CK7RCATProduct&);
  virtual ~CK7RCATProduct();

  // An existing CATPart, CATProduct, CGR, IGES, STEP or model file as a new
  // component: its index, or -5104 (parent), -5002 (no path), -5102 (not
  // accessible) or the product's refusal.
  virtual int AddExistingComponent(char* path, K7RTransform* transform, int parentId) = 0;
  virtual int SetComponentColor(int componentId, const K7RColor& color) = 0;
  virtual int SetComponentVisibility(int componentId, K7RVisibility visibility) = 0;
  virtual int SetComponentTransparency(int componentId, const int& transparency) = 0;
  // -8002 for a line type outside 1..7.
  virtual int SetComponentLineType(int componentId, const int& lineType) = 0;
  // -8003 for a thickness outside 1..55.
  virtual int SetComponentLineThickness(int componentId, const int& lineThickness) = 0;
  virtual int SetComponentMaterial(int componentId, K7RMaterial* material) = 0;
  virtual int SetComponentProductProp(int componentId, const K7RFileProperties* properties) = 0;
  // -5107 for a null or empty name.
  virtual int SetComponentInstanceName(int componentId, const char* name) = 0;
  virtual int GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels) = 0;
  // -5008 for a colour value outside -1..255, or only some values -1.
  virtual int SetSubCompColor(int componentId, int subComponentId, const K7RColor& color) = 0;
  // -8000 for a transparency outside -1..255.
  virtual int SetSubCompTransparency(int componentId, int subComponentId, const int& transparency) = 0;
  virtual int SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility) = 0;
  // -8002 for a line type other than -1 outside 1..7.
  virtual int SetSubCompLineType(int componentId, int subComponentId, const int& lineType) = 0;
  // -8003 for a thickness other than -1 outside 1..55.
  virtual int SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness) = 0;
  // -6204 for a null transformation.
  virtual int SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform) = 0;
  // Frees what GetSubCompData handed out and nulls the pointers: 0.
  virtual int FreeSubCompData(int count, char*** names, int** ids, int** levels) = 0;
  virtual int SetFileProperties(const K7RFileProperties& properties) = 0;
  virtual int CreateNamedView(K7RProductNamedView* view) = 0;
  virtual int CreateSection(K7RSectionPlane* section) = 0;
  virtual int SetPreview(char* buffer, int size) = 0;
  virtual int CreateScene(const K7RScene* scene) = 0;
  // Copies the parameters into the product once: 0, -14000 (CGR) or -13000.
  virtual int SetParameterDetails(const K7RParameterSet& parameters) = 0;
  virtual int SetAnnotation(K7RDrwDatumTarget* annotation) = 0;
  virtual int SetAnnotation(K7RDrwDatumElement* annotation) = 0;
  virtual int SetAnnotation(K7RDrwRoughness* annotation) = 0;
  virtual int SetAnnotation(K7RDrwGeometricalTolerance* annotation) = 0;
  virtual int SetAnnotation(K7RDrwFlagNote* annotation) = 0;
  virtual int SetAnnotation(K7RDrwText* annotation) = 0;
};

class K7RRepCollection;

// A CGR document of the handle style.
class CATV5_API CK7RCATCgr {
public:
  CK7RCATCgr();
  CK7RCATCgr(const CK7RCATCgr&);
  virtual ~CK7RCATCgr();

  // Switches the writing of visualisation data on: 0.
  virtual int EnableVisualization() = 0;
  // 0, -5004 (visualisation off or a negative radius) or -5305 (a document
  // with representation collections).
  virtual int SetBoundingSphere(const K7RBoundingSphere& sphere) = 0;
  virtual int SetDefaultPlanesOff() = 0;
  // A curve (0), sheet body (1) or solid body (2) handle bound to this
  // document, stored in entity: 0, -12000 for another type (entity unchanged)
  // or -5603 (entity null) when it cannot be made.
  virtual int CreateK7RCGREntity(K7R_CGREntityType type, CK7REntity*& entity) = 0;
  // Deletes the handle (its internal entity stays with the document) and nulls it.
  virtual int RemoveEntity(CK7REntity*& entity) = 0;
  // A new collection of this document: 0, or -5603 (collection null).
  virtual int CreateK7RRepCollection(K7RRepCollection*& collection) = 0;
  // Deletes the handle (the collection stays with the document) and nulls it.
  virtual int RemoveRepCollection(K7RRepCollection*& collection) = 0;
};
