// Equation curves (155): a curve in a surface's (u, v) space given by two
// function trees u(t) and v(t) built from polynomials, cosines and arctangents
// of cosines combined by quotient, weighted sum and composition. The decoder
// builds the trees (with a depth limit); the evaluators give values and
// derivatives, the range functions the extent over an interval through the
// critical parameters inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmGeometryDecoders.h"

struct V5FileContext;

inline constexpr std::int32_t kCgmTypeEdgeEquCurve = 155;

// Function kinds with data.
inline constexpr int kCgmEquPolynomial = 1;
inline constexpr int kCgmEquCosine = 2;
inline constexpr int kCgmEquQuotient = 3;
inline constexpr int kCgmEquSum = 4;
inline constexpr int kCgmEquArcTanCos = 7;
inline constexpr int kCgmEquComposition = 11;

// Deepest nesting of functions a record may hold.
inline constexpr int kCgmEquMaxDepth = 64;
// Most critical parameters a periodic function lists over one interval:
// past that many, its values only repeat.
inline constexpr int kCgmEquMaxCritical = 4096;

// Decoded structure: the two trees (u first), then start, end and the range.
struct CgmEdgeEquCurveData {
  CgmEquationArrays Trees;
  double Start, End;
  double RangeMin, RangeMax;
};

// Node layouts (CgmExpressionNode): polynomial, OperandCount the degree n and
// Values its n + 1 coefficients and the kept double; cosine and arctangent,
// Values the parameters, held in the node's own block; quotient and
// composition, Kinds and Nodes (numerator or outer first); sum, OperandCount
// terms with Values the n weights and the constant.

int CgmDecodeEdgeEquCurve(int index, V5FileContext* context);
// One function at the cursor's bytes: the bytes used, or -1 (short payload,
// no memory, nesting past the limit). The tree goes to kind and node.
int CgmDecodeEquFunction(const unsigned char* data, std::size_t size, int depth, std::int32_t* kind, void** node,
                         const V5FileContext* context);

const CgmEdgeEquCurveData* CgmGetEdgeEquCurveData(int index, const V5FileContext* context);
double CgmGetEdgeEquCurveStartParam(int index, const V5FileContext* context);
double CgmGetEdgeEquCurveEndParam(int index, const V5FileContext* context);
int CgmGetEdgeEquCurveParamRange(int index, double* min, double* max, const V5FileContext* context);
// P, D1, D2: (u, v) pairs, each optional.
int CgmEvalEdgeEquCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* context);
int CgmGetEdgeEquCurveBox(int index, double t1, double t2, double* umin, double* umax, double* vmin, double* vmax,
                          const V5FileContext* context);

int CgmEquEval(int kind, const void* function, double t, double* f, double* f1, double* f2);
int CgmEquExtrema(int kind, const void* function, double t1, double t2, std::vector<double>* out);
int CgmEquRange(int kind, const void* function, double t1, double t2, double* min, double* max);

int CgmEquEvalPolynomial(const void* function, double t, double* f, double* f1, double* f2);
int CgmEquEvalCosine(const void* function, double t, double* f, double* f1, double* f2);
int CgmEquEvalQuotient(const void* function, double t, double* f, double* f1, double* f2);
int CgmEquEvalSum(const void* function, double t, double* f, double* f1, double* f2);
int CgmEquEvalArcTanCos(const void* function, double t, double* f, double* f1, double* f2);
int CgmEquEvalComposition(const void* function, double t, double* f, double* f1, double* f2);

int CgmEquRangePolynomial(const void* function, double t1, double t2, double* min, double* max);
int CgmEquRangeCosine(const void* function, double t1, double t2, double* min, double* max);
int CgmEquRangeQuotient(const void* function, double t1, double t2, double* min, double* max);
int CgmEquRangeSum(const void* function, double t1, double t2, double* min, double* max);
int CgmEquRangeArcTanCos(const void* function, double t1, double t2, double* min, double* max);
int CgmEquRangeComposition(const void* function, double t1, double t2, double* min, double* max);

// Critical parameters strictly inside (t1, t2), in increasing order for the
// periodic kinds (at most kCgmEquMaxCritical of them); the count, 0 or below
// when there are none.
int CgmEquExtremaPolynomial(const void* function, double t1, double t2, std::vector<double>* out);
int CgmEquExtremaCosine(const void* function, double t1, double t2, std::vector<double>* out);
int CgmEquExtremaQuotient(const void* function, double t1, double t2, std::vector<double>* out);
int CgmEquExtremaSum(const void* function, double t1, double t2, std::vector<double>* out);
int CgmEquExtremaArcTanCos(const void* function, double t1, double t2, std::vector<double>* out);
// The real t with p(t) = x; the count.
int CgmEquSolvePolynomial(const void* function, double x, std::vector<double>* out);
