// Laws (types 300, 301 and 304): the two linear laws and the piecewise
// polynomial law over a knot vector, with the evaluation of the latter.
#pragma once

#include <cstdint>

#include "reader/file/CgmDecoded.h"
#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeLaw300 = 300;
inline constexpr CgmRecordType kCgmTypeLaw301 = 301;

struct CgmLaw300Data {
  std::int32_t Lead;
  double First[2];
  std::int32_t Second;
  double Values[2];
};

// The last three doubles: the start value, the end value and one more.
struct CgmLaw301Data {
  std::int32_t Lead;
  double First[2];
  std::int32_t Second;
  double Values[3];
};

// Type 304: five owned arrays (the leading values, the first and the second
// knot vectors, the segments' 16-bit values and their degrees), then the
// list of the segments' coefficients, then the values.
struct CgmLaw304Data {
  CgmLawArrays Owned;  // FirstCount = M with a second knot vector, else 0; SecondCount = N
  std::int32_t LeadCount;
  std::int32_t Integer;
  std::int32_t Value;
  std::int32_t HasSecondKnots;
  std::int32_t SecondValue;  // 5 when the second knot vector is there
  std::int32_t SegmentCount;
  double Closing;

  const double* Leading() const { return static_cast<const double*>(Owned.Arrays[0]); }
  const double* FirstKnots() const { return static_cast<const double*>(Owned.Arrays[1]); }    // N + 1
  const double* SecondKnots() const { return static_cast<const double*>(Owned.Arrays[2]); }   // M + 1
  const std::int32_t* Degrees() const { return static_cast<const std::int32_t*>(Owned.Arrays[4]); }
  const double* Coefficients(int segment) const { return static_cast<const double*>(Owned.List[segment]); }
};

int CgmDecodeLaw300(int index, V5FileContext* context);
int CgmDecodeLaw301(int index, V5FileContext* context);
int CgmDecodeLaw304(int index, V5FileContext* context);
// The dispatch table's decoder of types 300 and 301.
int CgmDecodeLinearLaw(int index, V5FileContext* context);

const CgmLaw301Data* CgmGetLaw301Data(int index, const V5FileContext* context);
const CgmLaw304Data* CgmGetLaw304Data(int index, const V5FileContext* context);

// Value and first three derivatives of a polynomial law at t (null outputs
// not computed), on the segment of the second knot vector t lies in: 0; 0
// and nothing written for a record of another type; 0x80000001 for no
// structure; -1 for a law without a second knot vector or with an empty one.
int CgmEvalLaw304(int index, double t, double* value, double* d1, double* d2, double* d3,
                  const V5FileContext* context);
