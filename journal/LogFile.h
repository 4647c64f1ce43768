// Records of the document's XML journal: one static function per journalled
// API operation, each building the record body from the call's arguments and
// handing it to the document's record writer.
#pragma once

#include <string>

#include "catv5/Export.h"
#include "catv5/K7RForward.h"
#include "catv5/K7RTypes.h"

// These types appear below only as pointers or references, so a declaration is enough here. A
// source file that reads their members has to include the full definitions itself.
class CCatiaV5File;
class K7RBodyTess;
class K7REdgeTess;
class K7RWireTess;
class K7RCGRMaterial;
class K7RCloudBody;
class K7RCloudPolygon;
class K7RRepCollection;
class K7RCGRViewPlane;
class K7RCGRAnnotation;

// Has no data members and only static functions, so callers need no instance. What must outlast a
// call, such as the open side files and the list of their paths, lives in the document that is
// passed in. The eid parameter is the entity id written with the record, distinct from ids that
// name other entities.
class CATV5_API CLogFile {
 public:
  // Texts shared by other records; they write no record and return a copy of
  // the whole text after the append.
  static std::string MaterialPropAnalysRendering(K7RMaterial* material, std::string& text);
  // The text is changed in place as well as returned. InitCatpart passes its own body and ignores
  // the result; appending the returned copy to the same string would double everything in it.
  // InitCatpart passes -1 as parentId.
  static std::string BodyProp_LogFile(K7RBodyProp* bodyProp, std::string& text, int parentId);
  // Follows the same pattern of changing text in place, but takes the tessellation as const,
  // unlike the two functions above.
  static std::string BodyMaterialData(const K7RBodyTess* bodyTess, std::string& text);

  // Product and component records.
  static void AddedExistingCompDetails(const char* fileName, K7RTransform* placement, int parentComponentId,
                                       int eid, CCatiaV5File* document);
  // componentId and eid are both plain ints with different roles, the component concerned and the
  // record's own entity id, so the compiler cannot notice when they are exchanged.
  static void ComponentColor(int componentId, const K7RColor& color, int eid, CCatiaV5File* document);
  // The thickness comes by const reference, so a literal or a temporary is accepted as well as a
  // variable.
  static void ComponentLineThickness(int componentId, const int& lineThickness, int eid, CCatiaV5File* document);
  static void ComponentLineType(int componentId, const int& lineType, int eid, CCatiaV5File* document);
  static void ComponentMatlProperties(int componentId, K7RMaterial* material, int eid, CCatiaV5File* document);
  static void ComponentTransparency(int componentId, const int& transparency, int eid, CCatiaV5File* document);
  static void ComponentVisibility(int componentId, K7RVisibility visibility, int eid, CCatiaV5File* document);
  // The count and the three arrays are non-const references, so the caller has to pass named
  // variables of exactly these pointer types; a literal or nullptr does not compile.
  static void GetSubCompData(int componentId, int& count, char**& names, int*& levels, int*& ids, int eid,
                             CCatiaV5File* document);
  // Declared for the product writer; not built until their data classes exist.
  static void ProductNamedViews(K7RProductNamedView* view, int eid, CCatiaV5File* document);
  static void Scenes(const K7RScene* scene, int eid, CCatiaV5File* document);
  static void SectionPlane(K7RSectionPlane* section, int eid, CCatiaV5File* document);
  // The component id comes before the sub-component id here and in the four functions that follow.
  // Both are ints, so a swapped pair compiles and would name the wrong part of the product.
  static void SubComponentColor(int componentId, int subComponentId, const K7RColor& color, int eid,
                                CCatiaV5File* document);
  static void SubComponentLineThickness(int componentId, int subComponentId, const int& lineThickness, int eid,
                                        CCatiaV5File* document);
  static void SubComponentLineType(int componentId, int subComponentId, const int& lineType, int eid,
                                   CCatiaV5File* document);
  static void SubComponentTransparency(int componentId, int subComponentId, const int& transparency, int eid,
                                       CCatiaV5File* document);
  // The visibility has a type of its own, while the line thickness, line type and transparency are
  // ints and could be mistaken for an id in the argument list.
  static void SubComponentVisibility(int componentId, int subComponentId, K7RVisibility visibility, int eid,
                                     CCatiaV5File* document);

  // Document records.
  static void InitCatpart(K7RV5Rx release, K7RBodyProp* bodyProp, CCatiaV5File* document);
  // Writes one record and returns 0 on every path. Each added property is recorded with one value,
  // the first that is set: a real of 2.5 wins over an integer of 7, and a real of 0 lets the 7
  // through. The property count is written even when the array pointer is null, in which case no
  // entries follow it.
  static int SetFilePropLogFile(const K7RFileProperties& properties, int eid, CCatiaV5File* document);

  // Geometry creation records (wireframe and surfaces).
  static void Point3D(const K7RVector& point, const char* name, int eid, CCatiaV5File* document);
  // Two parameters stand after the document, so the usual habit of passing it last does not hold.
  // For an infinite line secondVector is a direction, otherwise the end point, and lineType then
  // has no effect.
  static void Line3D(const K7RVector& firstPoint, const K7RVector& secondVector, const char* name, int eid,
                     CCatiaV5File* document, bool infinite, K7R_InfiniteLineType lineType);
  // Takes the angles in degrees and records them as arc lengths. Only the u and v directions of
  // the plane are used, since the centre is passed separately.
  static void Circle3D(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                       double endAngle, const char* name, int eid, CCatiaV5File* document);
  // The angles are recorded as given, so a caller must not expect the conversion that Circle3D
  // makes.
  static void Ellipse3D(const K7RVector& centre, const K7RVector& uDirection, const K7RVector& vDirection,
                        double majorRadius, double minorRadius, double startAngle, double endAngle,
                        const char* name, int eid, CCatiaV5File* document);
  // knots and multiplicities must each hold knotCount entries, controlPoints and any weights
  // controlPointCount entries. Null weights mean a non-rational curve.
  static void BSpline(int degree, int knotCount, const double* knots, const int* multiplicities,
                      int controlPointCount, const K7RVector* controlPoints, const double* weights,
                      const char* name, int eid, CCatiaV5File* document);
  // The name comes first here, ahead of the geometry argument, unlike the other creations in this
  // group.
  static void CompositeCurve3D(const char* name, bool closed, int eid, CCatiaV5File* document);
  // The four vectors are passed by value and have the same type, so only their order separates the
  // origin from the axes.
  static void AxisSystem(K7RVector origin, K7RVector xDirection, K7RVector yDirection, K7RVector zDirection,
                         const char* name, int eid, CCatiaV5File* document);
  // Each limit carries a pair of values, and both are written. The scales are recorded beside the
  // directions, not applied to them.
  static void PlanarSurface(const K7RVector& origin, const K7RVector& uDirection, const K7RVector& vDirection,
                            double uScale, double vScale, const K7RLimit& uLimits, const K7RLimit& vLimits,
                            bool standalone, const char* name, int eid, CCatiaV5File* document);
  // The angles are multiplied by the radius on the way out, so they have to be in radians for the
  // record to hold arc lengths. The start and end lengths are written unchanged.
  static void CylindricalSurface(const K7RPlane& plane, double radius, double startAngle, double endAngle,
                                 double startLength, double endLength, bool standalone, const char* name,
                                 int eid, CCatiaV5File* document);
  // The slant angle is in radians and is recorded as its complement to pi/2; the other angles are
  // passed through unchanged.
  static void ConicalSurface(const K7RVector& origin, const K7RVector& xDirection, const K7RVector& yDirection,
                             const K7RVector& zDirection, double slantAngle, double radius, double startAngle,
                             double endAngle, double startLength, double endLength, bool standalone,
                             const char* name, int eid, CCatiaV5File* document);
  // The axes are recorded multiplied by the radius. Pass them at unit length and unscaled,
  // otherwise the factor goes in twice: with a radius of 5, an axis already of length 5 would be
  // recorded with length 25.
  static void SphericalSurface(const K7RVector& centre, const K7RVector& xDirection, const K7RVector& yDirection,
                               const K7RVector& zDirection, double radius, double startSweepAngle,
                               double endSweepAngle, double startGeneratorAngle, double endGeneratorAngle,
                               bool standalone, const char* name, int eid, CCatiaV5File* document);
  // The two bools stand on either side of the name, so check their places in a call: the first is
  // written as SA, the second as CorePart.
  static void ToroidalSurface(const K7RVector& origin, const K7RVector& xDirection, const K7RVector& yDirection,
                              const K7RVector& zDirection, double radius, double generatorRadius,
                              double startSweepAngle, double endSweepAngle, double startGeneratorAngle,
                              double endGeneratorAngle, bool standalone, const char* name, bool corePart, int eid,
                              CCatiaV5File* document);
  // Has no name parameter, unlike the other surfaces. The U arguments all come before the V
  // arguments, and controlPointCount covers both directions together.
  static void BSplineSurf(int uDegree, int uKnotCount, const double* uKnots, const int* uMultiplicities,
                          int vDegree, int vKnotCount, const double* vKnots, const int* vMultiplicities,
                          int controlPointCount, const K7RVector* controlPoints, const double* weights, int eid,
                          CCatiaV5File* document);

  // Topology creation records (p-curves, edge curves, loops, faces, shells,
  // volumes, lumps, solid bodies).
  static void EdgeLine(int surfaceId, const K7RLimit& origin, const K7RLimit& direction, const K7RLimit& limits,
                       double scale, int eid, CCatiaV5File* document);
  // Centre, patches and angles share the type K7RLimit, which serves as a general pair of doubles.
  // Only their position tells them apart, so a wrong order compiles.
  static void EdgeArc(int surfaceId, K7RLimit centre, K7RLimit patches, double radius, K7RLimit angles,
                      double scale, int eid, CCatiaV5File* document);
  // Points and tangents come as separate U and V arrays of doubles, four parallel arrays beside
  // one pointCount, so entry i of each belongs to the same point.
  static void EdgeSpline(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                         int pointCount, const double* pointU, const double* pointV, const double* tangentU,
                         const double* tangentV, int eid, CCatiaV5File* document);
  // Here the control points are K7RLimit pairs instead of the split U and V arrays of EdgeSpline,
  // so the two calls cannot share their data directly.
  static void EdgeNURBS(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                        int controlPointCount, const K7RLimit* controlPoints, const double* weights,
                        const K7RLimit& limits, int eid, CCatiaV5File* document);
  // The leading p-curve's id comes after the document, apart from the list of p-curve ids at the
  // front.
  static void EdgeCurve(int pCurveCount, const int* pCurveIds, const K7RLimit& firstLimits,
                        const K7RLimit& secondLimits, double gap, double tolerance, int eid,
                        CCatiaV5File* document, int leadingPCurveId);
  // Both ids are ints: the edge curve referred to comes first, the record's own id second.
  static void POEC(int edgeCurveId, int eid, CCatiaV5File* document);
  // The topology is linked by ids, not by nested objects: a loop names its p-curves, a face its
  // loops, a shell its faces, a volume its shells, a lump its volume and a body its lumps.
  static void Loop(int pCurveCount, const int* pCurveIds, bool loopFlag, const bool* edgeOrientations, int eid,
                   CCatiaV5File* document);
  // One orientation stands for the whole face, whereas a loop and a shell take an array of them.
  static void Face(int loopCount, const int* loopIds, bool orientation, int eid, CCatiaV5File* document);
  // The orientations are an array beside faceIds, while solid is a single flag for the whole
  // shell.
  static void Shell(int faceCount, const int* faceIds, const bool* faceOrientations, bool solid, int eid,
                    CCatiaV5File* document);
  static void Volume(int shellCount, const int* shellIds, int eid, CCatiaV5File* document);
  // Takes a single volume id where the neighbouring levels take a count and an array.
  static void Lump(int volumeId, int eid, CCatiaV5File* document);
  // The lump ids are followed by two corner vectors of the same type, minimum first, so exchanging
  // them is not caught at compile time.
  static void Body(int lumpCount, const int* lumpIds, const K7RVector& boxMinimum, const K7RVector& boxMaximum,
                   const char* name, int eid, CCatiaV5File* document);
  // Segment (1-based) of the knot sequence that holds `globalParameter`, and in
  // `localParameter` its distance from the segment's start knot.
  static int tmpGetSegmentAndParamFromGlobalParam(double globalParameter, double* localParameter, int knotCount,
                                                  const double* knots);

  // Point-cloud records; the cloud's values go to the cloud side file.
  static void CloudOfPoints(const K7RCloudBody* cloud, const char* name, int eid, CCatiaV5File* document);
  // The journal record is written first, then the block in the side file; both carry the same
  // CloudPosition, which is how a reader joins them. The triangles array holds three ints for each
  // triangle, so a count of 2 reads six. The extents are tagged Min_ext and Max_ext here but
  // Min_Ext and Max_Ext for CloudOfPoints, and XML tags are case-sensitive.
  static void CloudMesh(const K7RCloudPolygon* mesh, const char* name, int eid, CCatiaV5File* document);

  // CGR and tessellation records.
  static void AddedRepInstance(int representationId, int eid, CCatiaV5File* document);
  static void RepCollectionDetails(const K7RRepCollection* collection, int eid, CCatiaV5File* document);
  static void BoundingSphere(const K7RBoundingSphere* sphere, int eid, CCatiaV5File* document);
  static void CGRVisualizationEnabled(bool enabled, int eid, CCatiaV5File* document);
  static void TransformationMatrix(const K7RTransform* transform, int eid, CCatiaV5File* document);
  // Takes an edge tessellation despite its general name; the wire and body tessellations have
  // functions of their own below.
  static void CGRVisualData(const K7REdgeTess* curveTess, int eid, CCatiaV5File* document);
  static void WireRepDetails(const K7RWireTess* wire, int eid, CCatiaV5File* document);
  // 0, or -1 (no record) for a tessellation without vertices or faces; a null
  // tessellation writes no record and gives 0.
  static int BodyVisualData(const K7RBodyTess* bodyTess, int eid, CCatiaV5File* document);
  static void CGRMaterialData(const K7RCGRMaterial* material, int eid, CCatiaV5File* document);
  // Stores the texture's pixels in the pixel side file and records its path.
  static void WritePixels(int pixelLength, const unsigned char* pixels, CCatiaV5File* document);

  // Product annotation records, written once the annotation is stored: entity
  // id 0, no extra text; each returns 0 (a null annotation writes nothing).
  static int SetK7RDrwDatumElementLogFile(const K7RDrwDatumElement* annotation, CCatiaV5File* document);
  // Like the other annotation functions of this group it has no eid parameter, so the caller
  // cannot choose the entity id.
  static int SetK7RDrwDatumTargetLogFile(const K7RDrwDatumTarget* annotation, CCatiaV5File* document);
  static int SetK7RDrwFlagNoteLogFile(const K7RDrwFlagNote* annotation, CCatiaV5File* document);
  static int SetK7RDrwGDTLogFile(const K7RDrwGeometricalTolerance* annotation, CCatiaV5File* document);
  static int SetK7RDrwRoughnessLogFile(const K7RDrwRoughness* annotation, CCatiaV5File* document);
  static int SetK7RDrwTextLogFile(const K7RDrwText* annotation, CCatiaV5File* document);

  // CGR view-plane and annotation records. The call's preconditions are checked
  // again: a failed one is written as its code with an empty body.
  static void CGRAnnotViewPlane(const K7RCGRViewPlane* viewPlane, int eid, CCatiaV5File* document);
  static void CGRAnnotation(const K7RCGRAnnotation* annotation, int eid, CCatiaV5File* document);
};
