// Wireframe handles: points, lines, circles (with their axis lines), B-spline
// curves, ellipses and composite curves of a CATPart, with their graphic
// attributes, publications and selection-set memberships.
#pragma once

#include <memory>

#include "catv5/CK7REntities.h"
#include "catv5/Export.h"
#include "catv5/K7RForward.h"
#include "catv5/K7RTypes.h"

class K7RAxisLine;
class K7RMaterial;

// 3D annotations of a wireframe entity: the six SetAnnotation operations
// return the part's running annotation number, an intake code, or -1 (no
// internal entity, or a kind the part cannot write on geometry yet).

class CATV5_API CK7RPoint3D : public CK7RCurve {
public:
  CK7RPoint3D();
  // Bound to the part of a part handle and one of its bodies; its attribute
  // operations trace in either style.
  CK7RPoint3D(void* partHandle, int bodyId);
  CK7RPoint3D(const CK7RPoint3D&);
  CK7RPoint3D& operator=(const CK7RPoint3D&);
  ~CK7RPoint3D() override;

  // The entity id or a negative code.
  int CreateEntity(const K7RVector& point, const char* name);

  int AddToSelectionSet(const int& setId);
  int SetColor(const K7RColor& colour);
  int SetLayer(int layer, const char* layerName);
  int SetVisibility(K7RVisibility visibility);
  int SetPublication(const char* name);
  int SetAnnotation(K7RDrwDatumElement* annotation);
  int SetAnnotation(K7RDrwDatumTarget* annotation);
  int SetAnnotation(K7RDrwFlagNote* annotation);
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  int SetAnnotation(K7RDrwRoughness* annotation);
  int SetAnnotation(K7RDrwText* annotation);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RLine3D : public CK7RCurve {
public:
  CK7RLine3D();
  CK7RLine3D(void* partHandle, int bodyId);
  CK7RLine3D(const CK7RLine3D&);
  CK7RLine3D& operator=(const CK7RLine3D&);
  ~CK7RLine3D() override;

  // A segment from start to end; the entity id or a negative code.
  int CreateEntity(const K7RVector& startPoint, const K7RVector& endPoint, const char* name);
  // An infinite line through a point along a direction.
  int CreateEntity(const K7RVector& point, const K7RVector& direction, K7R_InfiniteLineType lineType,
                   const char* name);

  int AddToSelectionSet(const int& setId);
  int SetAnnotation(K7RDrwDatumElement* annotation);
  int SetAnnotation(K7RDrwDatumTarget* annotation);
  int SetAnnotation(K7RDrwFlagNote* annotation);
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  int SetAnnotation(K7RDrwRoughness* annotation);
  int SetAnnotation(K7RDrwText* annotation);
  int SetColor(const K7RColor& colour);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* name);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RCircle3D : public CK7RCurve {
public:
  CK7RCircle3D();
  CK7RCircle3D(void* partHandle, int bodyId);
  CK7RCircle3D(const CK7RCircle3D&);
  CK7RCircle3D& operator=(const CK7RCircle3D&);
  ~CK7RCircle3D() override;

  // A circle or an arc (angles in degrees); the entity id or a negative code.
  int CreateEntity(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                   double endAngle, const char* name);
  // An axis line of the created circle: 0 or a negative code.
  int SetAxisLine(K7RAxisLine* axisLine);

  int AddToSelectionSet(const int& setId);
  int SetAnnotation(K7RDrwDatumElement* annotation);
  int SetAnnotation(K7RDrwDatumTarget* annotation);
  int SetAnnotation(K7RDrwFlagNote* annotation);
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  int SetAnnotation(K7RDrwRoughness* annotation);
  int SetAnnotation(K7RDrwText* annotation);
  int SetColor(const K7RColor& colour);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* name);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RBSpline3D : public CK7RCurve {
public:
  CK7RBSpline3D();
  CK7RBSpline3D(void* partHandle, int bodyId);
  CK7RBSpline3D(const CK7RBSpline3D&);
  CK7RBSpline3D& operator=(const CK7RBSpline3D&);
  ~CK7RBSpline3D() override;

  // Weights null for a non-rational curve; the entity id or a negative code.
  int CreateEntity(int degree, int knotCount, double* knots, int* multiplicities, int controlPointCount,
                   K7RVector* controlPoints, double* weights, const char* name);

  int AddToSelectionSet(const int& setId);
  int SetAnnotation(K7RDrwDatumElement* annotation);
  int SetAnnotation(K7RDrwDatumTarget* annotation);
  int SetAnnotation(K7RDrwFlagNote* annotation);
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  int SetAnnotation(K7RDrwRoughness* annotation);
  int SetAnnotation(K7RDrwText* annotation);
  int SetColor(K7RColor colour);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* name);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7REllipse3D : public CK7RCurve {
public:
  CK7REllipse3D();
  CK7REllipse3D(void* partHandle, int bodyId);
  CK7REllipse3D(const CK7REllipse3D&);
  CK7REllipse3D& operator=(const CK7REllipse3D&);
  ~CK7REllipse3D() override;

  // An elliptic arc or a whole ellipse (angles in degrees); the entity id or a negative code.
  int CreateEntity(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double majorRadius,
                   double minorRadius, double startAngle, double endAngle, const char* name);

  int AddToSelectionSet(const int& setId);
  int SetAnnotation(K7RDrwDatumElement* annotation);
  int SetAnnotation(K7RDrwDatumTarget* annotation);
  int SetAnnotation(K7RDrwFlagNote* annotation);
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  int SetAnnotation(K7RDrwRoughness* annotation);
  int SetAnnotation(K7RDrwText* annotation);
  int SetColor(const K7RColor& colour);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* name);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// A chain of member curves, added one by one, then created as one curve.
class CATV5_API CK7RCompositeCurve : public CK7RCurve {
public:
  CK7RCompositeCurve();
  CK7RCompositeCurve(void* partHandle, int bodyId);
  CK7RCompositeCurve(const CK7RCompositeCurve&);
  CK7RCompositeCurve& operator=(const CK7RCompositeCurve&);
  ~CK7RCompositeCurve() override;

  // Each appends one member: 0 or a negative code (earlier members stay).
  int AddLineData(const K7RVector& start, const K7RVector& end);
  int AddCircleData(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                    double endAngle);
  int AddEllipseData(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double majorRadius,
                     double minorRadius, double startAngle, double endAngle);
  int AddBSplineData(int degree, int knotCount, double* knots, int* multiplicities, int controlPointCount,
                     K7RVector* controlPoints, double* weights);
  // The entity id or a negative code.
  int CreateEntity(const char* name, bool closed);

  int AddToSelectionSet(const int& setId);
  int SetAnnotation(K7RDrwDatumElement* annotation);
  int SetAnnotation(K7RDrwDatumTarget* annotation);
  int SetAnnotation(K7RDrwFlagNote* annotation);
  int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  int SetAnnotation(K7RDrwRoughness* annotation);
  int SetAnnotation(K7RDrwText* annotation);
  int SetColor(const K7RColor& colour);
  int SetCurveLineThickness(const int& thickness);
  int SetCurveLineType(const int& lineType);
  int SetLayer(int layer, const char* layerName);
  int SetMaterial(K7RMaterial* material);
  int SetPublication(const char* name);
  int SetVisibility(K7RVisibility visibility);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};
