/*
 * Prints decoded geometry and topology records, and fills a context's record table from its
 * "CGMGeom" data. The two public functions meet only in the V5FileContext: InfoParseLoadedGeometry
 * puts records into the table, and InfoPrintGeomRecord reads one of them by index. A record is
 * printed only once it has decoded Data, so parsing alone is not enough where Data is still null.
 * Most cases fetch their values through getters taking the index, while the topology cases read
 * the decoded structure directly.
 */
#include "tools/v5info/InfoGeomRecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomConics.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomPoints.h"
#include "reader/geomlib/GeomProcedural.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomTopology.h"
#include "reader/geomlib/GeomTransformed.h"

namespace {

// Cross product a x b; (1, 0, 0) and (0, 1, 0) give (0, 0, 1). out must not be the same array as a
// or b, because its first components are written while the inputs are still being read.
void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void InfoPrintGeomRecord(int i, const V5FileContext* c) {
  const CgmRecord* r = CgmGetRecord(i, c);
  if (r == nullptr || r->Data == nullptr) return;
  // Scratch values shared by the cases, with a meaning that changes: t0 and t1 are parameters for
  // a line, radii for an ellipse, and t0 is the angle for a cone. The arrays start without values,
  // so a case must fill what it prints.
  double a[3], b[3], d[3], t0 = 0, t1 = 0, x = 0;
  switch (r->Type) {
    case kCgmTypePoint:
      CgmGetPointCoordinates(i, a, c);
      std::printf("  record %d point (%.17g, %.17g, %.17g)\n", i, a[0], a[1], a[2]);
      break;
    case kCgmTypePointOnSurface:
      // The first two slots of a receive u and v here, not coordinates.
      CgmGetPointOnSurfaceParams(i, &a[0], &a[1], c);
      std::printf("  record %d point on surface (u %.17g, v %.17g)\n", i, a[0], a[1]);
      break;
    case kCgmTypeLine:
      CgmGetLineOrigin(i, a, c);
      CgmGetLineDirection(i, d, c);
      CgmGetLineStartParam(i, &t0, c);
      CgmGetLineEndParam(i, &t1, c);
      // Prints end points, computed as origin plus parameter times direction. Origin (1, 0, 0),
      // direction (0, 2, 0) and parameters 0 to 3 give (1, 0, 0) to (1, 6, 0). The direction is
      // used at its stored length; normalising it would move the ends.
      std::printf("  record %d line (%.17g, %.17g, %.17g) to (%.17g, %.17g, %.17g)\n", i, a[0] + t0 * d[0],
                  a[1] + t0 * d[1], a[2] + t0 * d[2], a[0] + t1 * d[0], a[1] + t1 * d[1], a[2] + t1 * d[2]);
      break;
    case kCgmTypeArc:
      CgmGetArcCentre(i, a, c);
      CgmGetArcRadius(i, &x, c);
      CgmGetArcStartParam(i, &t0, c);
      CgmGetArcEndParam(i, &t1, c);
      std::printf("  record %d arc centre (%.17g, %.17g, %.17g) radius %.17g from %.17g to %.17g\n", i, a[0], a[1],
                  a[2], x, t0, t1);
      break;
    case kCgmTypeEllipse:
      CgmGetEllipseCentre(i, a, c);
      CgmGetEllipseXRadius(i, &t0, c);
      CgmGetEllipseYRadius(i, &t1, c);
      std::printf("  record %d ellipse centre (%.17g, %.17g, %.17g) radii %.17g, %.17g\n", i, a[0], a[1], a[2], t0, t1);
      break;
    case kCgmTypeEdgeLine:
      CgmGetEdgeLineOrigin(i, a, c);
      CgmGetEdgeLineDirection(i, d, c);
      CgmGetEdgeLineStartParam(i, &t0, c);
      CgmGetEdgeLineEndParam(i, &t1, c);
      // Edge lines are two-dimensional, so only the first two components are used, and the line is
      // shown as a formula rather than by its end points.
      std::printf("  record %d edge line (%.17g, %.17g) + t (%.17g, %.17g), t from %.17g to %.17g\n", i, a[0], a[1],
                  d[0], d[1], t0, t1);
      break;
    case kCgmTypeEdgeArc:
      CgmGetEdgeArcCentre(i, a, c);
      CgmGetEdgeArcRadius(i, &x, c);
      std::printf("  record %d edge arc centre (%.17g, %.17g) radius %.17g\n", i, a[0], a[1], x);
      break;
    case kCgmTypeEdgeEllipse:
      CgmGetEdgeEllipseCentre(i, a, c);
      CgmGetEdgeEllipseFirstRadius(i, &t0, c);
      CgmGetEdgeEllipseSecondRadius(i, &t1, c);
      std::printf("  record %d edge ellipse centre (%.17g, %.17g) radii %.17g, %.17g\n", i, a[0], a[1], t0, t1);
      break;
    case kCgmTypeEdgeParabola:
      CgmGetEdgeParabolaOrigin(i, a, c);
      CgmGetEdgeParabolaFocalParam(i, &x, c);
      CgmGetEdgeParabolaStartParam(i, &t0, c);
      CgmGetEdgeParabolaEndParam(i, &t1, c);
      std::printf("  record %d edge parabola origin (%.17g, %.17g) parameter %.17g, t from %.17g to %.17g\n", i, a[0],
                  a[1], x, t0, t1);
      break;
    case kCgmTypeEdgeHyperbola:
      CgmGetEdgeHyperbolaCentre(i, a, c);
      CgmGetEdgeHyperbolaXRadius(i, &t0, c);
      CgmGetEdgeHyperbolaYRadius(i, &t1, c);
      std::printf("  record %d edge hyperbola centre (%.17g, %.17g) radii %.17g, %.17g\n", i, a[0], a[1], t0, t1);
      break;
    case kCgmTypeProcCurve:
      CgmGetProcCurveStartParam(i, &t0, c);
      CgmGetProcCurveEndParam(i, &t1, c);
      // The distance getter doubles as the test between the two forms: a result of 0 means an
      // offset curve with its distance in x, and another result is reported as a transformed
      // curve. The parameters are read beforehand because both lines need them.
      if (CgmGetProcCurveDistance(i, &x, c) == 0) {
        std::printf("  record %d offset curve kind %d distance %.17g, t from %.17g to %.17g\n", i,
                    CgmGetProcCurveKind(i, c), x, t0, t1);
      } else {
        std::printf("  record %d transformed curve, t from %.17g to %.17g\n", i, t0, t1);
      }
      break;
    case kCgmTypeLinTrfSurface: {
      // The transform takes twelve doubles, of which the last three are the translation; the first
      // nine are not printed.
      double m[12];
      CgmCopyLinTrfSurfaceTransform(i, m, c);
      std::printf("  record %d linear transformed surface, translation (%.17g, %.17g, %.17g)\n", i, m[9], m[10], m[11]);
      break;
    }
    case kCgmTypeNonLinTrfSurface:
      CgmGetNonLinTrfSurfaceFactor(i, &x, c);
      std::printf("  record %d non-linear transformed surface, wrap factor %.17g\n", i, x);
      break;
    case kCgmTypePlane:
      CgmGetPlaneOrigin(i, a, c);
      {
        double u[3], v[3], n[3];
        CgmGetPlaneUAxis(i, u, c);
        CgmGetPlaneVAxis(i, v, c);
        // The normal is derived from the two axes, so their order fixes its sign: swapping u and v
        // would flip it. It is not normalised, and has length 1 only when the axes are
        // perpendicular unit vectors.
        Cross(u, v, n);
        std::printf("  record %d plane origin (%.17g, %.17g, %.17g) normal (%.17g, %.17g, %.17g)\n", i, a[0], a[1],
                    a[2], n[0], n[1], n[2]);
      }
      break;
    case kCgmTypeCylinder:
      CgmGetCylinderOrigin(i, a, c);
      CgmGetCylinderXAxis(i, b, c);
      CgmGetCylinderYAxis(i, d, c);
      CgmGetCylinderRadius(i, &x, c);
      {
        double n[3];
        // The direction of the axis is X x Y, with the same dependence on order and length as the
        // plane normal.
        Cross(b, d, n);
        std::printf("  record %d cylinder axis (%.17g, %.17g, %.17g) along (%.17g, %.17g, %.17g) radius %.17g\n", i,
                    a[0], a[1], a[2], n[0], n[1], n[2], x);
      }
      break;
    case kCgmTypeCone:
      CgmGetConeOrigin(i, a, c);
      CgmGetConeZAxis(i, d, c);
      CgmGetConeRadius(i, &x, c);
      // The angle is printed as the getter delivers it, with no conversion.
      CgmGetConeAngle(i, &t0, c);
      std::printf("  record %d cone origin (%.17g, %.17g, %.17g) axis (%.17g, %.17g, %.17g) radius %.17g angle %.17g\n",
                  i, a[0], a[1], a[2], d[0], d[1], d[2], x, t0);
      break;
    case kCgmTypeSphere:
      CgmGetSphereCentre(i, a, c);
      CgmGetSphereRadius(i, &x, c);
      std::printf("  record %d sphere centre (%.17g, %.17g, %.17g) radius %.17g\n", i, a[0], a[1], a[2], x);
      break;
    case kCgmTypeTorus:
      CgmGetTorusCentre(i, a, c);
      CgmGetTorusZAxis(i, d, c);
      CgmGetTorusMajorRadius(i, &t0, c);
      CgmGetTorusMinorRadius(i, &t1, c);
      std::printf("  record %d torus centre (%.17g, %.17g, %.17g) axis (%.17g, %.17g, %.17g) radii %.17g, %.17g\n", i,
                  a[0], a[1], a[2], d[0], d[1], d[2], t0, t1);
      break;
    case kCgmTypeSkin: {
      const auto* s = static_cast<const CgmSkinData*>(r->Data);
      std::printf("  record %d skin of %d faces, reversed:", i, s->Count);
      // The sense of face k stands at k + 1, so starting at slot 0 would shift every flag by one
      // face. With two faces and senses 1 and -1 in slots 1 and 2, the line ends in "0 1".
      for (int k = 0; k < s->Count; ++k) std::printf(" %d", s->Senses[k + 1] == -1 ? 1 : 0);
      std::printf("\n");
      break;
    }
    case kCgmTypeLoop:
      std::printf("  record %d loop of %d edges\n", i, static_cast<const CgmLoopData*>(r->Data)->Count);
      break;
    case kCgmTypeFace:
      std::printf("  record %d face, sense %d\n", i, static_cast<const CgmFaceData*>(r->Data)->Sense);
      break;
    case kCgmTypeSolid:
      std::printf("  record %d solid\n", i);
      break;
    case kCgmTypeCompositeCurve:
      std::printf("  record %d composite curve of %d segments\n", i,
                  static_cast<const CgmCompositeCurveData*>(r->Data)->Count);
      break;
    default:
      break;
  }
}

int InfoParseLoadedGeometry(V5FileContext* context) {
  // -2 means that no container of the name has been met, and it is also what lets the stream
  // search below run.
  int result = -2;
  // The containers in table order, as the load dispatches them; then, for a
  // file whose table names none, the streams of that name.
  for (int k = 0; k < context->ContainerCount && context->RecordCount == 0; ++k) {
    const V5FileContainerEntry& e = context->Containers[k];
    if (e.Name == nullptr || std::strcmp(e.Name, "CGMGeom") != 0) continue;
    unsigned char* bytes = nullptr;
    int size = 0;
    // Stream 0 is a valid index; a negative one means the bytes may be held inline in the entry.
    if (e.DataStream >= 0) {
      size = V5FileReadStream(e.DataStream, nullptr, &bytes, context);
    } else if (e.InlineLength > 0 && e.InlineData != nullptr) {
      // Inline bytes are copied so that both branches leave a heap buffer for the same free below.
      // If the allocation fails, size stays 0 and the container counts as not parsed.
      bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(e.InlineLength)));
      if (bytes != nullptr) {
        std::memcpy(bytes, e.InlineData, static_cast<std::size_t>(e.InlineLength));
        size = e.InlineLength;
      }
    }
    // As in the load, a container that does not parse ends the search.
    result = size > 0 && V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), context) == 0 ? 0 : -1;
    std::free(bytes);
    // Leaving with -1 also rules out the stream search, which runs on -2 alone.
    if (result != 0) break;
  }
  // The first stream of the name settles the result, even if it parses to an empty table, because
  // result then no longer equals -2.
  for (int k = 0; result == -2 && k < V5FileStreamCount(context); ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, context);
    if (std::strcmp(name, "CGMGeom") != 0) continue;
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStream(k, nullptr, &bytes, context);
    result = size > 0 && V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), context) == 0 ? 0 : -1;
    std::free(bytes);
  }
  return result;
}
