// Queries on the face (512) and loop (521) records of a part's geometry table:
// a face's support surface and its type, a loop's edges with their curves, and
// the orientation signs the two records store. 0x80000001 answers a missing
// record, a record of the wrong type or an index out of range.
#pragma once

struct V5FileContext;

// The face support's record type, 247 reported as 212 and 239 as 251;
// 0x80000001 for a missing face, no children, a missing support or a type
// no surface class covers.
int CgmGetFaceSurfaceType(int face, const V5FileContext* context);
// Child 0 (-1 when none) and its type (-1 when it or its record is missing).
int CgmGetFirstChild(int index, const V5FileContext* context);
int CgmGetFirstChildType(int index, const V5FileContext* context);
int CgmGetSecondChild(int index, const V5FileContext* context);
// Child 1's type mapped as CgmGetFaceSurfaceType maps child 0's.
int CgmGetSecondChildSurfaceType(int index, const V5FileContext* context);
// The face's sign; 0 for a missing record or another type.
int CgmGetFaceOrientation(int face, const V5FileContext* context);
// 0 for a missing record or a header flag byte of 0x83, 0x93, 0xC3 or 0xD3;
// 1 otherwise.
int CgmTestRecordFlags(int index, const V5FileContext* context);
// Child count / 2; 0 for a missing record.
int CgmGetLoopEdgeCount(int loop, const V5FileContext* context);
// Child 2i (the curve) and 2i + 1 (the edge) of edge i.
int CgmGetLoopCurve(int loop, int i, const V5FileContext* context);
int CgmGetLoopEdge(int loop, int i, const V5FileContext* context);
// The curve's record type when a curve class covers it.
int CgmGetLoopCurveType(int loop, int i, const V5FileContext* context);
// 0 with the edge sense times the loop sign (curve sense unmultiplied) of
// edge i; for an i outside the edges, the edge record is searched among the
// loop's edges. 0x80000001 for a record that is not a decoded loop or an edge
// not found.
int CgmGetLoopEdgeSense(int loop, int edge, int i, int* out, const V5FileContext* context);
int CgmGetLoopCurveSense(int loop, int edge, int i, int* out, const V5FileContext* context);
// The senses of every edge into out, at most capacity of them; 0.
int CgmGetLoopCurveSenses(int loop, int* out, int capacity, const V5FileContext* context);
int CgmGetLoopEdgeSenses(int loop, int* out, int capacity, const V5FileContext* context);
// 1 when sign 0 (1) of the loop is -1; 0 otherwise and for a non-loop.
int CgmIsLoopSignNegative(int loop, const V5FileContext* context);
int CgmIsLoopSecondSignNegative(int loop, const V5FileContext* context);
// Box kind 3: the first, third, second and fourth stored reals and 0; else
// 0x80000001.
int CgmGetLoopBox(int loop, double* a, double* b, double* c, double* d, const V5FileContext* context);

// 1 when a curve class covers the record type (an edge's curve), or a surface
// class (a face's support, 247 and 239 included).
bool CgmIsEdgeCurveType(int type);
int CgmMapFaceSurfaceType(int type);
