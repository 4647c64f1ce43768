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

class CATV5_API CK7RCATProduct {
public:
  CK7RCATProduct();
  CK7RCATProduct(const CK7RCATProduct&);
  virtual ~CK7RCATProduct();
};

class CATV5_API CK7RCATCgr {
public:
  CK7RCATCgr();
  CK7RCATCgr(const CK7RCATCgr&);
  virtual ~CK7RCATCgr();
};
