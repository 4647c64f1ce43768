// The curve and surface entities: evaluations per second of each class with
// the point only, with first and with second derivatives (every evaluation
// re-reads the record), ProjectPointInRange over 1k to 1M points on a circle
// (the time per projection stays flat), and Subdivide on a pathological line
// (1e5 parameter units in chords of at most 1e-9), which stops at its cap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5AnalyticCurves.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geometry/CC5SegmentedCurves.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomSurfaces.h"

namespace {

constexpr double kPi = std::numbers::pi;

void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
}
void PutDouble(std::vector<unsigned char>& b, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  for (int k = 0; k < 8; ++k) b.push_back(static_cast<unsigned char>(bits >> (8 * k)));
}

// A level-21 cubic Hermite record of 100 unit segments.
std::vector<unsigned char> HermiteRecord() {
  const int n = 101;
  std::vector<unsigned char> b;
  Put32(b, 3);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, n);
  Put32(b, 0);
  for (int k = 0; k < n; ++k) PutDouble(b, k);
  for (int k = 0; k < n; ++k) Put32(b, k == 0 || k == n - 1 ? 4 : 1);
  // The 16-bit point count, low byte first; the single-byte push works because 101 is below 256.
  b.push_back(n);
  b.push_back(0);
  for (int e = 0; e < 3; ++e)
    for (int k = 0; k < n; ++k) PutDouble(b, std::sin(0.1 * k + e));
  for (int e = 0; e < 3; ++e)
    for (int k = 0; k < n; ++k) PutDouble(b, 0.1 * std::cos(0.1 * k + e));
  b.push_back(0);
  b.push_back(0);
  PutDouble(b, 0);
  PutDouble(b, n - 1);
  return b;
}

// A part whose table holds one record of each analytic class (decoded
// structures set as the decoders leave them) and a polynomial curve.
struct Records {
  CC5PartInside part;
  // Holds the records in the order of the context's table, so a position here is also the record
  // index that CreateCurve and CreateSurface take.
  std::vector<CgmRecord*> list;
  // Adds a record that has only decoded data: calloc leaves its payload null and its size 0. The
  // structure is copied byte by byte, so T must be trivially copyable. Tags count from 1.
  template <class T>
  void Add(int type, const T& data) {
    auto* r = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
    r->Type = type;
    r->Tag = static_cast<std::uint32_t>(list.size() + 1);
    r->Data = CgmNewDecoded(sizeof(T));
    std::memcpy(r->Data, &data, sizeof(T));
    list.push_back(r);
  }
  Records() {
    Add(100, CgmLineData{{1, 2, 3}, {1, 0, 0}, 1.0, 0.0, 10.0});
    // The upper limit 20 pi is the circumference of the radius 10, 2 pi * 10, so the arc is a full
    // circle.
    Add(101, CgmArcData{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10.0, 0.0, 20 * kPi, 1.0});
    // The upper limit is 2 pi times the root of 3 * 3 + 1 * 1, about 19.87 for these radii.
    Add(102, CgmEllipseData{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3.0, 1.0, 0.0, 2 * kPi * std::sqrt(10.0), 1.0});
    Add(200, CgmPlaneData{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1, -5, 5, -5, 5});
    Add(201, CgmCylinderData{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 0, 4 * kPi, -3, 5, 2.0, 1.0});
    Add(202, CgmConeData{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1.0, 3.0, 0, 2 * kPi, -1, 1, 1, 1, 0, {0, 0}});
    Add(203, CgmSphereData{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 0, 2 * kPi, -1, 1, 1});
    // The braces zero every field, so only the nonzero ones are set below.
    CgmTorusData t{};
    t.XAxis[0] = t.YAxis[1] = t.ZAxis[2] = 1.0;
    t.MajorRadius = 5;
    t.MinorRadius = 1;
    t.UMax = 2 * kPi;
    t.S2 = 2 * kPi;
    t.Ku = t.Kv = 1;
    Add(204, t);
    // Unlike the records above, this one carries a real payload and goes through the decoder. It
    // has to be added last, because the decode call below addresses it as RecordCount - 1.
    const std::vector<unsigned char> payload = HermiteRecord();
    auto* r = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
    r->Type = 120;
    r->Tag = static_cast<std::uint32_t>(list.size() + 1);
    r->Size = static_cast<std::int32_t>(payload.size());
    r->Payload = static_cast<unsigned char*>(std::calloc(payload.size() + 10, 1));
    std::memcpy(r->Payload, payload.data(), payload.size());
    list.push_back(r);
    V5FileContext* c = part.GetFileContext();
    c->CgmLevel = 21;
    // The context gets an array of its own with the same pointers, so it does not depend on the
    // storage of `list`.
    c->Records = static_cast<CgmRecord**>(std::malloc(list.size() * sizeof(CgmRecord*)));
    for (std::size_t k = 0; k < list.size(); ++k) c->Records[k] = list[k];
    c->RecordCount = static_cast<std::int32_t>(list.size());
    // Needs the level, the table and the count in place, since it finds the record through the
    // context.
    CgmDecodePolynomialCurve(c->RecordCount - 1, c);
  }
  // The first record of the type, or -1 when the table has none.
  int IndexOf(int type) const {
    for (std::size_t k = 0; k < list.size(); ++k)
      if (list[k]->Type == type) return static_cast<int>(k);
    return -1;
  }
};

// Built on the first call and kept until the program ends, so the entities created from it never
// outlive the part.
Records& Table() {
  static Records records;
  return records;
}

// A part of our writer with two B-spline curves, opened once.
CC5PartInside* SplinePart() {
  // The initialiser runs once, on the first call; later calls return the same part, which the
  // static pointer owns.
  static std::unique_ptr<CC5PartInside> part = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "catv5-bench-entities.CATPart").string();
    CCatiaV5Session::InitializeV5Session();
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    K7RBodyProp body;
    body.bodyType = 2;
    module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10));
    // A copy, because the call takes a pointer to characters it may write to.
    std::string writable = path;
    module->CreateV5File(writable.data(), false);
    std::vector<double> knots = {0.0, 0.25, 0.5, 0.75, 1.0};
    // The multiplicities add up to 11, which is the 7 poles plus degree 3 plus 1, as a B-spline
    // requires.
    std::vector<int> mults = {4, 1, 1, 1, 4};
    std::vector<K7RVector> poles = {{0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {3, 1, 2}, {4, 0, 1}, {5, 1, 0}, {6, 0, 0}};
    CK7RBSpline3D().CreateEntity(3, 5, knots.data(), mults.data(), 7, poles.data(), nullptr, "Spline");
    // The file has to be closed before the reader opens the same path below.
    module->CloseV5File(0);
    CCatiaV5Session::TerminateV5Session();
    int type = -3;
    auto made = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, nullptr, 0);
    std::remove(path.c_str());
    return made;
  }();
  return part.get();
}

// Creates the entity of a record type, owned by the caller. Type 130 comes from the first such
// record of the written part and is null if there is none; the others come from the table in
// memory, with types below 200 made as curves and the rest as surfaces. The benchmarks ask only
// for types the table holds.
std::unique_ptr<CC5Entity> Make(int type) {
  if (type == 130) {
    CC5PartInside* p = SplinePart();
    const V5FileContext* c = p->GetFileContext();
    for (int i = 0; i < c->RecordCount; ++i)
      if (c->Records[i]->Type == 130) return std::unique_ptr<CC5Entity>(p->CreateCurve(130, i, nullptr));
    return nullptr;
  }
  Records& t = Table();
  const int i = t.IndexOf(type);
  return std::unique_ptr<CC5Entity>(type < 200 ? t.part.CreateCurve(type, i, nullptr)
                                               : t.part.CreateSurface(type, i, nullptr));
}

// range(0): the record type; range(1): 0 point only, 1 with D1, 2 with D2.
void BM_EntityCurveEval(benchmark::State& state) {
  // The base pointer is cast without a check, so the registered types must all be curve types.
  auto entity = Make(static_cast<int>(state.range(0)));
  auto* curve = static_cast<CC5Curve*>(entity.get());
  if (curve == nullptr) {
    state.SkipWithError("no curve");
    return;
  }
  const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
  const int order = static_cast<int>(state.range(1));
  // A sweep takes about 997 steps and then starts again at t0, so the evaluations spread over the
  // whole range instead of repeating one parameter.
  double P[3], D1[3], D2[3], t = t0, step = (t1 - t0) / 997.0;
  for (auto _ : state) {
    // A null pointer stands for a derivative that is not wanted, so the order selects the work
    // asked for.
    benchmark::DoNotOptimize(curve->Eval(t, P, order >= 1 ? D1 : nullptr, order >= 2 ? D2 : nullptr));
    benchmark::DoNotOptimize(P);
    t += step;
    if (t > t1) t = t0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntityCurveEval)->ArgsProduct({{100, 101, 102, 120, 130}, {0, 1, 2}});

void BM_EntitySurfaceEval(benchmark::State& state) {
  auto entity = Make(static_cast<int>(state.range(0)));
  auto* s = static_cast<CC5Surface*>(entity.get());
  const int order = static_cast<int>(state.range(1));
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3], u = 0.1, v = 0.2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s->Eval(u, v, P, order >= 1 ? Pu : nullptr, order >= 1 ? Pv : nullptr,
                                     order >= 2 ? Puu : nullptr, order >= 2 ? Puv : nullptr,
                                     order >= 2 ? Pvv : nullptr, 0));
    benchmark::DoNotOptimize(P);
    u += 0.001;
    v += 0.0007;
    // Both start again together: u passes 1.0 after about 900 steps, when v has reached about
    // 0.83, so both stay within 0 to about 1.
    if (u > 1.0) u = 0.1, v = 0.2;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntitySurfaceEval)->ArgsProduct({{200, 201, 202, 203, 204}, {0, 1, 2}});

// range(0) points near the arc of radius 10, each projected once.
void BM_EntityProjectPointInRange(benchmark::State& state) {
  auto entity = Make(101);
  auto* arc = static_cast<CC5Curve*>(entity.get());
  const int n = static_cast<int>(state.range(0));
  std::vector<double> points(static_cast<std::size_t>(3 * n));
  for (int k = 0; k < n; ++k) {
    // The half step keeps the points off the seam at angle 0: with n = 1000 the first lies at
    // about 0.00314. The radius varies between 9.95 and 10.05, so the points lie near the circle
    // rather than on it.
    const double a = 2 * kPi * (k + 0.5) / n, r = 10.0 + 0.05 * std::sin(7.0 * k);
    points[3 * k] = r * std::cos(a);
    points[3 * k + 1] = r * std::sin(a);
    points[3 * k + 2] = 0.01;
  }
  long found = 0;
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) {
      double t = 0;
      // Only an answer of 1 counts as found.
      found += arc->ProjectPointInRange(&points[3 * k], 0, 2 * kPi, &t, 1e-6) == 1;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  // The share of projections that succeeded: 1 means all of them, so a timing made of failed calls
  // shows up here.
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * n);
}
// Gives the sizes 1000, 10000, 100000 and 1000000, each run for a single pass.
BENCHMARK(BM_EntityProjectPointInRange)->RangeMultiplier(10)->Range(1000, 1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A line over 1e5 units in chords of at most 1e-9: about a million samples
// without the cap; the walk stops at it and answers the failure.
void BM_EntitySubdivideStopsAtItsCap(benchmark::State& state) {
  // The record's own limits are 0 to 10; the long range is passed to Subdivide explicitly.
  auto entity = Make(100);
  auto* line = static_cast<CC5Curve*>(entity.get());
  int result = 0, n = 0;
  for (auto _ : state) {
    // Reset on each pass, so the frees below release that call's arrays, or do nothing where a
    // pointer is still null.
    double *points = nullptr, *params = nullptr;
    result = line->Subdivide(0, 1e5, &n, &points, &params, 1e-9, 0.01);
    std::free(points);
    std::free(params);
  }
  // The answer of the last pass, shown beside the cap so that a run reports both.
  state.counters["result"] = result;
  state.counters["cap"] = kCC5SubdivideMaxSamples;
}
BENCHMARK(BM_EntitySubdivideStopsAtItsCap)->Unit(benchmark::kMillisecond);

}  // namespace
