// The B-spline and polynomial numerics: evaluations per second of a cubic
// B-spline curve and of a bicubic surface of 30 by 30 poles with P, P + D1 and
// P + D1 + D2, over 1k to 1M parameters (the time per evaluation should stay
// flat), and the range of 10k cubic segments. Each reports its ratio to a
// plain baseline measured beside it: the same number of cubic (bicubic)
// power-basis polynomials evaluated by Horner's rule with the same
// derivatives, and for the ranges the end values and the closed-form roots of
// the derivative written out by hand. 1 means as fast as the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "reader/geomlib/MathBSplineEval.h"
#include "reader/geomlib/MathPolynomial.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall seconds of a call, the best of three.
template <typename Work>
double BestSeconds(Work work) {
  double best = 0.0;
  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    work();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    best = round == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

// A clamped cubic over `poles` poles on a wavy line.
struct CubicCurve {
  std::vector<double> poles, knots;
  explicit CubicCurve(int count) {
    for (int i = 0; i < count; ++i) poles.insert(poles.end(), {1.0 * i, std::sin(0.3 * i), std::cos(0.2 * i)});
    knots.assign(4, 0.0);
    for (int i = 1; i < count - 3; ++i) knots.push_back(i);
    knots.insert(knots.end(), 4, count - 3.0);
  }
  double End() const { return knots.back(); }
};

std::vector<double> Params(int n, double end) {
  std::vector<double> t(n);
  for (int i = 0; i < n; ++i) t[i] = end * (i + 0.5) / n;
  return t;
}

// Horner evaluation of one cubic per coordinate with the derivatives asked.
double PlainCubicCurve(const std::vector<double>& t, int derivatives) {
  const double a[4][3] = {{1, 2, 3}, {0.5, -1, 2}, {0.25, 0.1, -0.3}, {0.05, 0.02, 0.01}};
  double sum = 0.0;
  for (double x : t) {
    const double s = x - std::floor(x);
    for (int e = 0; e < 3; ++e) {
      sum += ((a[3][e] * s + a[2][e]) * s + a[1][e]) * s + a[0][e];
      if (derivatives >= 1) sum += (3 * a[3][e] * s + 2 * a[2][e]) * s + a[1][e];
      if (derivatives >= 2) sum += 6 * a[3][e] * s + 2 * a[2][e];
    }
  }
  return sum;
}

void BM_CubicCurveEval(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int derivatives = static_cast<int>(state.range(1));
  const CubicCurve curve(64);
  const std::vector<double> t = Params(n, curve.End());
  const int knotCount = static_cast<int>(curve.knots.size());
  auto run = [&] {
    double p[3], d1[3], d2[3], sum = 0.0;
    for (double x : t) {
      MathEvalBSplineCurve(curve.poles.data(), knotCount, curve.knots.data(), 4, x, p, derivatives >= 1 ? d1 : nullptr,
                           derivatives >= 2 ? d2 : nullptr);
      sum += p[0];
    }
    benchmark::DoNotOptimize(sum);
  };
  double best = 0.0;
  for (auto _ : state) {
    const double seconds = BestSeconds(run);
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  const double baseline = BestSeconds([&] { benchmark::DoNotOptimize(PlainCubicCurve(t, derivatives)); });
  state.counters["per_evaluation_ns"] = best / n * 1e9;
  state.counters["evaluations_per_second"] = n / best;
  state.counters["baseline_ratio"] = best > 0.0 ? baseline / best : 0.0;
  state.SetComplexityN(n);
}
BENCHMARK(BM_CubicCurveEval)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1, 2}})
    ->ArgNames({"evaluations", "derivatives"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Bicubic power-basis patch by Horner's rule in u and v with the derivatives.
double PlainBicubic(const std::vector<double>& u, const std::vector<double>& v, int derivatives) {
  double a[4][4][3];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int e = 0; e < 3; ++e) a[i][j][e] = 0.1 * (i + 1) * (j + 2) + e;
    }
  }
  double sum = 0.0;
  for (std::size_t k = 0; k < u.size(); ++k) {
    const double s = u[k] - std::floor(u[k]), r = v[k] - std::floor(v[k]);
    for (int e = 0; e < 3; ++e) {
      double row[4], rowD[4], rowDD[4];
      for (int i = 0; i < 4; ++i) {
        row[i] = ((a[i][3][e] * r + a[i][2][e]) * r + a[i][1][e]) * r + a[i][0][e];
        rowD[i] = (3 * a[i][3][e] * r + 2 * a[i][2][e]) * r + a[i][1][e];
        rowDD[i] = 6 * a[i][3][e] * r + 2 * a[i][2][e];
      }
      sum += ((row[3] * s + row[2]) * s + row[1]) * s + row[0];
      if (derivatives >= 1) {
        sum += (3 * row[3] * s + 2 * row[2]) * s + row[1];
        sum += ((rowD[3] * s + rowD[2]) * s + rowD[1]) * s + rowD[0];
      }
      if (derivatives >= 2) {
        sum += 6 * row[3] * s + 2 * row[2];
        sum += (3 * rowD[3] * s + 2 * rowD[2]) * s + rowD[1];
        sum += ((rowDD[3] * s + rowDD[2]) * s + rowDD[1]) * s + rowDD[0];
      }
    }
  }
  return sum;
}

void BM_BicubicSurfaceEval(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int derivatives = static_cast<int>(state.range(1));
  const int count = 30;
  std::vector<std::vector<double>> rows(count);
  std::vector<const double*> pointers;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) rows[i].insert(rows[i].end(), {1.0 * i, 1.0 * j, std::sin(0.3 * i) * std::cos(0.2 * j)});
    pointers.push_back(rows[i].data());
  }
  std::vector<double> knots(4, 0.0);
  for (int i = 1; i < count - 3; ++i) knots.push_back(i);
  knots.insert(knots.end(), 4, count - 3.0);
  const int knotCount = static_cast<int>(knots.size());
  std::vector<double> u = Params(n, count - 3.0), v(n);
  for (int i = 0; i < n; ++i) v[i] = u[(static_cast<std::int64_t>(i) * 7919) % n];
  auto run = [&] {
    double p[3], d1[6], d2[9], sum = 0.0;
    for (int i = 0; i < n; ++i) {
      MathEvalBSplineSurface(pointers.data(), knotCount, knots.data(), 4, knotCount, knots.data(), 4, u[i], v[i], p,
                             derivatives >= 1 ? d1 : nullptr, derivatives >= 2 ? d2 : nullptr);
      sum += p[2];
    }
    benchmark::DoNotOptimize(sum);
  };
  double best = 0.0;
  for (auto _ : state) {
    const double seconds = BestSeconds(run);
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  const double baseline = BestSeconds([&] { benchmark::DoNotOptimize(PlainBicubic(u, v, derivatives)); });
  state.counters["per_evaluation_ns"] = best / n * 1e9;
  state.counters["evaluations_per_second"] = n / best;
  state.counters["baseline_ratio"] = best > 0.0 ? baseline / best : 0.0;
  state.SetComplexityN(n);
}
BENCHMARK(BM_BicubicSurfaceEval)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1, 2}})
    ->ArgNames({"evaluations", "derivatives"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Range of a cubic over [0, h] by hand: the end values and the real roots of
// the derivative quadratic.
void PlainCubicRange(const double* c, double h, double* min, double* max) {
  auto p = [&](double t) { return ((c[3] * t + c[2]) * t + c[1]) * t + c[0]; };
  *min = std::min(p(0), p(h));
  *max = std::max(p(0), p(h));
  const double a = 3 * c[3], b = 2 * c[2], d = b * b - 4 * a * c[1];
  if (a == 0.0 || d < 0.0) return;
  const double s = std::sqrt(d);
  for (double r : {(-b + s) / (2 * a), (-b - s) / (2 * a)}) {
    if (r > 0 && r < h) {
      *min = std::min(*min, p(r));
      *max = std::max(*max, p(r));
    }
  }
}

void BM_PolynomialRange(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  std::vector<double> c(4 * static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    c[4 * i] = std::sin(i);
    c[4 * i + 1] = std::cos(0.7 * i) * 3;
    c[4 * i + 2] = std::sin(1.3 * i) * -4;
    c[4 * i + 3] = 1 + 0.5 * std::cos(i);
  }
  auto run = [&] {
    double sum = 0.0, lo = 0.0, hi = 0.0;
    for (int i = 0; i < segments; ++i) {
      MathGetPolynomialRange(&c[4 * i], 3, 0.0, 2.0, &lo, &hi);
      sum += hi - lo;
    }
    benchmark::DoNotOptimize(sum);
  };
  double best = 0.0;
  for (auto _ : state) {
    const double seconds = BestSeconds(run);
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  const double baseline = BestSeconds([&] {
    double sum = 0.0, lo = 0.0, hi = 0.0;
    for (int i = 0; i < segments; ++i) {
      PlainCubicRange(&c[4 * i], 2.0, &lo, &hi);
      sum += hi - lo;
    }
    benchmark::DoNotOptimize(sum);
  });
  state.counters["per_segment_ns"] = best / segments * 1e9;
  state.counters["baseline_ratio"] = best > 0.0 ? baseline / best : 0.0;
}
BENCHMARK(BM_PolynomialRange)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
