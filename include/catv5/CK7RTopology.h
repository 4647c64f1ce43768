// Handles of the boundary representation built bottom-up by ids: p-curves on a
// support surface, edge curves and the points on them, edges, vertices, loops,
// faces, shells, volumes and lumps. Loops and faces come in two methods: the
// new one records them for the shell builder, the old one (work-part style)
// builds every entity at once.
#pragma once

#include <memory>

#include "catv5/CK7REntities.h"
#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

class K7RDrwDatumElement;
class K7RDrwDatumTarget;
class K7RDrwFlagNote;
class K7RDrwGeometricalTolerance;
class K7RDrwRoughness;
class K7RDrwText;

// A straight p-curve: origin and direction in (u, v), limits on the line.
class CATV5_API CK7REdgeLine : public CK7RPcurve {
public:
  CK7REdgeLine();
  // Bound to the part of a part handle (a CK7RCATPart*).
  explicit CK7REdgeLine(void* partHandle);
  CK7REdgeLine(const CK7REdgeLine&);
  CK7REdgeLine& operator=(const CK7REdgeLine&);
  ~CK7REdgeLine() override;

  // The entity id or a negative code.
  int CreateEntity(int surfaceId, const K7RLimit& origin, const K7RLimit& direction, const K7RLimit& limits,
                   double scale);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// A circular p-curve: centre, the u and v patch numbers, radius, start and end angle.
class CATV5_API CK7REdgeArc : public CK7RPcurve {
public:
  CK7REdgeArc();
  explicit CK7REdgeArc(void* partHandle);
  CK7REdgeArc(const CK7REdgeArc&);
  CK7REdgeArc& operator=(const CK7REdgeArc&);
  ~CK7REdgeArc() override;

  int CreateEntity(int surfaceId, K7RLimit centre, K7RLimit uvPatches, double radius, K7RLimit angles,
                   double scale);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// A spline p-curve through points with tangents, on a knot list.
class CATV5_API CK7REdgeSpline : public CK7RPcurve {
public:
  CK7REdgeSpline();
  explicit CK7REdgeSpline(void* partHandle);
  CK7REdgeSpline(const CK7REdgeSpline&);
  CK7REdgeSpline& operator=(const CK7REdgeSpline&);
  ~CK7REdgeSpline() override;

  int CreateEntity(int surfaceId, int degree, int knotCount, double* knots, int* multiplicities, int pointCount,
                   double* pointU, double* pointV, double* tangentU, double* tangentV);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// A NURBS p-curve; null weights make it non-rational.
class CATV5_API CK7REdgeNURBS : public CK7RPcurve {
public:
  CK7REdgeNURBS();
  explicit CK7REdgeNURBS(void* partHandle);
  CK7REdgeNURBS(const CK7REdgeNURBS&);
  CK7REdgeNURBS& operator=(const CK7REdgeNURBS&);
  ~CK7REdgeNURBS() override;

  int CreateEntity(int surfaceId, int degree, int knotCount, double* knots, int* multiplicities,
                   int controlPointCount, K7RLimit* controlPoints, const K7RLimit& limits, double* weights);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// The curve of an edge, carried by one or two p-curves.
class CATV5_API CK7REdgeCurve : public CK7RCurve {
public:
  CK7REdgeCurve();
  explicit CK7REdgeCurve(void* partHandle);
  CK7REdgeCurve(const CK7REdgeCurve&);
  CK7REdgeCurve& operator=(const CK7REdgeCurve&);
  ~CK7REdgeCurve() override;

  int CreateEntity(int pcurveCount, int* pcurveIds, const K7RLimit& firstRange, const K7RLimit& secondRange,
                   double gap, double localTolerance);

  // Attributes of the edge curve last created: 0 or a negative code.
  int AddToSelectionSet(const int& setId);
  int SetPublication(const char* publicationName);
  // 3D annotations on the entity created last, kept by the part for the body
  // that takes it: the part's running annotation number, the annotation's
  // intake code, or -1 (nothing kept: the entity is not the topology created
  // last, or the kind has no writer on geometry).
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

// A point at the start or the end of the ranges of an edge curve.
class CATV5_API CK7RPOEC : public CK7RCurve {
public:
  CK7RPOEC();
  explicit CK7RPOEC(void* partHandle);
  CK7RPOEC(const CK7RPOEC&);
  CK7RPOEC& operator=(const CK7RPOEC&);
  ~CK7RPOEC() override;

  int CreateEntity(int edgeCurveId, K7RParamType whichEnd);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

// An edge from an edge curve and two vertices (old method, work part only).
class CATV5_API CK7REdge : public CK7RTopol {
public:
  CK7REdge();
  CK7REdge(const CK7REdge&);
  CK7REdge& operator=(const CK7REdge&);
  ~CK7REdge() override;

  int CreateEntity(int edgeCurveId, int firstVertexId, int secondVertexId);
};

// A vertex from points on edge curves (old method, work part only).
class CATV5_API CK7RVertex : public CK7RTopol {
public:
  CK7RVertex();
  CK7RVertex(const CK7RVertex&);
  CK7RVertex& operator=(const CK7RVertex&);
  ~CK7RVertex() override;

  int CreateEntity(int poecCount, int* poecIds);
};

class CATV5_API CK7RLoop : public CK7RTopol {
public:
  CK7RLoop();
  explicit CK7RLoop(void* partHandle);
  CK7RLoop(const CK7RLoop&);
  CK7RLoop& operator=(const CK7RLoop&);
  ~CK7RLoop() override;

  // Old method: a built loop of p-curves and edges on a support surface.
  int CreateEntity(int edgeCount, int* pcurveIds, int* edgeIds, int surfaceId, bool orientationOfLoop,
                   bool loopFlag, bool* firstOrientations, bool* secondOrientations);
  // New method: a loop record of p-curves; its id.
  int CreateEntity(int pcurveCount, int* pcurveIds, bool loopFlag, bool* orientations);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RFace : public CK7RTopol {
public:
  CK7RFace();
  explicit CK7RFace(void* partHandle);
  CK7RFace(const CK7RFace&);
  CK7RFace& operator=(const CK7RFace&);
  ~CK7RFace() override;

  // Old method: a built face of built loops on a support surface.
  int CreateEntity(int surfaceId, int loopCount, int* loopIds, bool orientationOfFace);
  // New method: a face record of loop records; its id.
  int CreateEntity(int loopCount, int* loopIds, bool orientationOfFace);

  // Attributes of the face last created: 0 or a negative code.
  int AddToSelectionSet(const int& setId);
  int SetColor(const K7RColor& color);
  int SetPublication(const char* publicationName);
  int SetTransparency(const int& transparency);
  // 3D annotations on the entity created last, kept by the part for the body
  // that takes it: the part's running annotation number, the annotation's
  // intake code, or -1 (nothing kept: the entity is not the topology created
  // last, or the kind has no writer on geometry).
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

class CATV5_API CK7RShell : public CK7RTopol {
public:
  CK7RShell();
  explicit CK7RShell(void* partHandle);
  CK7RShell(const CK7RShell&);
  CK7RShell& operator=(const CK7RShell&);
  ~CK7RShell() override;

  // New method (the shell builder): a shell from face records; the shell id,
  // or -5043 when faces had to be isolated.
  int CreateEntity(int faceCount, int* faceIds, bool* orientations, bool solid);
  // Old method: a shell of built faces.
  int CreateEntity(int faceCount, int* faceIds, bool* orientations);
  // The faces the last build isolated: 0, or -1 with a null record.
  int GetLastErrDetails(K7RShellErrDetails*& details);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RVolume : public CK7RTopol {
public:
  CK7RVolume();
  explicit CK7RVolume(void* partHandle);
  CK7RVolume(const CK7RVolume&);
  CK7RVolume& operator=(const CK7RVolume&);
  ~CK7RVolume() override;

  int CreateEntity(int shellCount, int* shellIds);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};

class CATV5_API CK7RLump : public CK7RTopol {
public:
  CK7RLump();
  explicit CK7RLump(void* partHandle);
  CK7RLump(const CK7RLump&);
  CK7RLump& operator=(const CK7RLump&);
  ~CK7RLump() override;

  int CreateEntity(int volumeId);

private:
  friend struct CK7RHandleAccess;
  std::shared_ptr<CK7RInternalSlot> m_slot;
};
