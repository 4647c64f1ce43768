// Decoders of the geometry records (points, conics, Hermite and B-spline
// curves, analytic, swept and offset surfaces, topology), built by the geometry
// library and named here so that the dispatch table reaches them without
// including it.
#pragma once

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
int CgmDecodeEdgeEquCurve(int index, V5FileContext* context);
int CgmDecodeFilletCR(int index, V5FileContext* context);
int CgmDecodeBSplineSurface(int index, V5FileContext* context);
int CgmDecodeFilletRuleDraftChamfer(int index, V5FileContext* context);
int CgmDecodeSpecSurface(int index, V5FileContext* context);
