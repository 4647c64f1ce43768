// Axis-system and cloud handles: an axis system (origin and three orthogonal
// axes), a point cloud and a triangle mesh of a CATPart, with their graphic
// attributes, publications and selection-set memberships.
#pragma once

#include <memory>

#include "catv5/CK7REntities.h"
#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

class K7RCloudBody;
class K7RCloudPolygon;

class CATV5_API CK7RAxisSystem : public CK7RGeom {
public:
  CK7RAxisSystem();
  // Bound to the part of a part handle and one of its bodies (-1: none).
  CK7RAxisSystem(void* partHandle, int bodyId);
  CK7RAxisSystem(const CK7RAxisSystem&);
  CK7RAxisSystem& operator=(const CK7RAxisSystem&);
  ~CK7RAxisSystem() override;

  // The entity id, or -1, -5201 (axes not orthogonal) or -12003. inBody asks
  // for the feature to go into the body rather than the part's own list.
  int CreateEntity(K7RVector origin, K7RVector xAxis, K7RVector yAxis, K7RVector zAxis, const char* name,
                   bool inBody);

  int AddToSelectionSet(const int& setId);
  int SetColor(K7RColor color);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetPublication(const char* publicationName);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RCloudOfPoint : public CK7RGeom {
public:
  CK7RCloudOfPoint();
  CK7RCloudOfPoint(void* partHandle, int bodyId);
  CK7RCloudOfPoint(const CK7RCloudOfPoint&);
  CK7RCloudOfPoint& operator=(const CK7RCloudOfPoint&);
  ~CK7RCloudOfPoint() override;

  // The entity id, or -1, -6016 (cloud refused) or -12003.
  int CreateEntity(K7RCloudBody* cloud, const char* name);

  int AddToSelectionSet(const int& setId);
  int SetColor(K7RColor color);
  int SetLayer(int layer, const char* layerName);
  int SetPublication(const char* publicationName);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RCloudMesh : public CK7RGeom {
public:
  CK7RCloudMesh();
  CK7RCloudMesh(void* partHandle, int bodyId);
  CK7RCloudMesh(const CK7RCloudMesh&);
  CK7RCloudMesh& operator=(const CK7RCloudMesh&);
  ~CK7RCloudMesh() override;

  // The entity id, or -1, -6017 (mesh refused) or -12003.
  int CreateEntity(K7RCloudPolygon* mesh, const char* name);

  int AddToSelectionSet(const int& setId);
  // -5008 for a component outside 0..255.
  int SetColor(K7RColor color);
  int SetLayer(int layer, const char* layerName);
  int SetPublication(const char* publicationName);
  // -8000 outside 0..255.
  int SetTransparency(const int& transparency);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};
