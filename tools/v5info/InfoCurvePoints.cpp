/*
 * Turns one decoded curve, parameter map, law or helix record into a line on stdout. The record is
 * looked up by index, its raw type picks the case, and the case casts the untyped Data pointer to
 * the matching structure. Decoding must therefore have run before, because a record without Data
 * prints nothing. Two cases go back to the context with the index for a fact they do not read from
 * Data: the record a parameter map resolves to and the spiral test.
 */
#include "tools/v5info/InfoCurvePoints.h"

#include <cstdio>

#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmParamMaps.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomHelix.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/GeomLaws.h"

void InfoPrintCurvePointRecord(int i, const V5FileContext* c) {
  const CgmRecord* r = CgmGetRecord(i, c);
  if (r == nullptr || r->Data == nullptr) return;
  switch (r->Type) {
    case kCgmTypePolynomialCurve:
    case kCgmTypeEdgePolynomialCurve: {
      // The cast is unchecked: the type number alone vouches for the layout behind Data.
      const auto* d = static_cast<const CgmHermiteCurveData*>(r->Data);
      std::printf("  record %d %sHermite curve of degree %d, %d points, t from %.17g to %.17g\n", i,
                  r->Type == kCgmTypeEdgePolynomialCurve ? "(u, v) " : "", d->Degree, d->PointCount, d->Start, d->End);
      break;
    }
    case kCgmTypePointOnCurve:
    case kCgmTypePointOnEdge: {
      const auto* d = static_cast<const CgmPointOnCurveData*>(r->Data);
      std::printf("  record %d point on %d curves:", i, d->Count);
      // Params and Segments run in parallel, entry k of both belonging to the same curve.
      for (int k = 0; k < d->Count; ++k) std::printf(" %.17g (segment %d)", d->Params()[k], d->Segments()[k]);
      std::printf("\n");
      break;
    }
    case 191:
    case 192:
    case 193: {
      const auto* d = static_cast<const CgmParamMapData*>(r->Data);
      std::printf("  record %d parameter map of %d pieces, kinds", i, d->Pieces.Count);
      // With Kinds null the loop ends at once and the rest of the line still follows.
      for (int k = 0; k < d->Pieces.Count && d->Pieces.Kinds != nullptr; ++k) std::printf(" %d", d->Pieces.Kinds[k]);
      std::printf(", start %.17g, range %.17g, tolerance %.17g, resolves to record %d\n", d->Start, d->Range, d->Extra,
                  CgmResolveParamMaps(i, c));
      break;
    }
    case kCgmTypeLaw300:
      std::printf("  record %d law 300, values %.17g %.17g\n", i, static_cast<const CgmLaw300Data*>(r->Data)->Values[0],
                  static_cast<const CgmLaw300Data*>(r->Data)->Values[1]);
      break;
    case kCgmTypeLaw301:
      std::printf("  record %d law from %.17g to %.17g\n", i, static_cast<const CgmLaw301Data*>(r->Data)->Values[0],
                  static_cast<const CgmLaw301Data*>(r->Data)->Values[1]);
      break;
    case 304: {
      const auto* d = static_cast<const CgmLaw304Data*>(r->Data);
      std::printf("  record %d polynomial law of %d segments%s\n", i, d->SegmentCount,
                  d->HasSecondKnots != 0 ? "" : ", no second knot vector");
      break;
    }
    case 105:
    case 106: {
      const auto* d = static_cast<const CgmSpiralHelixData*>(r->Data);
      // The limits check decides before the child count does, so 105 and 106 are not told apart by
      // type.
      const char* kind = CgmCheckSpiralLimits(i, c) == 1 ? "spiral" : (r->ChildCount == 0 ? "helix" : "law-driven helix");
      std::printf("  record %d %s, origin (%.17g, %.17g, %.17g) axis (%.17g, %.17g, %.17g), sense %d\n", i, kind, d->D[0],
                  d->D[1], d->D[2], d->D[3], d->D[4], d->D[5], d->Sense);
      break;
    }
    default:
      break;
  }
}
