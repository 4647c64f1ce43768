// Implementations of the document handles. Each holds its document twice (as the
// kind's object and as the document object whose journal and fields it reads)
// and the module object that created it; it owns the document.
#pragma once

#include "catv5/CK7RDocuments.h"
#include "catv5/MerolinExtension.h"

class CCatiaV5File;
class CCatV5Module;
class CCatV5Product;

class CK7RCATPartInside : public CK7RCATPart {
public:
  CK7RCATPartInside() = default;
  ~CK7RCATPartInside() override;

  int CreateK7REntity(int entityType, CK7REntity*& entity, int bodyId) override;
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

  CCatiaV5File* m_part = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};

class CK7RCATProductInside : public CK7RCATProduct {
public:
  CK7RCATProductInside() = default;
  ~CK7RCATProductInside() override;

  // -11001 for a null or empty name, else the product's own result.
  int AddInstanceSpecAttribute(int componentId, const MerolinExtension::SPECAttributeType* attribute);

  CCatV5Product* m_product = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};

class CK7RCATCgrInside : public CK7RCATCgr {
public:
  CK7RCATCgrInside() = default;
  ~CK7RCATCgrInside() override;

  CCatiaV5File* m_cgr = nullptr;
  CCatiaV5File* m_document = nullptr;
  CCatV5Module* m_module = nullptr;
};
