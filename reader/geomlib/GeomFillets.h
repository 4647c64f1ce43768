// Fillets: the circular-section fillet (216), whose section at a spine
// parameter is an arc (or, when the stored data disagree, an ellipse arc or a
// straight segment) between a start and an end point around a centre, all
// carried by quintic Hermite channels; and the fillet answered through an
// underlying surface (241), of which only the stored codes and value are read.
// The channel header and layout shared with the ruled surface live here too.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmGeometryDecoders.h"

struct V5FileContext;

inline constexpr std::int32_t kCgmTypeFilletCR = 216;
inline constexpr std::int32_t kCgmTypeFillet = 241;

// Header of a record of quintic channels (216, 243).
struct CgmChannelHeader {
  std::int32_t Header;
  std::int32_t Degree;
  std::int32_t Reserved[2];
  std::int32_t KnotCount;  // N
  std::int32_t IndexOffset;
};

// Reads the header, the N knots and their multiplicities into arrays[0] and
// arrays[1], then values, first and second derivatives of `channels` channels
// per knot into arrays[2 ..], each channel its own array of N: false on a
// short payload, fewer than two knots, or counts that do not fit.
bool CgmReadChannelRecord(catv5::reader::CgmCursor& in, CgmChannelHeader* header, int channels, void** arrays,
                          const V5FileContext* context);
// Quintic coefficients, in the local parameter of segment i (1 to N - 1), of
// channel `channel` (0 based) of a channel record whose arrays start at `arrays`.
void CgmChannelCoefficients(const void* const* arrays, int channels, int channel, int segment, double c[6]);
// The expanded knot vector of a channel record.
int CgmCopyChannelKnotVector(const void* const* arrays, int knotCount, std::vector<double>* out);
int CgmChannelKnotVectorLength(const void* const* arrays, int knotCount);

struct CgmFilletCRData {
  // knots, multiplicities, 10 values, 10 first and 10 second derivatives, point array.
  CgmOwnedArrays<33> Owned;
  CgmChannelHeader Head;
  double ReservedDoubles[2];
  double VMin, VMax;
  double SectionLength;
  std::int32_t TrailerInteger;
  double TrailerDoubles[2];
  std::int16_t Kind;
  std::uint8_t PointArrayFlag;

  const double* Knots() const { return static_cast<const double*>(Owned.Arrays[0]); }
};

struct CgmFilletData {
  std::uint16_t Code1;
  std::uint16_t ValueFlag;
  double Value;
  std::uint16_t Code2, Code3;
  double SecondValue;
  std::uint16_t Code4, Code5;
};

// The section a circular-section fillet draws at a spine parameter.
enum CgmFilletSection { kCgmSectionLinear = 0, kCgmSectionCircular, kCgmSectionAxisEllipse, kCgmSectionEllipse };

int CgmDecodeFilletCR(int index, V5FileContext* context);
int CgmDecodeFillet(int index, V5FileContext* context);

const CgmFilletCRData* CgmGetFilletCRData(int index, const V5FileContext* context);
// 0; -1 wrong type; 0x80000001 for a zero section length or a result that is
// not a number.
int CgmEvalFilletCR(int index, double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv,
                    double* Pvv, const V5FileContext* context);
int CgmGetFilletCRUMin(int index, double* out, const V5FileContext* context);
int CgmGetFilletCRUMax(int index, double* out, const V5FileContext* context);
int CgmGetFilletCRVMin(int index, double* out, const V5FileContext* context);
int CgmGetFilletCRVMax(int index, double* out, const V5FileContext* context);
int CgmGetFilletCRSectionLength(int index, double* out, const V5FileContext* context);
int CgmGetFilletCRSegmentCount(int index, const V5FileContext* context);
int CgmLocateFilletCRSegment(int index, double u, double* local, const V5FileContext* context);
double CgmGetFilletCRParamFromSegment(int index, double local, int segment, const V5FileContext* context);
int CgmApplyFilletCRIndexOffset(int index, int value, const V5FileContext* context);
int CgmGetFilletCRKnotVectorLength(int index, const V5FileContext* context);
int CgmCopyFilletCRKnotVector(int index, std::vector<double>* out, const V5FileContext* context);
// Segment i from 1 to N - 1; -1 also for a segment outside.
int CgmGetFilletCRAngleCoefficients(int index, int segment, double c[6], const V5FileContext* context);
int CgmGetFilletCRCentreCoefficients(int index, int segment, double x[6], double y[6], double z[6],
                                     const V5FileContext* context);
int CgmGetFilletCREndCoefficients(int index, int segment, double x[6], double y[6], double z[6],
                                  const V5FileContext* context);
int CgmGetFilletCRStartCoefficients(int index, int segment, double x[6], double y[6], double z[6],
                                    const V5FileContext* context);
int CgmGetFilletCRKind(int index, const V5FileContext* context);
int CgmClassifyFilletCRSection(int index, double u, double tolerance, const V5FileContext* context);
// The section the evaluator draws at u (a CgmFilletSection); -1 wrong type.
int CgmGetFilletCRSectionAt(int index, double u, const V5FileContext* context);
// The section chosen from the stored angle s, the geometric angle theta and
// the two radii.
int CgmChooseFilletSection(double s, double theta, double ra, double rb);
// Of two ellipse candidates with doubled smaller eigenvalues lambda1, lambda2
// and errors error1, error2: 1, 2, or 0 when neither is an ellipse.
int CgmSelectEllipseSolution(double lambda1, double lambda2, double error1, double error2);

int CgmGetFilletValue(int index, double* out, const V5FileContext* context);
