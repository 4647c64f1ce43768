// Knot spans of full knot vectors (each value repeated by its multiplicity):
// the span that holds a parameter, the list of non-empty spans, and the
// search of a parameter in such a list. Knots closer than 1e-17 count as
// equal; the list search widens every span by 1e-11 at both ends.
#pragma once

#include <vector>

#include "reader/geomlib/MathStatus.h"

// Index s of the knot that opens the span [U[s], U[s+1]] holding t: the first
// non-empty span for every t at or below the start, the last one for every t
// at or beyond the end, the span after a repeated interior knot on the knot.
// 0 when every knot is equal; 0x80000001 for fewer than two knots.
int MathFindKnotSpan(int n, const double* knots, double t);
// The non-empty spans in increasing order into list (sized to their number);
// the number, or 0x80000001 when memory runs out.
int MathListKnotSpans(int n, const double* knots, std::vector<int>* list);
// Position (0..m-1) in the list of the span holding t; 0x80000001 when t
// lies in a gap of the list or the list is empty.
int MathLocateSpanInList(const double* knots, int m, const int* list, double t);
