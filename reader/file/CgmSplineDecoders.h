// Decoders of the piecewise curve records (Hermite curves 120 and 160,
// B-spline curves 130 and 170), built by the geometry library and named here
// so that the dispatch table reaches them without including it.
#pragma once

struct V5FileContext;

int CgmDecodePolynomialCurve(int index, V5FileContext* context);
int CgmDecodeEdgePolynomialCurve(int index, V5FileContext* context);
int CgmDecodeBSplineCurve(int index, V5FileContext* context);
int CgmDecodeEdgeBSplineCurve(int index, V5FileContext* context);
