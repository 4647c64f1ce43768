// Surface handles: planar, cylindrical, conical, spherical, toroidal and B-spline
// surfaces, as supports of the host's faces and p-curves or, for the analytic
// ones and the datum plane, standalone.
#pragma once

#include <memory>

#include "catv5/CK7REntities.h"
#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

class K7RMaterial;

// A support plane (type 14) or, with the datum flag, a standalone plane feature (type 20).
class CATV5_API CK7RPlanarSurface : public CK7RSurface {
public:
  CK7RPlanarSurface();
  // Bound to the part of a part handle; the body holds a datum plane.
  CK7RPlanarSurface(void* partHandle, int bodyId);
  CK7RPlanarSurface(const CK7RPlanarSurface&);
  CK7RPlanarSurface& operator=(const CK7RPlanarSurface&);
  ~CK7RPlanarSurface() override;

  // The entity id or a negative code.
  int CreateEntity(const K7RVector& origin, const K7RVector& uVector, const K7RVector& vVector, bool datumPlanFlag,
                   const char* entityName);

  // Attributes of a datum plane: 0 or a negative code.
  int AddToSelectionSet(const int& setId);
  int SetColor(const K7RColor& color);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetPublication(const char* publicationName);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// The attributes of the four analytic surfaces act on the sheet body of a
// standalone surface; a support surface refuses them with -1.
class CATV5_API CK7RCylindricalSurface : public CK7RSurface {
public:
  CK7RCylindricalSurface();
  CK7RCylindricalSurface(void* partHandle, int bodyId);
  CK7RCylindricalSurface(const CK7RCylindricalSurface&);
  CK7RCylindricalSurface& operator=(const CK7RCylindricalSurface&);
  ~CK7RCylindricalSurface() override;

  // The surface id (standalone: the id of its sheet body) or a negative code.
  int CreateEntity(const K7RPlane& axisPlane, double radius, double startSweepAngle, double endSweepAngle,
                   double startLength, double endLength, bool standalone, const char* entityName);

  int AddToSelectionSet(const int& setId);
  int SetColor(const K7RColor& color);
  int SetEdgeLineThickness(const int& thickness);
  int SetEdgeLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* publicationName);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RConicalSurface : public CK7RSurface {
public:
  CK7RConicalSurface();
  CK7RConicalSurface(void* partHandle, int bodyId);
  CK7RConicalSurface(const CK7RConicalSurface&);
  CK7RConicalSurface& operator=(const CK7RConicalSurface&);
  ~CK7RConicalSurface() override;

  int CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double slantAngle, double radius, double startSweepAngle,
                   double endSweepAngle, double startLength, double endLength, bool standalone, const char* entityName);

  int AddToSelectionSet(const int& setId);
  int SetColor(const K7RColor& color);
  int SetEdgeLineThickness(const int& thickness);
  int SetEdgeLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* publicationName);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RSphericalSurface : public CK7RSurface {
public:
  CK7RSphericalSurface();
  CK7RSphericalSurface(void* partHandle, int bodyId);
  CK7RSphericalSurface(const CK7RSphericalSurface&);
  CK7RSphericalSurface& operator=(const CK7RSphericalSurface&);
  ~CK7RSphericalSurface() override;

  int CreateEntity(const K7RVector& center, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double radius, double startSweepAngle, double endSweepAngle,
                   double startGenAngle, double endGenAngle, bool standalone, const char* entityName);

  int AddToSelectionSet(const int& setId);
  int SetColor(const K7RColor& color);
  int SetEdgeLineThickness(const int& thickness);
  int SetEdgeLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* publicationName);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RToroidalSurface : public CK7RSurface {
public:
  CK7RToroidalSurface();
  CK7RToroidalSurface(void* partHandle, int bodyId);
  CK7RToroidalSurface(const CK7RToroidalSurface&);
  CK7RToroidalSurface& operator=(const CK7RToroidalSurface&);
  ~CK7RToroidalSurface() override;

  // `corePart` picks the inner generator window of a torus whose generating
  // circle crosses its axis.
  int CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                   const K7RVector& zVector, double radius, double genRadius, double startSweepAngle,
                   double endSweepAngle, double startGenAngle, double endGenAngle, bool standalone,
                   const char* entityName, bool corePart);

  int AddToSelectionSet(const int& setId);
  int SetColor(const K7RColor& color);
  int SetEdgeLineThickness(const int& thickness);
  int SetEdgeLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* publicationName);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// A free-form support surface; null weights: not rational.
class CATV5_API CK7RBSplineSurface : public CK7RSurface {
public:
  CK7RBSplineSurface();
  explicit CK7RBSplineSurface(void* partHandle);
  CK7RBSplineSurface(const CK7RBSplineSurface&);
  CK7RBSplineSurface& operator=(const CK7RBSplineSurface&);
  ~CK7RBSplineSurface() override;

  int CreateEntity(int uDegree, int uKnotCount, double* uKnots, int* uMultiplicities, int vDegree, int vKnotCount,
                   double* vKnots, int* vMultiplicities, int controlPointCount, K7RVector* controlPoints,
                   double* weights);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};
