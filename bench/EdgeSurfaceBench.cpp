// Tessellation-style evaluation of the derived curve and surface entities:
// grids of 100 x 100 to 1000 x 1000 points (point and first derivatives) on a
// procedural offset of a sphere, on a proxy (an offset-surface record over
// the sphere, which makes its base per call) and on a fillet with a circular
// section (its derivatives by finite differences);
// and 10k to 1M points along an edge arc on a cylinder (through the cached
// support). Each reports the time per point (it should stay flat), its ratio
// to a plain baseline (the sphere evaluated directly at the same points; 1
// means as fast) and the evaluations one finite-difference derivative takes
// (at most 93 allowed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "catv5/reader/CC5EdgeCurves.h"
#include "reader/geometry/CC5KnotSurfaces.h"
#include "reader/geometry/CC5ProxySurfaces.h"
#include "reader/geometry/CC5TransformedSurfaces.h"
#include "reader/geomlib/GeomFillets.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomSweptSurfaces.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPi = std::numbers::pi;

// A part whose table holds a sphere, a procedural offset and an offset
// surface over it, a cylinder and an edge arc on it.
struct Records {
  CC5PartInside part;
  std::vector<CgmRecord*> list;
  template <class T>
  int Add(int type, const T* data, std::vector<int> children = {}) {
    auto* r = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
    r->Type = type;
    r->Tag = static_cast<std::uint32_t>(list.size() + 1);
    if (data != nullptr) {
      r->Data = CgmNewDecoded(sizeof(T));
      std::memcpy(r->Data, data, sizeof(T));
      r->Decoded = 1;
    }
    if (!children.empty()) {
      r->ChildCount = static_cast<std::int32_t>(children.size());
      r->Children = static_cast<std::int32_t*>(std::malloc(children.size() * sizeof(std::int32_t)));
      for (std::size_t k = 0; k < children.size(); ++k) r->Children[k] = children[k];
    }
    list.push_back(r);
    return static_cast<int>(list.size()) - 1;
  }
  int sphere, offset, proxy, arc, fillet;
  // A level-21 record of a circular fillet of radius 3 between the planes
  // y = 0 and x = 0 along z(u) = 2u + u^2 over ten spine segments.
  int AddFillet() {
    std::vector<double> knots;
    for (int k = 0; k <= 10; ++k) knots.push_back(0.2 * k);
    std::vector<unsigned char> b;
    auto u32 = [&](std::uint32_t v) {
      for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    auto f64 = [&](double d) {
      std::uint64_t bits;
      std::memcpy(&bits, &d, 8);
      for (int k = 0; k < 8; ++k) b.push_back(static_cast<unsigned char>(bits >> (8 * k)));
    };
    for (std::uint32_t v : {77u, 5u, 0u, 0u, static_cast<std::uint32_t>(knots.size()), 0u}) u32(v);
    for (double k : knots) f64(k);
    for (std::size_t k = 0; k < knots.size(); ++k) u32(k == 0 || k + 1 == knots.size() ? 6 : 1);
    const double points[3][3] = {{3, 0, 0}, {0, 3, 0}, {3, 3, 0}};
    for (int order = 0; order < 3; ++order)
      for (double u : knots) {
        for (const auto& p : points) {
          f64(order == 0 ? p[0] : 0.0);
          f64(order == 0 ? p[1] : 0.0);
          f64(order == 0 ? 2 * u + u * u : order == 1 ? 2 + 2 * u : 2.0);
        }
        f64(order == 0 ? kPi / 2 : 0.0);
      }
    for (double d : {0.0, 0.0, 0.0, 2.0, 2.0}) f64(d);
    u32(3);
    f64(0);
    f64(0);
    b.push_back(1);
    b.push_back(0);
    b.push_back(0);
    const int i = Add<int>(216, nullptr);
    CgmRecord* r = list[static_cast<std::size_t>(i)];
    r->Size = static_cast<std::int32_t>(b.size());
    r->Payload = static_cast<unsigned char*>(std::calloc(b.size() + 10, 1));
    std::memcpy(r->Payload, b.data(), b.size());
    return i;
  }
  Records() {
    const CgmSphereData s{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 0, 2 * kPi, -kPi / 2, kPi / 2, 1.0};
    sphere = Add(203, &s);
    const CgmProcOffsetSurfaceData o{0.5, 0, -kPi / 2, 2 * kPi, kPi / 2};
    offset = Add(215, &o, {sphere});
    proxy = Add<int>(214, nullptr, {sphere});
    const CgmCylinderData c{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 0, 2 * kPi, -3, 3, 1.0, 1.0};
    const int cylinder = Add(201, &c);
    CgmEdgeArcData a{};
    a.Centre[0] = 3.0;
    a.Flags[0] = a.Flags[1] = 1;
    a.Radius = 1.5;
    a.StoredEnd = 2 * kPi * 1.5;
    a.Factor = 1.0;
    arc = Add(151, &a, {cylinder});
    fillet = AddFillet();
    V5FileContext* ctx = part.GetFileContext();
    ctx->CgmLevel = 21;
    ctx->Records = static_cast<CgmRecord**>(std::malloc(list.size() * sizeof(CgmRecord*)));
    for (std::size_t k = 0; k < list.size(); ++k) ctx->Records[k] = list[k];
    ctx->RecordCount = static_cast<std::int32_t>(list.size());
    CgmDecodeFilletCR(fillet, ctx);
  }
};

Records& Table() {
  static Records records;
  return records;
}

// Counts the evaluations of the surface it wraps.
template <class Base>
class Counting : public Base {
public:
  using Base::Base;
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override {
    ++count;
    return Base::Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, guard);
  }
  long count = 0;
};

template <typename Work>
double Seconds(Work work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The grid of n x n points over the surface's bounds with P, Pu and Pv.
double Grid(CC5Surface* s, int n, double* sum) {
  const double u0 = s->GetUStartParameter(), u1 = s->GetUEndParameter();
  const double v0 = s->GetVStartParameter(), v1 = s->GetVEndParameter();
  return Seconds([&] {
    double P[3], Pu[3], Pv[3];
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        s->Eval(u0 + (u1 - u0) * (i + 0.5) / n, v0 + (v1 - v0) * (j + 0.5) / n, P, Pu, Pv, nullptr, nullptr, nullptr,
                0);
        *sum += P[0] + Pu[1] + Pv[2];
      }
  });
}

// range(0): n; range(1): 0 procedural offset, 1 proxy, 2 fillet.
void BM_SurfaceGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  Records& t = Table();
  std::unique_ptr<CC5Surface> surface;
  std::unique_ptr<CC5Surface> counted;
  CC5PartInside* part = &t.part;
  if (kind == 0) {
    surface.reset(new Counting<CC5ProcOffsetSurface>(t.offset, part));
  } else if (kind == 1) {
    surface.reset(new Counting<CC5OffsetSurface>(t.proxy, part));
  } else {
    surface.reset(new Counting<CC5FilletCR>(t.fillet, part));
  }
  surface->SetOwner(nullptr);
  double sum = 0.0, seconds = 0.0;
  for (auto _ : state) seconds = Grid(surface.get(), n, &sum);
  benchmark::DoNotOptimize(sum);
  CC5Sphere plain(t.sphere, part);
  plain.SetOwner(nullptr);
  const double baseline = Grid(&plain, n, &sum);
  // The evaluations one finite-difference first and second derivative takes.
  auto* counter = kind == 0   ? static_cast<long*>(&static_cast<Counting<CC5ProcOffsetSurface>*>(surface.get())->count)
                  : kind == 1 ? &static_cast<Counting<CC5OffsetSurface>*>(surface.get())->count
                              : &static_cast<Counting<CC5FilletCR>*>(surface.get())->count;
  const double um = (surface->GetUStartParameter() + surface->GetUEndParameter()) / 2.0;
  const double vm = (surface->GetVStartParameter() + surface->GetVEndParameter()) / 2.0;
  double Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  *counter = 0;
  surface->EvalNumericDerivatives(um, vm, nullptr, Pu, Pv, Puu, Puv, Pvv);
  state.counters["fd_evaluations"] = static_cast<double>(*counter);
  state.counters["per_point_ns"] = seconds / (static_cast<double>(n) * n) * 1e9;
  state.counters["baseline_ratio"] = seconds > 0.0 ? baseline / seconds : 0.0;
}
BENCHMARK(BM_SurfaceGrid)
    ->ArgsProduct({{100, 300, 1000}, {0, 1, 2}})
    ->ArgNames({"n", "kind"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Points with first and second derivatives along an edge arc on a cylinder.
void BM_EdgeCurvePoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Records& t = Table();
  std::unique_ptr<CC5Curve> curve(static_cast<CC5Curve*>(t.part.CreateCurve(151, t.arc, nullptr)));
  const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
  double sum = 0.0, seconds = 0.0;
  for (auto _ : state)
    seconds = Seconds([&] {
      double P[3], D1[3], D2[3];
      for (int i = 0; i < n; ++i) {
        curve->Eval(t0 + (t1 - t0) * (i + 0.5) / n, P, D1, D2);
        sum += P[0] + D1[1] + D2[2];
      }
    });
  benchmark::DoNotOptimize(sum);
  CC5Cylinder plain(CgmGetChildIndex(t.part.GetFileContext(), t.arc, 0), &t.part);
  plain.SetOwner(nullptr);
  const double baseline = Seconds([&] {
    double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
    for (int i = 0; i < n; ++i) {
      plain.Eval(0.3 + 1e-6 * i, 0.1, P, Pu, Pv, Puu, Puv, Pvv, 0);
      sum += P[0];
    }
  });
  benchmark::DoNotOptimize(sum);
  state.counters["per_point_ns"] = seconds / n * 1e9;
  state.counters["baseline_ratio"] = seconds > 0.0 ? baseline / seconds : 0.0;
}
BENCHMARK(BM_EdgeCurvePoints)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgNames({"points"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
