// From a topological edge record to its curve and vertices: the first child
// is followed through parameter maps (types 191-193) by their first children
// until a record that is not a map.
#pragma once

#include "reader/file/CgmRecords.h"

struct V5FileContext;

// The curve under the record's first child: 0 when the record has no child
// array or its first child is missing; -1 for a missing record or a missing
// record met along the maps; 0x80000001 for a map without children, a map
// naming itself, or a chain of maps that comes back to one visited before.
int CgmGetEdgeCurve(int index, const V5FileContext* context);
// The type of that curve; -1 when there is none.
int CgmGetEdgeCurveAnyType(int index, const V5FileContext* context);
// That type when it is a curve type (100-102, 105, 106, 110, 120, 130,
// 150-155, 160, 170); 0x80000001 otherwise or when there is no curve; -1 for
// a missing record.
int CgmGetEdgeCurveType(int index, const V5FileContext* context);
// The record itself, or for a map the first record along its first children
// that is not a map; -1 and 0x80000001 as CgmGetEdgeCurve.
int CgmResolveParamMaps(int index, const V5FileContext* context);
// The first child of the first child; 0x80000001 when a level has no children.
int CgmGetFirstGrandchild(int index, const V5FileContext* context);
// Its type; 0x80000001 when it is missing.
int CgmGetFirstGrandchildType(int index, const V5FileContext* context);
// Point kind of the first grandchild: 10, 11 (types 11 and 14) or 12; else 0x80000001.
int CgmGetGrandchildPointKind(int index, const V5FileContext* context);
// Child 1 (start) or 2 (end) into the out index, -1 when the record has no
// such child; 0.
int CgmGetEdgeStartVertex(int index, int* vertex, const V5FileContext* context);
int CgmGetEdgeEndVertex(int index, int* vertex, const V5FileContext* context);
