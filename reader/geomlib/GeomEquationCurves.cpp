/*
 * Decodes pairs of expression trees that give a curve's u and v as functions of one parameter, and
 * evaluates, bounds and searches those trees. Decoding builds nested nodes out of a record's
 * payload, and nothing is hung on the record until both trees are complete. Evaluation, extrema
 * and range each enter through a switch on the kind; quotients, sums and compositions call back
 * into those switches for their operands. Ranges other than a polynomial's come from values at the
 * interval ends and at critical parameters, so they rest on the extrema functions. The evaluators
 * keep no state and only read the decoded tree.
 */
#include "reader/geomlib/GeomEquationCurves.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "reader/file/CgmLinks.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/MathPolySolve.h"
#include "reader/geomlib/MathPolynomial.h"
#include "reader/geomlib/MathStatus.h"

using catv5::reader::CgmCursor;

namespace {

constexpr double kPi = 3.141592653589793;
// A sum's term counts only when its weight is above this in magnitude. Evaluation and SingleTerm
// share the limit, so a term that adds nothing to the value is not taken for a second term in the
// search for extrema.
constexpr double kSignificantWeight = 1e-10;

using Node = CgmExpressionNode;

const Node* AsNode(const void* f) { return static_cast<const Node*>(f); }

// These are the kinds for which ReadFunction builds a node. Any other kind decodes successfully
// with a null node, so a new kind with data has to be added in both places.
bool HasData(int kind) {
  return kind == kCgmEquPolynomial || kind == kCgmEquCosine || kind == kCgmEquQuotient || kind == kCgmEquSum ||
         kind == kCgmEquArcTanCos || kind == kCgmEquComposition;
}

// Zeroed memory keeps a partly filled node's pointers null, which lets a failed decode be released
// at any stage. With trailing doubles, Values points into the node's own block and must not be
// freed by itself; with none, the caller allocates Values separately.
Node* NewNode(std::size_t trailingDoubles) {
  auto* n = static_cast<Node*>(std::calloc(1, sizeof(Node) + trailingDoubles * sizeof(double)));
  if (n != nullptr && trailingDoubles != 0) n->Values = reinterpret_cast<double*>(n + 1);
  return n;
}

// A count stored as a masked integer from level 13 on, a 32-bit integer below.
bool ReadCount(CgmCursor& in, std::int32_t* out, const V5FileContext* c) {
  std::uint32_t word = 0;
  if (c->CgmLevel >= 13 ? !in.Masked(&word) : !in.Word(&word)) return false;
  *out = static_cast<std::int32_t>(word);
  return true;
}

// Reads one function and, by recursion, its operands. Each node is stored in nodeOut before its
// contents are read, so after a failure the part already built is still reachable from the root
// and the caller can free it. This function itself releases nothing.
bool ReadFunction(CgmCursor& in, int depth, std::int32_t* kindOut, void** nodeOut, const V5FileContext* c) {
  *kindOut = 0;
  *nodeOut = nullptr;
  // The nesting is bounded: a crafted record cannot exhaust the stack.
  if (depth > kCgmEquMaxDepth) return false;
  // From level 23 on, one byte precedes the kind of each function, nested ones included; without
  // the skip the kind would be read one byte early.
  if (c->CgmLevel >= 23 && !in.Skip(1)) return false;
  std::uint16_t stored = 0;
  if (!in.Short(&stored)) return false;
  // The kind is signed: a stored 0xFFFF becomes -1 and falls to the default case, not to a kind of
  // 65535.
  const std::int32_t kind = static_cast<std::int16_t>(stored);
  *kindOut = kind;
  switch (kind) {
    case kCgmEquPolynomial: {
      // n is the degree, so there are n + 1 coefficients, lowest power first, and one more double.
      // Degree 3 gives count 5: Values[0] to Values[3] are the coefficients and Values[4] is the
      // kept double. A degree of -1 is accepted, has no coefficients and evaluates to 0. The size
      // check comes before the allocation, so a count larger than the payload allocates nothing.
      std::int32_t n = 0;
      if (!ReadCount(in, &n, c)) return false;
      const std::int64_t count = std::int64_t{n} + 2;  // coefficients and the kept double
      if (n < -1 || !in.Fits(count, 8)) return false;
      Node* node = NewNode(0);
      *nodeOut = node;
      if (node == nullptr) return false;
      node->OperandCount = n;
      node->Values = static_cast<double*>(std::calloc(static_cast<std::size_t>(count), sizeof(double)));
      return node->Values != nullptr && in.Doubles(node->Values, count);
    }
    case kCgmEquCosine:
    case kCgmEquArcTanCos: {
      const int count = kind == kCgmEquCosine ? 4 : 5;
      if (!in.Fits(count, 8)) return false;
      Node* node = NewNode(static_cast<std::size_t>(count));
      *nodeOut = node;
      return node != nullptr && in.Doubles(node->Values, count);
    }
    case kCgmEquQuotient:
    case kCgmEquComposition: {
      Node* node = NewNode(0);
      *nodeOut = node;
      if (node == nullptr) return false;
      // Operand 0 is the numerator of a quotient or the outer function of a composition; operand 1
      // is the denominator or the inner function. The evaluators rely on this stored order.
      for (int k = 0; k < 2; ++k) {
        if (!ReadFunction(in, depth + 1, &node->Kinds[k], &node->Nodes[k], c)) return false;
      }
      return true;
    }
    case kCgmEquSum: {
      std::int32_t n = 0;
      if (!ReadCount(in, &n, c)) return false;
      // Each term costs its weight and its kind at least.
      if (n < 0 || !in.Fits(std::int64_t{n} + 1, 9)) return false;
      Node* node = NewNode(0);
      *nodeOut = node;
      if (node == nullptr) return false;
      // Values holds the n weights followed by the constant term. The extra element in all three
      // arrays also keeps the allocation size above zero when n is 0, so a null result can only
      // mean that memory ran out.
      node->Values = static_cast<double*>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(double)));
      node->OperandKinds = static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(std::int32_t)));
      node->OperandNodes = static_cast<void**>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(void*)));
      if (node->Values == nullptr || node->OperandKinds == nullptr || node->OperandNodes == nullptr) return false;
      // Set only after all three arrays exist, so a node with a nonzero count has arrays to go
      // with it. Operands not yet read are null from calloc.
      node->OperandCount = n;
      if (!in.Doubles(node->Values, std::int64_t{n} + 1)) return false;
      for (std::int32_t k = 0; k < n; ++k) {
        if (!ReadFunction(in, depth + 1, &node->OperandKinds[k], &node->OperandNodes[k], c)) return false;
      }
      return true;
    }
    // An unknown kind consumes nothing beyond its number and is no error here. Its null node makes
    // CgmEquEval and CgmEquRange return kCgmInvalid later.
    default: return true;  // no data
  }
}

void Put(double value, double* out) {
  if (out != nullptr) *out = value;
}

// Merges v into [min, max] the way the range functions do.
void Merge(double v, double* min, double* max) {
  if (*min > v) *min = v;
  else if (v > *max) *max = v;
}

// t_k = (k pi + offset) / p2 for the k that put t strictly inside (t1, t2),
// in increasing order, at most kCgmEquMaxCritical of them.
int PeriodicCritical(double offset, double p2, double t1, double t2, std::vector<double>* out) {
  if (out != nullptr) out->clear();
  // A vanishing or undefined frequency has no critical parameter.
  if (!std::isfinite(p2) || std::fabs(p2) < 1e-300 || !std::isfinite(offset) || !std::isfinite(t1) ||
      !std::isfinite(t2) || !(t1 < t2) || out == nullptr)
    return 0;
  // The sign makes t grow with j for a negative p2 as well: at(j) equals j pi / |p2| + offset /
  // p2. The loop below can then stop at the first t that reaches t2.
  const double sign = p2 > 0 ? 1.0 : -1.0;
  auto at = [&](double j) { return (sign * j * kPi + offset) / p2; };
  // j counts in the direction in which t grows; start at the last t_j <= t1.
  double j = std::floor((t1 * std::fabs(p2) - sign * offset) / kPi);
  if (!std::isfinite(j)) return 0;
  // Rounding in the division can put the floor a step or so off. These two short corrections
  // restore at(j) <= t1 < at(j + 1), and their bound keeps them from running on when j is too
  // large for a step of 1 to change it.
  for (int k = 0; k < 4 && at(j) > t1; ++k) j -= 1;
  for (int k = 0; k < 4 && at(j + 1) <= t1; ++k) j += 1;
  double last = t1;
  try {
    // With offset 0, p2 = 2 and the interval (0, 4), j starts at 0; j = 1 gives 1.571, j = 2 gives
    // 3.142, and j = 3 gives 4.712, which ends the loop with two parameters.
    while (static_cast<int>(out->size()) < kCgmEquMaxCritical) {
      const double next = j + 1;
      if (next == j) break;  // j past the doubles' integer range
      j = next;
      const double t = at(j);
      if (!(t < t2)) break;
      // Comparing with the last accepted value drops t1 itself and repeated values, which appear
      // when the step is smaller than the spacing of doubles near t.
      if (t > last) {
        out->push_back(t);
        last = t;
      }
    }
  } catch (...) {
    out->clear();
    return kCgmInvalid;
  }
  return static_cast<int>(out->size());
}

// Both bounds start from the value at t1, then take in the value at t2 and at each critical
// parameter, in any order. For 2 cos(t) + 1 on [0, 4] the ends give 3 and -0.307 and the critical
// parameter pi gives -1, so the range is [-1, 3]. The outputs are written last, so a failed
// evaluation leaves them untouched.
int GenericRange(int kind, const void* function, double t1, double t2, double* min, double* max) {
  double v = 0;
  int r = CgmEquEval(kind, function, t1, &v, nullptr, nullptr);
  if (r != 0) return r;
  double lo = v, hi = v;
  r = CgmEquEval(kind, function, t2, &v, nullptr, nullptr);
  if (r != 0) return r;
  Merge(v, &lo, &hi);
  std::vector<double> critical;
  const int count = CgmEquExtrema(kind, function, t1, t2, &critical);
  for (int k = 0; k < count; ++k) {
    r = CgmEquEval(kind, function, critical[static_cast<std::size_t>(k)], &v, nullptr, nullptr);
    if (r != 0) return r;
    Merge(v, &lo, &hi);
  }
  Put(lo, min);
  Put(hi, max);
  return 0;
}

// The one term of a sum whose weight counts, or -1.
int SingleTerm(const Node* n) {
  // Weights {0, 2, 1e-12} give 1, since only the second counts; {1, 2} gives -1, as does a sum in
  // which no weight counts.
  int found = -1;
  for (std::int32_t k = 0; k < n->OperandCount; ++k) {
    if (std::fabs(n->Values[k]) > kSignificantWeight) {
      if (found >= 0) return -1;
      found = k;
    }
  }
  return found;
}

// The critical parameters of a composition inside a sum.
int CompositionTermCritical(const Node* n, double t1, double t2, std::vector<double>* out) {
  std::vector<double> inner, outer;
  const int innerCount = CgmEquExtrema(n->Kinds[1], n->Nodes[1], t1, t2, &inner);
  double a = 0, b = 0;
  if (CgmEquEval(n->Kinds[1], n->Nodes[1], t1, &a, nullptr, nullptr) != 0 ||
      CgmEquEval(n->Kinds[1], n->Nodes[1], t2, &b, nullptr, nullptr) != 0)
    return 0;
  out->clear();
  // The outer function's critical points are values of the inner function, not parameters, so they
  // are mapped back by solving inner(t) = value. That is possible here only for a polynomial inner
  // function. For cos(2t) on (0, 4) the inner values run from 0 to 8, the outer critical values
  // are pi and 2 pi, and solving 2t = value gives 1.571 and 3.142.
  if (n->Kinds[1] == kCgmEquPolynomial) {
    const int outerCount = CgmEquExtrema(n->Kinds[0], n->Nodes[0], a, b, &outer);
    std::vector<double> solutions;
    for (int k = 0; k < outerCount; ++k) {
      const int found = CgmEquSolvePolynomial(n->Nodes[1], outer[static_cast<std::size_t>(k)], &solutions);
      // Only the solutions inside the interval are critical parameters of it.
      for (int s = 0; s < found; ++s) {
        const double t = solutions[static_cast<std::size_t>(s)];
        if (t > t1 && t < t2) out->push_back(t);
      }
    }
  }
  // By the chain rule the derivative also vanishes where the inner one does. These parameters go
  // after the solutions, so the list is not sorted and may hold a parameter twice; GenericRange
  // needs neither order nor uniqueness.
  for (int k = 0; k < innerCount; ++k) out->push_back(inner[static_cast<std::size_t>(k)]);
  return static_cast<int>(out->size());
}

}  // namespace

// Returns the number of bytes consumed, so a caller can go on reading behind the function. On
// success the caller owns the tree; on failure the partial tree is freed and the outputs are reset
// to 0 and null. When an argument is null, the outputs are not touched.
int CgmDecodeEquFunction(const unsigned char* data, std::size_t size, int depth, std::int32_t* kind, void** node,
                         const V5FileContext* context) {
  if (data == nullptr || kind == nullptr || node == nullptr || context == nullptr) return -1;
  CgmCursor in(data, size, context);
  if (!ReadFunction(in, depth, kind, node, context)) {
    V5FileFreeExpression(*kind, *node);
    *kind = 0;
    *node = nullptr;
    return -1;
  }
  return static_cast<int>(in.Position());
}

// The payload is four doubles followed by the two trees. CgmBeginDecode has already released the
// earlier structure, so a failure from there on leaves the record without one.
int CgmDecodeEdgeEquCurve(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeEdgeEquCurve, context, &in);
  if (record == nullptr) return -1;
  auto* d = static_cast<CgmEdgeEquCurveData*>(CgmNewDecoded(sizeof(CgmEdgeEquCurveData)));
  if (d == nullptr) return -1;
  double four[4];
  bool ok = in.FixedDoubles<4>(four);
  // The trees are read straight into the new structure, so if the second fails, the first is
  // discarded together with it.
  for (int k = 0; k < 2 && ok; ++k) ok = ReadFunction(in, 1, &d->Trees.Kinds[k], &d->Trees.Trees[k], context);
  if (!ok) {
    CgmDiscardDecoded(kCgmTypeEdgeEquCurve, d);
    return -1;
  }
  d->Start = four[0];
  d->End = four[1];
  d->RangeMin = four[2];
  d->RangeMax = four[3];
  CgmAttachDecoded(record, d);
  return 0;
}

const CgmEdgeEquCurveData* CgmGetEdgeEquCurveData(int index, const V5FileContext* c) {
  return CgmDecodedAs<CgmEdgeEquCurveData>(index, kCgmTypeEdgeEquCurve, c);
}

// A missing structure gives 0.0, which cannot be told from a stored parameter of 0.
double CgmGetEdgeEquCurveStartParam(int index, const V5FileContext* c) {
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(index, c);
  return d != nullptr ? d->Start : 0.0;
}
double CgmGetEdgeEquCurveEndParam(int index, const V5FileContext* c) {
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(index, c);
  return d != nullptr ? d->End : 0.0;
}
// Without a structure the result is still 0 and min and max keep what the caller put in them.
int CgmGetEdgeEquCurveParamRange(int index, double* min, double* max, const V5FileContext* c) {
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(index, c);
  if (d == nullptr) return 0;
  Put(d->RangeMin, min);
  Put(d->RangeMax, max);
  return 0;
}

int CgmEvalEdgeEquCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* c) {
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(index, c);
  if (d == nullptr) return -1;
  if (!HasData(d->Trees.Kinds[0])) return kCgmInvalid;
  int result = 0;
  for (int k = 0; k < 2; ++k) {
    result = CgmEquEval(d->Trees.Kinds[k], d->Trees.Trees[k], t, P != nullptr ? P + k : nullptr,
                        D1 != nullptr ? D1 + k : nullptr, D2 != nullptr ? D2 + k : nullptr);
  }
  return result;
}

// The first tree bounds u and the second v. If the u range fails, its code is returned and vmin
// and vmax are not written.
int CgmGetEdgeEquCurveBox(int index, double t1, double t2, double* umin, double* umax, double* vmin, double* vmax,
                          const V5FileContext* c) {
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(index, c);
  if (d == nullptr) return -1;
  const int r = CgmEquRange(d->Trees.Kinds[0], d->Trees.Trees[0], t1, t2, umin, umax);
  if (r != 0) return r;
  return CgmEquRange(d->Trees.Kinds[1], d->Trees.Trees[1], t1, t2, vmin, vmax);
}

// Common entry for every operand: f, f1 and f2 take the value and the first and second derivative,
// and each may be null. The null check lets the evaluators behind the switch read their node
// without testing it.
int CgmEquEval(int kind, const void* function, double t, double* f, double* f1, double* f2) {
  if (function == nullptr) return kCgmInvalid;
  switch (kind) {
    case kCgmEquPolynomial: return CgmEquEvalPolynomial(function, t, f, f1, f2);
    case kCgmEquCosine: return CgmEquEvalCosine(function, t, f, f1, f2);
    case kCgmEquQuotient: return CgmEquEvalQuotient(function, t, f, f1, f2);
    case kCgmEquSum: return CgmEquEvalSum(function, t, f, f1, f2);
    case kCgmEquArcTanCos: return CgmEquEvalArcTanCos(function, t, f, f1, f2);
    case kCgmEquComposition: return CgmEquEvalComposition(function, t, f, f1, f2);
    default: return kCgmInvalid;
  }
}

int CgmEquExtrema(int kind, const void* function, double t1, double t2, std::vector<double>* out) {
  if (out != nullptr) out->clear();
  if (function == nullptr || out == nullptr) return 0;
  switch (kind) {
    case kCgmEquPolynomial: return CgmEquExtremaPolynomial(function, t1, t2, out);
    case kCgmEquCosine: return CgmEquExtremaCosine(function, t1, t2, out);
    case kCgmEquQuotient: return CgmEquExtremaQuotient(function, t1, t2, out);
    case kCgmEquSum: return CgmEquExtremaSum(function, t1, t2, out);
    case kCgmEquArcTanCos: return CgmEquExtremaArcTanCos(function, t1, t2, out);
    // Gives only the inner function's critical parameters. Those that come from the outer function
    // are added by CgmEquRangeComposition and CompositionTermCritical.
    case kCgmEquComposition: {
      const Node* n = AsNode(function);
      return CgmEquExtrema(n->Kinds[1], n->Nodes[1], t1, t2, out);
    }
    default: return 0;
  }
}

int CgmEquRange(int kind, const void* function, double t1, double t2, double* min, double* max) {
  if (function == nullptr) return kCgmInvalid;
  switch (kind) {
    case kCgmEquPolynomial: return CgmEquRangePolynomial(function, t1, t2, min, max);
    case kCgmEquCosine: return CgmEquRangeCosine(function, t1, t2, min, max);
    case kCgmEquQuotient: return CgmEquRangeQuotient(function, t1, t2, min, max);
    case kCgmEquSum: return CgmEquRangeSum(function, t1, t2, min, max);
    case kCgmEquArcTanCos: return CgmEquRangeArcTanCos(function, t1, t2, min, max);
    case kCgmEquComposition: return CgmEquRangeComposition(function, t1, t2, min, max);
    default: return kCgmInvalid;
  }
}

int CgmEquEvalPolynomial(const void* function, double t, double* f, double* f1, double* f2) {
  const Node* n = AsNode(function);
  const int degree = n->OperandCount;
  const double* c = n->Values;
  double v = 0, d1 = 0, d2 = 0;
  // Horner's scheme carrying both derivatives. The order d2, d1, v matters, as each line needs the
  // previous step's value of the next one. For 1 + 3t^2 at t = 2, v goes 3, 6, 13, d1 goes 0, 3,
  // 12 and d2 goes 0, 0, 6.
  for (int k = degree; k >= 0; --k) {
    d2 = d2 * t + 2 * d1;
    d1 = d1 * t + v;
    v = v * t + c[k];
  }
  Put(v, f);
  Put(d1, f1);
  Put(d2, f2);
  return 0;
}

int CgmEquEvalCosine(const void* function, double t, double* f, double* f1, double* f2) {
  const double* p = AsNode(function)->Values;
  // The phase p[1] is subtracted here, while the arctangent kind adds its phase p[3]. That is why
  // the two pass offsets of opposite sign to PeriodicCritical.
  const double angle = p[2] * t - p[1];
  const double c = std::cos(angle), s = std::sin(angle);
  Put(p[0] * c + p[3], f);
  Put(-p[0] * p[2] * s, f1);
  Put(-p[0] * p[2] * p[2] * c, f2);
  return 0;
}

int CgmEquEvalArcTanCos(const void* function, double t, double* f, double* f1, double* f2) {
  const double* p = AsNode(function)->Values;
  const double phi = p[2] * t + p[3];
  const double c = std::cos(phi), s = std::sin(phi);
  // q is the 1 + x^2 of the arctangent's derivative with x = p[1] cos(phi). It is at least 1, so
  // the divisions below cannot be by zero.
  const double q = p[1] * p[1] * c * c + 1;
  Put(p[0] * std::atan(p[1] * c) + p[4], f);
  Put(-p[0] * p[1] * p[2] * s / q, f1);
  Put(-p[0] * p[1] * p[2] * p[2] * c * ((s * s + 1) * p[1] * p[1] + 1) / (q * q), f2);
  return 0;
}

int CgmEquEvalQuotient(const void* function, double t, double* f, double* f1, double* f2) {
  const Node* n = AsNode(function);
  double N = 0, N1 = 0, N2 = 0, D = 0, D1 = 0, D2 = 0;
  if (CgmEquEval(n->Kinds[0], n->Nodes[0], t, &N, &N1, &N2) != 0 ||
      CgmEquEval(n->Kinds[1], n->Nodes[1], t, &D, &D1, &D2) != 0)
    return kCgmInvalid;
  Put(N / D, f);
  Put((D * N1 - N * D1) / (D * D), f1);
  // Second derivative of N / D. For t / t^2 at t = 2 the operands are N = 2, 1, 0 and D = 4, 4, 2,
  // which gives -12 / 16 + 64 / 64 = 0.25, the same as 2 / t^3.
  Put((D * N2 - 2 * N1 * D1 - N * D2) / (D * D) + 2 * N * D1 * D1 / (D * D * D), f2);
  return 0;
}

int CgmEquEvalSum(const void* function, double t, double* f, double* f1, double* f2) {
  const Node* n = AsNode(function);
  // The constant sits behind the weights, at index OperandCount, and enters the value but not the
  // derivatives.
  double v = n->Values[n->OperandCount], d1 = 0, d2 = 0;
  int result = kCgmInvalid;
  for (std::int32_t k = 0; k < n->OperandCount; ++k) {
    const double w = n->Values[k];
    // The negated comparison also skips a weight that is not a number, which would otherwise spoil
    // the whole sum.
    if (!(std::fabs(w) > kSignificantWeight)) continue;
    const int kind = n->OperandKinds[k];
    if (kind < 1 || kind > 11) {
      result = kCgmInvalid;
      continue;
    }
    double g = 0, g1 = 0, g2 = 0;
    result = CgmEquEval(kind, n->OperandNodes[k], t, &g, &g1, &g2);
    if (result == 0) {
      v += w * g;
      d1 += w * g1;
      d2 += w * g2;
    }
  }
  Put(v, f);
  Put(d1, f1);
  Put(d2, f2);
  return result;
}

// The inner function is evaluated first and its value is the outer one's parameter; the
// derivatives follow the chain rule. With outer x^2 and inner 3t at t = 2, g = 6 gives the value
// 36, first derivative 12 * 3 = 36 and second 3 * 3 * 2 = 18.
int CgmEquEvalComposition(const void* function, double t, double* f, double* f1, double* f2) {
  const Node* n = AsNode(function);
  double g = 0, g1 = 0, g2 = 0, F0 = 0, F1 = 0, F2 = 0;
  if (CgmEquEval(n->Kinds[1], n->Nodes[1], t, &g, &g1, &g2) != 0 ||
      CgmEquEval(n->Kinds[0], n->Nodes[0], g, &F0, &F1, &F2) != 0)
    return kCgmInvalid;
  Put(F0, f);
  Put(F1 * g1, f1);
  Put(g1 * g1 * F2 + F1 * g2, f2);
  return 0;
}

int CgmEquRangePolynomial(const void* function, double t1, double t2, double* min, double* max) {
  const Node* n = AsNode(function);
  double lo = 0, hi = 0;
  MathGetPolynomialRange(n->Values, n->OperandCount, t1, t2, &lo, &hi);
  Put(lo, min);
  Put(hi, max);
  return 0;
}
int CgmEquRangeCosine(const void* function, double t1, double t2, double* min, double* max) {
  return GenericRange(kCgmEquCosine, function, t1, t2, min, max);
}
int CgmEquRangeQuotient(const void* function, double t1, double t2, double* min, double* max) {
  return GenericRange(kCgmEquQuotient, function, t1, t2, min, max);
}
int CgmEquRangeSum(const void* function, double t1, double t2, double* min, double* max) {
  return GenericRange(kCgmEquSum, function, t1, t2, min, max);
}
int CgmEquRangeArcTanCos(const void* function, double t1, double t2, double* min, double* max) {
  return GenericRange(kCgmEquArcTanCos, function, t1, t2, min, max);
}
int CgmEquRangeComposition(const void* function, double t1, double t2, double* min, double* max) {
  double lo = 0, hi = 0;
  int r = GenericRange(kCgmEquComposition, function, t1, t2, &lo, &hi);
  if (r != 0) return r;
  const Node* n = AsNode(function);
  double a = 0, b = 0;
  r = CgmEquEval(n->Kinds[1], n->Nodes[1], t1, &a, nullptr, nullptr);
  if (r == 0) r = CgmEquEval(n->Kinds[1], n->Nodes[1], t2, &b, nullptr, nullptr);
  if (r != 0) return r;
  // GenericRange saw only the ends and the inner function's critical parameters. The outer
  // function's extrema between the inner end values are merged here directly as outer values, with
  // no need to solve for t. For cos(2t) on [0, 4] the ends give 1 and -0.146; the outer critical
  // value pi lowers the minimum to -1.
  std::vector<double> outer;
  const int count = CgmEquExtrema(n->Kinds[0], n->Nodes[0], a, b, &outer);
  for (int k = 0; k < count; ++k) {
    double v = 0;
    r = CgmEquEval(n->Kinds[0], n->Nodes[0], outer[static_cast<std::size_t>(k)], &v, nullptr, nullptr);
    if (r != 0) return r;
    Merge(v, &lo, &hi);
  }
  Put(lo, min);
  Put(hi, max);
  return 0;
}

int CgmEquExtremaPolynomial(const void* function, double t1, double t2, std::vector<double>* out) {
  const Node* n = AsNode(function);
  return MathFindPolynomialExtrema(n->Values, n->OperandCount, t1, t2, out);
}
int CgmEquExtremaCosine(const void* function, double t1, double t2, std::vector<double>* out) {
  const double* p = AsNode(function)->Values;
  // The derivative vanishes where p[2] t - p[1] = k pi, that is at t = (k pi + p[1]) / p[2].
  // Amplitude and shift play no part.
  return PeriodicCritical(p[1], p[2], t1, t2, out);
}
int CgmEquExtremaArcTanCos(const void* function, double t1, double t2, std::vector<double>* out) {
  const double* p = AsNode(function)->Values;
  return PeriodicCritical(-p[3], p[2], t1, t2, out);
}
int CgmEquExtremaQuotient(const void* function, double t1, double t2, std::vector<double>* out) {
  const Node* n = AsNode(function);
  return CgmEquExtrema(n->Kinds[0], n->Nodes[0], t1, t2, out);
}
int CgmEquExtremaSum(const void* function, double t1, double t2, std::vector<double>* out) {
  if (out != nullptr) out->clear();
  const Node* n = AsNode(function);
  // A weight and a constant do not move critical parameters, so those of the only term that counts
  // are the sum's own.
  const int k = SingleTerm(n);
  if (k < 0 || out == nullptr) return 0;
  const int kind = n->OperandKinds[k];
  const void* term = n->OperandNodes[k];
  if (kind == kCgmEquComposition && term != nullptr) {
    // The working vectors of CompositionTermCritical can throw when memory runs out; the exception
    // is turned into a result code here.
    try {
      return CompositionTermCritical(AsNode(term), t1, t2, out);
    } catch (...) {
      out->clear();
      return kCgmInvalid;
    }
  }
  return CgmEquExtrema(kind, term, t1, t2, out);
}

int CgmEquSolvePolynomial(const void* function, double x, std::vector<double>* out) {
  if (out != nullptr) out->clear();
  const Node* n = AsNode(function);
  const int degree = n->OperandCount;
  if (degree < 0 || out == nullptr) return 0;
  // Solving f(t) = x becomes finding the roots of f(t) - x, on a copy because the decoded node
  // must stay unchanged. For 1 + 3t^2 = 13 the copy is {-12, 0, 3} with the roots 2 and -2. The
  // kept double behind the coefficients is left out.
  std::vector<double> c(n->Values, n->Values + degree + 1);
  c[0] -= x;
  std::vector<MathComplex> roots(static_cast<std::size_t>(degree) + 1);
  const int count = MathSolvePolynomial(degree, c.data(), roots.data());
  for (int k = 0; k < count; ++k) {
    // The solver returns complex roots, and rounding can leave a tiny imaginary part on a real
    // one, hence a tolerance and not a test for zero. The roots are not limited to an interval;
    // the caller filters them.
    if (std::fabs(roots[static_cast<std::size_t>(k)].im) < 1e-12) out->push_back(roots[static_cast<std::size_t>(k)].re);
  }
  return static_cast<int>(out->size());
}
