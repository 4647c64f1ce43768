// Building solid bodies of many faces: the time per face should stay flat from
// 1k to 100k faces. The baseline writes the same number of record bytes with fwrite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "entities/brep/BSplineSurface.h"
#include "entities/brep/Bodies.h"
#include "entities/brep/EdgeCurve.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/Topology.h"
#include "part/CatV5Part.h"

namespace {

template <typename Entity, typename... Args>
int Make(Args... args) {
  auto* entity = new Entity();
  const int id = entity->CreateEntity(args...);
  if (id < 0) delete entity;
  return id;
}

// A part whose solid has n faces on one support, all bounded by the same loop;
// the bytes written to the geometry and B-rep map streams.
long BuildSolid(int faces, const std::string& path) {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R22);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  auto* part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
  if (part == nullptr) return 0;

  double knots[] = {0.0, 1.0};
  int mults[] = {2, 2};
  K7RVector points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  const int surface = Make<CBSplineSurface>(1, 2, knots, mults, 1, 2, knots, mults, 4, points,
                                            static_cast<const double*>(nullptr));
  const double origin[2] = {0, 0};
  const double direction[2] = {1, 0};
  const double limits[2] = {0, 1};
  int pcurves[2] = {Make<CEdgeLine>(surface, origin, direction, limits, 1.0),
                    Make<CEdgeLine>(surface, origin, direction, limits, 1.0)};
  const int curve = Make<CEdgeCurve>(1, pcurves, 0, 1, limits, limits, 0.0, limits, 0.0, 0);
  int one[] = {pcurves[0]};
  double values[2] = {0, 0};
  unsigned spans[2] = {1, 1};
  int poecs[2] = {Make<CPOEC>(curve, 1, one, 2, values, spans), Make<CPOEC>(curve, 1, one, 2, values, spans)};
  const int vertex = Make<CVertex>(2, poecs);
  int edges[2] = {Make<CEdge>(curve, vertex, vertex), Make<CEdge>(curve, vertex, vertex)};
  bool flags[2] = {true, true};
  int loop[1] = {Make<CLoop>(2, pcurves, edges, surface, true, true, flags, flags)};

  std::vector<int> faceIds;
  faceIds.reserve(static_cast<std::size_t>(faces));
  for (int i = 0; i < faces; ++i) faceIds.push_back(Make<CFace>(surface, 1, loop, true, true));
  std::vector<std::uint8_t> orientations(static_cast<std::size_t>(faces), 1);
  int shell[1] = {Make<CShell>(faces, faceIds.data(), orientations.data(), 1)};
  int volume = Make<CVolume>(1, shell);
  int lump[1] = {Make<CLump>(volume)};
  Make<CSolidBody>(1, lump, static_cast<const double*>(nullptr), static_cast<const double*>(nullptr),
                   static_cast<const char*>(nullptr), false);
  std::fflush(part->m_geometryStream);
  std::fflush(part->m_objectStream1);
  std::fflush(part->m_objectStream2);
  return std::ftell(part->m_geometryStream) + std::ftell(part->m_objectStream1) + std::ftell(part->m_objectStream2);
}

std::string BenchPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_SolidBodyOfFaces(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  const std::string path = BenchPath("catv5-bench-brep.CATPart");
  long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CCatiaV5Session::InitializeV5Session();
    state.ResumeTiming();
    bytes = BuildSolid(faces, path);
    state.PauseTiming();
    CCatiaV5Session::TerminateV5Session();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  state.counters["per_face"] = benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.SetComplexityN(faces);
}
BENCHMARK(BM_SolidBodyOfFaces)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The same number of bytes as a 100-byte-per-face body, written with fwrite.
void BM_SolidBodyBaselineFwrite(benchmark::State& state) {
  const auto faces = static_cast<std::size_t>(state.range(0));
  const std::vector<unsigned char> record(100, 0xA9);
  const std::string path = BenchPath("catv5-bench-brep-baseline.bin");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (std::size_t i = 0; i < faces; ++i) std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * faces * record.size()));
  state.SetComplexityN(static_cast<std::int64_t>(faces));
}
BENCHMARK(BM_SolidBodyBaselineFwrite)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
