/*
 * Builds point projection, subdivision into chords, closure tests and derivative estimates on the
 * curve's own Eval, whose result 1 means that the point was computed. Projection goes from coarse
 * to fine: Subdivide cuts the range into chords, EstimateChordParameter proposes a start on a
 * chord, RefineProjection improves it there, and InvertPoint polishes the result. If a pass finds
 * no match, the chords are made again with a tighter tolerance. Other Eval results are mostly
 * handed back as they are, while Subdivide and FindChordEnd turn them into kCC5CurveEvalFailed.
 */
#include "catv5/reader/CC5Curve.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "reader/documents/C5PartInside.h"
#include "reader/geometry/CC5DerivativeEstimates.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Distance(const double a[3], const double b[3]) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(Dot(d, d));
}

void Copy(const double from[3], double to[3]) { std::memcpy(to, from, 3 * sizeof(double)); }

// Distance from m to the infinite line through a and b; to a when they meet.
double LineDistance(const double m[3], const double a[3], const double b[3]) {
  const double v[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double w[3] = {m[0] - a[0], m[1] - a[1], m[2] - a[2]};
  const double vv = Dot(v, v);
  if (vv < 1e-30) return std::sqrt(Dot(w, w));
  const double s = Dot(w, v) / vv;
  const double f[3] = {w[0] - s * v[0], w[1] - s * v[1], w[2] - s * v[2]};
  return std::sqrt(Dot(f, f));
}

// The sample arrays of a subdivision, grown by doubling up to the cap.
struct Samples {
  double* params = nullptr;
  double* points = nullptr;
  int count = 0;
  int capacity = 0;
  ~Samples() {
    std::free(params);
    std::free(points);
  }
  // n must be at least count, as the old samples are copied over. Both new blocks are obtained
  // before the old ones are freed, so a failed call leaves the stored samples intact.
  bool Reserve(int n) {
    auto* p = static_cast<double*>(std::malloc(static_cast<std::size_t>(n) * sizeof(double)));
    auto* q = static_cast<double*>(std::malloc(static_cast<std::size_t>(n) * 3 * sizeof(double)));
    if (p == nullptr || q == nullptr) {
      std::free(p);
      std::free(q);
      return false;
    }
    if (count > 0) {
      std::memcpy(p, params, static_cast<std::size_t>(count) * sizeof(double));
      std::memcpy(q, points, static_cast<std::size_t>(count) * 3 * sizeof(double));
    }
    std::free(params);
    std::free(points);
    params = p;
    points = q;
    capacity = n;
    return true;
  }
  // False at the cap or without memory.
  bool Append(double t, const double P[3]) {
    if (count == capacity) {
      if (capacity >= kCC5SubdivideMaxSamples) return false;
      const int next = capacity * 2 < kCC5SubdivideMaxSamples ? capacity * 2 : kCC5SubdivideMaxSamples;
      if (!Reserve(next)) return false;
    }
    params[count] = t;
    Copy(P, points + 3 * count);
    ++count;
    return true;
  }
};

}  // namespace

void CC5ClearOutputs(double* a, double* b, double* c) {
  for (double* o : {a, b, c})
    if (o != nullptr) o[0] = o[1] = o[2] = 0.0;
}

const V5FileContext* CC5Curve::Context() const { return m_document != nullptr ? m_document->GetFileContext() : nullptr; }

double CC5Curve::ScaleParameter(double t, int) { return t; }
double CC5Curve::UnscaleParameter(double s, int) { return s; }
int CC5Curve::GetSegmentCount() { return 1; }
int CC5Curve::LocateSegment(double t, double* localT) {
  *localT = t;
  return 1;
}
double CC5Curve::GetParameterFromSegment(double localT, int) { return localT; }
int CC5Curve::ApplyIndexOffset(int index) { return index; }
int CC5Curve::IsEdge() { return 0; }
int CC5Curve::IsParameterScaled() { return 0; }
// The result 0 tells InvertPoint not to clamp, so these wide limits are not enforced there.
// EvalNumericDerivatives ignores the result and uses the limits as they are.
int CC5Curve::GetParameterRange(double* t0, double* t1) {
  *t0 = -1e7;
  *t1 = 1e7;
  return 0;
}

int CC5Curve::ProjectPoint(const double Q[3], double* t, double tol) {
  return ProjectPointInRange(Q, GetStartParameter(), GetEndParameter(), t, tol);
}

// Treats the chord as a line L0 + t * v in the curve's own parameter and returns the foot of Q on
// it, with the distance in d. For Pa = (0,0,0) at 2, Pb = (10,0,0) at 4 and Q = (15,1,0), v is
// (5,0,0), L0 is (-10,0,0), and the result is t = 5 with d = 1. The parameter is not clamped: a
// value outside ta..tb tells the caller that the foot misses the chord.
double CC5Curve::EstimateChordParameter(double ta, const double Pa[3], double tb, const double Pb[3], const double Q[3],
                                        double* d) {
  const double span = tb - ta;
  double v[3] = {0, 0, 0};
  if (std::fabs(span) >= 1e-12)
    for (int k = 0; k < 3; ++k) v[k] = (Pb[k] - Pa[k]) / span;
  const double vv = Dot(v, v);
  // A chord without parameter span or length has no direction, so its start stands for it.
  if (std::fabs(span) < 1e-12 || vv < 1e-30) {
    *d = Distance(Pa, Q);
    return ta;
  }
  const double L0[3] = {Pa[0] - ta * v[0], Pa[1] - ta * v[1], Pa[2] - ta * v[2]};
  const double w[3] = {Q[0] - L0[0], Q[1] - L0[1], Q[2] - L0[2]};
  const double t = Dot(w, v) / vv;
  const double L[3] = {L0[0] + t * v[0], L0[1] + t * v[1], L0[2] + t * v[2]};
  *d = Distance(L, Q);
  return t;
}

// Moves along the tangent to the foot of Q until the distance is within tol. Result 0 means the
// steps died out or kept hitting the limits; t, P and d then still hold the best point seen.
// Result 1 can also come from the stagnant, near or step limits, so check d rather than take it as
// within tol.
int CC5Curve::RefineProjection(double tol, const double Q[3], double tStart, double tmin, double tmax, double* t,
                               double P[3], double* d) {
  double D1[3];
  int pending = Eval(tStart, P, D1, nullptr);
  if (pending != 1) return pending;
  double cur = tStart;
  double dist = Distance(P, Q);
  double bestT = cur, bestP[3], bestD = dist;
  Copy(P, bestP);
  int clamps = 0, stagnant = 0, near = 0, steps = 0;
  bool tiny = false;
  while (dist > tol && clamps < 10 && stagnant < 50 && near < 500 && steps < 5000) {
    ++steps;
    const double w[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]};
    // For P(t) = (2t,0,0), Q = (6,1,0) and cur = 0, the step is 12 / 4 and next is 3. The
    // following step is zero, which ends the loop with result 0, t = 3 and d = 1. The 1e-30 keeps
    // a zero tangent from dividing by zero.
    double next = cur - Dot(w, D1) / (Dot(D1, D1) + 1e-30);
    if (next < tmin) {
      next = tmin;
      ++clamps;
    } else if (next > tmax) {
      next = tmax;
      ++clamps;
    }
    // Written as a negated comparison so that a parameter that is not a number also stops the
    // loop.
    if (!(std::fabs(next - cur) >= 1e-8)) {
      tiny = true;
      break;
    }
    pending = Eval(next, P, D1, nullptr);
    if (pending != 1) break;
    const double nd = Distance(P, Q);
    if (nd <= 0.1) ++near;
    if (std::fabs(nd - dist) < 10.0 * tol) ++stagnant;
    if (nd < bestD) {
      bestT = next;
      Copy(P, bestP);
      bestD = nd;
    }
    cur = next;
    dist = nd;
  }
  *t = bestT;
  Copy(bestP, P);
  *d = bestD;
  if (tiny || clamps >= 10) return 0;
  return pending;
}

int CC5Curve::ProjectPointInRange(const double Q[3], double t0, double t1, double* t, double tol) {
  double s = 0.1;
  double best = 1e40, bestT = kCC5NoParameter, lastDistance = 1e10;
  int newton = 0, result = 0, n = 0;
  double* points = nullptr;
  double* params = nullptr;
  bool done = false;
  for (;;) {
    // Reset before each pass: Subdivide leaves its outputs untouched on failure, so the early
    // return below has nothing to free.
    std::free(points);
    std::free(params);
    points = params = nullptr;
    n = 0;
    if (Subdivide(t0, t1, &n, &points, &params, 1e6, s) != 0) return newton;
    for (int i = 0; i + 1 < n && !done; ++i) {
      double d = 0.0;
      const double* pa = points + 3 * i;
      const double* pb = points + 3 * (i + 1);
      const double ts = EstimateChordParameter(params[i], pa, params[i + 1], pb, Q, &d);
      // Chords far from Q for this pass are skipped without refinement: beyond 1.0 when s is 0.1,
      // beyond 0.1 when s is 0.01.
      if (d > 10.0 * s) continue;
      if (params[i] <= ts && ts <= params[i + 1]) {
        double tr = 0.0, P[3], dr = 0.0;
        newton = RefineProjection(tol, Q, ts, params[i], params[i + 1], &tr, P, &dr);
        lastDistance = dr;
        if (newton == 1) {
          *t = tr;
          result = 1;
          done = true;
        } else if (dr < best) {
          best = dr;
          bestT = tr;
        }
        continue;
      }
      // When the foot misses the chord, its start sample is tried instead. Only the last chord
      // also tries its end: with n = 4, chord 2 checks samples 2 and 3.
      for (int end = 0; end < (i + 2 == n ? 2 : 1) && !done; ++end) {
        const double de = Distance(points + 3 * (i + end), Q);
        if (de <= tol) {
          *t = params[i + end];
          lastDistance = de;
          result = 1;
          done = true;
        } else if (de < best) {
          best = de;
          bestT = params[i + end];
        }
      }
    }
    if (done) break;
    s *= 0.1;
    if (!(s > 1e-5 && n < 50)) break;
  }
  if (!done) {
    // A refinement result of 1 would have set done, so a nonzero value here is a code passed on
    // from Eval.
    if (newton != 0) {
      result = newton;
    } else if (best < 0.1) {
      *t = bestT;
      // Two samples mean that the curve passed as one chord, so Q may lie on its extension. For a
      // line from (0,0,0) at 0 to (10,0,0) at 10, Q = (12,0,0) gives t = 12, outside t0..t1.
      result = 1;
    } else if (n == 2) {
      double d = 0.0;
      const double ts = EstimateChordParameter(params[0], points, params[1], points + 3, Q, &d);
      if (d <= tol) {
        *t = ts;
        result = 1;
      }
    }
  }
  std::free(points);
  std::free(params);
  // The polished value replaces t only if InvertPoint gets within tol. That search clamps to the
  // curve's range, not to t0..t1.
  if (result == 1 && lastDistance > 1e-6) {
    double polished = *t;
    if (InvertPoint(Q, *t, &polished, tol) == 1) *t = polished;
  }
  return result;
}

// Applies Newton steps to the squared distance f. On P(t) = (t,0,0) with Q at the origin, cur = 8
// gives f = 64, fp = 16 and next = 4, so the gap halves each time. t is written on every exit,
// including an Eval failure.
int CC5Curve::InvertPoint(const double Q[3], double tStart, double* t, double tol) {
  double r0 = 0.0, r1 = 0.0;
  const bool ranged = GetParameterRange(&r0, &r1) != 0;
  auto clamp = [&](double v) { return ranged ? (v < r0 ? r0 : (v > r1 ? r1 : v)) : v; };
  double bestF = 1e300, bestFp = 1e300, fp = 1e100, f = 0.0, bestT = tStart;
  double cur = tStart, P[3], D1[3];
  const double tol2 = tol * tol;
  bool exhausted = true;
  for (int step = 0; step < 100; ++step) {
    const int r = Eval(cur, P, D1, nullptr);
    if (r != 1) {
      *t = cur;
      return r;
    }
    const double w[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]};
    f = Dot(w, w);
    if (f < 1e-12) {
      exhausted = false;
      break;
    }
    fp = 2.0 * Dot(w, D1);
    if (std::fabs(fp) < 1e-100 || (f <= tol2 && std::fabs(fp) < 1e-14)) {
      exhausted = false;
      break;
    }
    // Both the distance and its slope must improve, since near the foot of a point off the curve
    // fp shrinks and the steps can jump far away.
    if (f < bestF && std::fabs(fp) < bestFp) {
      bestT = cur;
      bestF = f;
      bestFp = std::fabs(fp);
    }
    const double next = clamp(cur - f / fp);
    if (!(std::fabs(next - cur) >= 1e-6)) {
      exhausted = false;
      if (f < tol2) {
        cur = next;
        break;
      }
      cur = next;
      const int r2 = Eval(cur, P, D1, nullptr);
      if (r2 != 1) {
        *t = cur;
        return r2;
      }
      const double w2[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]};
      f = Dot(w2, w2);
      break;
    }
    cur = next;
  }
  const bool fBelow = f < bestF;
  const bool fpBelow = std::fabs(fp) < bestFp;
  // If the last values beat the best ones in neither respect, the search returns to the best
  // parameter.
  if (!fBelow && !fpBelow) {
    cur = bestT;
    f = bestF;
  } else if (exhausted && fBelow != fpBelow && bestF <= tol2 && bestFp < 1e-13) {
    cur = bestT;
    f = bestF;
  }
  *t = cur;
  return tol2 > f ? 1 : 0;
}

// Returns 1 if the chord to tb is good as given, or 0 after moving tb and Pb to a nearer end. The
// deviation is measured at the middle parameter alone.
int CC5Curve::FindChordEnd(double ta, const double Pa[3], double* tb, double Pb[3], double maxChord, double tol) {
  if (Distance(Pa, Pb) < 1e-5) return 1;
  double h = *tb - ta;
  double t = *tb;
  bool shortened = false;
  for (;;) {
    double M[3];
    if (Eval((t + ta) / 2.0, M, nullptr, nullptr) != 1) return kCC5CurveEvalFailed;
    const double dev = LineDistance(M, Pa, Pb);
    const double len = Distance(Pa, Pb);
    if (dev > tol || len > maxChord) {
      // From ta = 0 and tb = 8, a chord that is too long tries 4, then 2; if 2 fits with room to
      // spare, 3 follows. A deviation from 0.8 to 1.0 of tol ends the search early.
      t -= h / 2.0;
      if (Eval(t, Pb, nullptr, nullptr) != 1) return kCC5CurveEvalFailed;
      shortened = true;
    } else if (!shortened || dev >= 0.8 * tol) {
      break;
    } else {
      t += h / 2.0;
      if (Eval(t, Pb, nullptr, nullptr) != 1) return kCC5CurveEvalFailed;
    }
    h /= 2.0;
    // A parameter that is not a number never shrinks: accept it too.
    if (!(std::fabs(h) > 0.1)) break;
  }
  if (!shortened) return 1;
  *tb = t;
  return 0;
}

// On success the caller owns both arrays and releases them with std::free; on failure the outputs
// are not written.
int CC5Curve::Subdivide(double t0, double t1, int* count, double** points, double** params, double maxChord,
                        double tol) {
  const double s[3] = {t0, t0 + (t1 - t0) / 2.0, t1};
  double Ps[3][3];
  for (int k = 0; k < 3; ++k)
    if (Eval(s[k], Ps[k], nullptr, nullptr) != 1) return kCC5CurveEvalFailed;
  Samples out;
  if (!out.Reserve(2000) || !out.Append(s[0], Ps[0])) return kCC5CurveEvalFailed;
  double cur = s[0], Pcur[3];
  Copy(Ps[0], Pcur);
  int target = 1;
  while (target < 3) {
    double tb = s[target], Pb[3];
    Copy(Ps[target], Pb);
    const int r = FindChordEnd(cur, Pcur, &tb, Pb, maxChord, tol);
    if (r == kCC5CurveEvalFailed) return kCC5CurveEvalFailed;
    if (r == 0) {
      if (!out.Append(tb, Pb)) return kCC5CurveEvalFailed;
      cur = tb;
      Copy(Pb, Pcur);
    } else {
      // An accepted target is not stored, and the next chord starts again from cur. A straight
      // curve therefore yields just its start and end, the two-sample case ProjectPointInRange
      // tests for.
      ++target;
    }
  }
  if (!out.Append(s[2], Ps[2])) return kCC5CurveEvalFailed;
  auto* p = static_cast<double*>(std::malloc(static_cast<std::size_t>(out.count) * sizeof(double)));
  auto* q = static_cast<double*>(std::malloc(static_cast<std::size_t>(out.count) * 3 * sizeof(double)));
  if (p == nullptr || q == nullptr) {
    std::free(p);
    std::free(q);
    return kCC5CurveEvalFailed;
  }
  std::memcpy(p, out.params, static_cast<std::size_t>(out.count) * sizeof(double));
  std::memcpy(q, out.points, static_cast<std::size_t>(out.count) * 3 * sizeof(double));
  *params = p;
  *points = q;
  *count = out.count;
  return 0;
}

int CC5Curve::IsClosed() {
  double a[3], b[3];
  if (Eval(GetStartParameter(), a, nullptr, nullptr) != 1) return 0;
  if (Eval(GetEndParameter(), b, nullptr, nullptr) != 1) return 0;
  return Distance(a, b) < 1e-4 ? 1 : 0;
}

// Compares whole derivative vectors, so equal directions with different lengths, such as (1,0,0)
// and (2,0,0), do not count as closed.
int CC5Curve::IsTangentClosed() {
  double a[3], b[3], da[3], db[3];
  if (Eval(GetStartParameter(), a, da, nullptr) != 1) return 0;
  if (Eval(GetEndParameter(), b, db, nullptr) != 1) return 0;
  return Distance(a, b) < 1e-4 && Distance(da, db) < 1e-4 ? 1 : 0;
}

int CC5Curve::EvalNumericDerivatives(double t, const double range[2], double D1[3], double D2[3]) {
  double r0 = 0.0, r1 = 0.0;
  if (range != nullptr) {
    r0 = range[0];
    r1 = range[1];
  } else {
    GetParameterRange(&r0, &r1);
  }
  double P[3];
  const int first = Eval(t, P, D1, D2);
  if (first != 1) return first;
  // The estimator samples positions only, through the callback, and receives D1 and D2 as Eval
  // left them.
  CC5EstimateCurveDerivatives<3>([this](double u, double* out) { return Eval(u, out, nullptr, nullptr); }, t, r0,
                                 r1, P, D1, D2);
  return 1;
}
