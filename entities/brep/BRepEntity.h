// Common frame of the B-rep entities (topology, p-curves, edge curves, points on
// edge curves, surfaces and bodies): their type codes and creation errors, on
// the geometry-object frame of entities/GeometryEntity.h.
#pragma once

#include "core/document/CatiaV5File.h"
#include "entities/GeometryEntity.h"

// Type codes that every CreateEntity checks on the ids it receives.
enum BRepTypeCode : int {
  kTypeSolidBody = 5,
  kTypeSheetBody = 6,
  kTypeLump = 7,
  kTypeVolume = 8,
  kTypeShell = 9,
  kTypeFace = 10,
  kTypeLoop = 11,
  kTypeEdge = 12,
  kTypeVertex = 13,
  kTypePlanarSurface = 14,
  kTypeCylindricalSurface = 15,
  kTypeConicalSurface = 16,
  kTypeSphericalSurface = 17,
  kTypeToroidalSurface = 18,
  kTypeBSplineSurface = 19,
  kTypeNamedPlane = 20,
  kTypeEdgeLine = 21,
  kTypeEdgeArc = 22,
  kTypeEdgeSpline = 23,
  kTypeEdgeNURBS = 24,
  kTypeEdgeCurve = 25,
  kTypePOEC = 26,
};

// What a body is made of since the last flush: lumps, volumes, topology,
// surfaces, p-curves, edge curves and points on them (named planes flush).
inline bool IsBodyMaterialType(int type) {
  return (type >= kTypeLump && type <= kTypeBSplineSurface) || (type >= kTypeEdgeLine && type <= kTypePOEC);
}

// Creation errors of the B-rep entity classes.
enum BRepCreationError : int {
  kErrDegree = -5012,
  kErrKnotCount = -5013,
  kErrControlCount = -5014,
  kErrBSplineSurfaceData = -5021,
  kErrDegenerateArc = -5022,
  kErrSplineData = -5023,
  kErrNurbsData = -5028,
  kErrNotShell = -5040,
  kErrNotLump = -5041,
  kErrNotEdgeCurve = -5042,
  kErrNotVertex = -5043,
  kErrNotPCurve = -5044,
  kErrNotSurface = -5045,
  kErrNotLoop = -5046,
  kErrNotEdge = -5047,
  kErrNotVolume = -5048,
  kErrNotFace = -5049,
  kErrNotPOEC = -5050,
  kErrPCurveCount = -5070,
  kErrLoopCount = -5071,
  kErrLoopEdgeCount = -5072,
  kErrPOECValueCount = -5073,
  kErrFaceCount = -5074,
  kErrVertexPointCount = -5075,
  kErrShellCount = -5076,
  kErrLumpCount = -5077,
  kErrFaceEdgeLimit = -11000,
  // The current document is not a part (or there is none).
  kErrNoPart = -1,
};

// The B-rep entities: the geometry-object frame, the checks on the ids they
// receive, and the write queue they enter.
class CBRepEntity : public CGeometryEntity {
public:
  // Topology, p-curves, edge curves, points on them and surfaces name no
  // geometry id; bodies and named planes set the flag again.
  explicit CBRepEntity(int typeCode) : CGeometryEntity(typeCode) { m_namesGeometryId = 0; }
  ~CBRepEntity() override = default;

  // The class's data block is held (not yet written, or kept after writing).
  virtual bool HasData() const = 0;

protected:
  // Registration checks on ids received: the type byte of the document's
  // entity map, inline (every face and edge checks several ids).
  bool IsRegisteredAs(int id, int typeCode) const { return TypeOf(id) == typeCode; }
  bool IsSurface(int id) const {
    const int type = TypeOf(id);
    return type >= kTypePlanarSurface && type <= kTypeBSplineSurface;
  }
  bool IsPCurve(int id) const {
    const int type = TypeOf(id);
    return type >= kTypeEdgeLine && type <= kTypeEdgeNURBS;
  }
  int TypeOf(int id) const {
    if (m_document == nullptr) return 0;
    return EntityMap::Dense(id) ? m_document->m_entities.TypeOf(id) : m_document->EntityTypeOf(id);
  }

  // The common tail of every CreateEntity: created-entity list and registry.
  void Enter(int id);
};
