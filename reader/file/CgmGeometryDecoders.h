// Decoders of the geometry records (points, conics, Hermite and B-spline
// curves, analytic, swept and offset surfaces, topology), built by the geometry
// library and named here so that the dispatch table reaches them without
// including it.
#pragma once

struct CgmRecord;
struct V5FileContext;

int CgmDecodePoint(int index, V5FileContext* context);
int CgmDecodePointOnSurface(int index, V5FileContext* context);
int CgmDecodeSpaceConic(int index, V5FileContext* context);
int CgmDecodeEdgeConic(int index, V5FileContext* context);
int CgmDecodeProcCurve(int index, V5FileContext* context);
int CgmDecodePolynomialCurve(int index, V5FileContext* context);
int CgmDecodeEdgePolynomialCurve(int index, V5FileContext* context);
int CgmDecodeBSplineCurve(int index, V5FileContext* context);
int CgmDecodeEdgeBSplineCurve(int index, V5FileContext* context);
int CgmDecodeAnalyticSurface(int index, V5FileContext* context);
int CgmDecodeSweptSurface(int index, V5FileContext* context);
int CgmDecodeOffsetSurfaces(int index, V5FileContext* context);
int CgmDecodeTransformedSurface(int index, V5FileContext* context);
int CgmDecodeTopology(int index, V5FileContext* context);
int CgmDecodePointOnCurve(int index, V5FileContext* context);
int CgmDecodePointOnEdge(int index, V5FileContext* context);
int CgmDecodeSpiralHelix(int index, V5FileContext* context);
int CgmDecodeLinearLaw(int index, V5FileContext* context);
int CgmDecodeLaw304(int index, V5FileContext* context);
int CgmGetChildCurveLimit(int index, int child, int endFlag, double* parameter, int* segment, V5FileContext* context);
// The same for the child record c found at table index `at`.
int CgmGetCurveLimitAt(const CgmRecord* c, int at, int endFlag, double* parameter, int* segment,
                       V5FileContext* context);
int CgmDecodeEdgeEquCurve(int index, V5FileContext* context);
int CgmDecodeFilletCR(int index, V5FileContext* context);
int CgmDecodeBSplineSurface(int index, V5FileContext* context);
int CgmDecodeFilletRuleDraftChamfer(int index, V5FileContext* context);
int CgmDecodeSpecSurface(int index, V5FileContext* context);

// The decoders of single types that the rows of a type range above pick by
// the record's type: the loader's pass calls them directly.
int CgmDecodeLine(int index, V5FileContext* context);
int CgmDecodeArc(int index, V5FileContext* context);
int CgmDecodeEllipse(int index, V5FileContext* context);
// Lowers the context's level to 24 for its flag bytes 1 and 2, and puts it back on every return.
int CgmDecodeEdgeLine(int index, V5FileContext* context);
int CgmDecodeEdgeArc(int index, V5FileContext* context);
int CgmDecodeEdgeEllipse(int index, V5FileContext* context);
int CgmDecodeEdgeParabolaOrHyperbola(int index, V5FileContext* context);
int CgmDecodePlane(int index, V5FileContext* context);
int CgmDecodeCylinder(int index, V5FileContext* context);
int CgmDecodeCone(int index, V5FileContext* context);
int CgmDecodeSphere(int index, V5FileContext* context);
int CgmDecodeTorus(int index, V5FileContext* context);
int CgmDecodeCompositeCurve(int index, V5FileContext* context);
int CgmDecodeType510(int index, V5FileContext* context);
int CgmDecodeFace(int index, V5FileContext* context);
int CgmDecodeSkin(int index, V5FileContext* context);
int CgmDecodeLoop(int index, V5FileContext* context);
int CgmDecodeType524(int index, V5FileContext* context);
int CgmDecodeSolid(int index, V5FileContext* context);

// The same decoders for the loader's pass, which has the record at hand: the
// record exists, has the decoder's type and lies at that index of the table,
// so they skip the lookup and type test the decoders above start with. The
// decoders by index call them: out of line, so that one body serves both.
[[gnu::noinline]] int CgmDecodePointOnEdgeAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeParamMapAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeEdgeLineAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeEdgeArcAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodePlaneAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeType510At(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeFaceAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeSkinAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeLoopAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeCompositeCurveAt(CgmRecord* record, int index, V5FileContext* context);
[[gnu::noinline]] int CgmDecodeBodyAt(CgmRecord* record, int index, V5FileContext* context);
