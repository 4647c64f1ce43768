// Body handles: a sheet body groups shells, a solid body groups lumps (or makes
// a volume); both then take the body's attributes and visual data.
#pragma once

#include <memory>

#include "catv5/CK7REntities.h"
#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

class K7RBodyTess;
class K7RBoundingBox;
class K7RCGRAnnotation;
class K7RCGRViewPlane;
class K7RMaterial;

class CATV5_API CK7RSheetBody : public CK7RBody {
public:
  CK7RSheetBody();
  // Bound to a document handle (part, or CGR with body id -1) and a body of it.
  CK7RSheetBody(void* documentHandle, int bodyId);
  CK7RSheetBody(const CK7RSheetBody&);
  CK7RSheetBody& operator=(const CK7RSheetBody&);
  ~CK7RSheetBody() override;

  // The body id or a negative code; box and name may be null.
  int CreateEntity(int shellCount, int* shellIds, K7RBoundingBox* box, const char* entityName);

  int SetColor(const K7RColor& color) override;
  int SetVisibility(K7RVisibility visibility) override;
  int SetVisualData(K7RBodyTess* tessellation) override;
  int SetLayer(int layer, const char* layerName) override;
  int AddToSelectionSet(const int& setId) override;
  int SetEdgeLineType(const int& lineType);
  int SetEdgeLineThickness(const int& thickness);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* publicationName);
  int SetTransparency(const int& transparency);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RSolidBody : public CK7RBody {
public:
  CK7RSolidBody();
  CK7RSolidBody(void* documentHandle, int bodyId);
  CK7RSolidBody(const CK7RSolidBody&);
  CK7RSolidBody& operator=(const CK7RSolidBody&);
  ~CK7RSolidBody() override;

  // The body id or a negative code; volume writes a generative-shape volume.
  int CreateEntity(int lumpCount, int* lumpIds, K7RBoundingBox* box, const char* entityName, bool volume);

  int SetColor(const K7RColor& color) override;
  int SetVisibility(K7RVisibility visibility) override;
  int SetVisualData(K7RBodyTess* tessellation) override;
  int SetLayer(int layer, const char* layerName) override;
  int AddToSelectionSet(const int& setId) override;
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* publicationName);
  int SetTransparency(const int& transparency);
  // The number of the new view plane, or a negative code.
  int CreateCGRAnnotViewPlane(K7RCGRViewPlane* viewPlane);
  int SetCGRAnnotation(K7RCGRAnnotation* annotation);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};
