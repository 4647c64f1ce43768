// Writing one large point cloud (up to 10 million points) and one large mesh
// into a part. The cloud is copied once from the host and streamed into "cgm"
// point by point, so the memory a write takes stays a small multiple of its
// output; the counters report the peak resident growth and the heap kept
// after the write against the output size. The baseline writes the same
// number of bytes with plain fwrite.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "catv5/catv5.h"
#include "entities/wire/CloudMesh.h"
#include "entities/wire/CloudOfPoints.h"
#include "part/CatV5Part.h"

namespace {

using bench::BenchPath;
using bench::HeapInUse;
using bench::OpenPart;

long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

long GeometryBytes(CCatV5Part* part) {
  std::fflush(part->m_geometryStream);
  return std::ftell(part->m_geometryStream);
}

K7RCloudPoints* HostPoints(int count) {
  auto* points = new K7RCloudPoints();
  points->pointCount = count;
  points->coordinates = static_cast<float*>(std::malloc(3 * sizeof(float) * static_cast<std::size_t>(count)));
  for (std::size_t i = 0; i < 3 * static_cast<std::size_t>(count); ++i)
    points->coordinates[i] = static_cast<float>(i % 1000) * 0.5f;
  points->maxX = points->maxY = points->maxZ = 500.0;
  return points;
}

std::unique_ptr<K7RCloudBody> HostCloud(int count) {
  auto cloud = std::make_unique<K7RCloudBody>();
  cloud->points = HostPoints(count);
  cloud->activationFlags = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i) cloud->activationFlags[i] = static_cast<unsigned char>(i & 1);
  return cloud;
}

// A grid of side × side points, two triangles per cell.
std::unique_ptr<K7RCloudPolygon> HostGrid(int side) {
  auto mesh = std::make_unique<K7RCloudPolygon>();
  mesh->points = HostPoints(side * side);
  const int cells = (side - 1) * (side - 1);
  mesh->triangleCount = 2 * cells;
  mesh->triangles = static_cast<int*>(std::malloc(6 * sizeof(int) * static_cast<std::size_t>(cells)));
  int* t = mesh->triangles;
  for (int y = 0; y + 1 < side; ++y) {
    for (int x = 0; x + 1 < side; ++x) {
      const int a = y * side + x + 1;
      const int b = a + 1;
      const int c = a + side;
      const int d = c + 1;
      *t++ = a; *t++ = b; *t++ = c;
      *t++ = c; *t++ = b; *t++ = d;
    }
  }
  return mesh;
}

// Creates the entity with `make()` in a new part, timed; counters from the
// last iteration.
template <typename Make>
void RunWrite(benchmark::State& state, const char* file, Make make) {
  const std::string path = BenchPath(file);
  long bytes = 0;
  double residentGrowth = 0.0;
  double heapKept = 0.0;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    CCatiaV5Session::InitializeV5Session();
    CCatV5Part* part = OpenPart(path);
    const long before = part != nullptr ? GeometryBytes(part) : 0;
    const std::size_t heap = HeapInUse();
    const long resident = PeakResidentBytes();
    state.ResumeTiming();
    if (part != nullptr) seconds = bench::WallSeconds(make);
    state.PauseTiming();
    if (part != nullptr) {
      bytes = GeometryBytes(part) - before;
      heapKept = static_cast<double>(HeapInUse()) - static_cast<double>(heap);
      residentGrowth = static_cast<double>(PeakResidentBytes() - resident);
    }
    if (bench::KeepFiles()) CCatiaV5Session::GetSessionObject()->CloseV5File(0);
    CCatiaV5Session::TerminateV5Session();
    state.ResumeTiming();
  }
  bench::RemoveScratch(path);
  state.counters["cgm_bytes"] = static_cast<double>(bytes);
  state.counters["fwrite_ratio"] = bench::FwriteRatio(static_cast<std::size_t>(bytes), seconds);
  // Peak resident growth of the first write (later ones reuse its pages).
  state.counters["peak_rss_growth_per_output_byte"] = bytes > 0 ? residentGrowth / static_cast<double>(bytes) : 0.0;
  state.counters["heap_bytes_kept_per_entity"] = heapKept;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

void BM_PointCloud(benchmark::State& state) {
  auto host = HostCloud(static_cast<int>(state.range(0)));
  RunWrite(state, "catv5-bench-cloud.CATPart", [&] {
    auto* cloud = new CCloudOfPoints();
    if (cloud->CreateEntity(host.get(), "Scan") < 0) delete cloud;
  });
}
BENCHMARK(BM_PointCloud)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CloudMesh(benchmark::State& state) {
  auto host = HostGrid(static_cast<int>(state.range(0)));
  RunWrite(state, "catv5-bench-mesh.CATPart", [&] {
    auto* mesh = new CCloudMesh();
    if (mesh->CreateEntity(host.get(), "Mesh") < 0) delete mesh;
  });
}
BENCHMARK(BM_CloudMesh)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same bytes as a cloud of state.range(0) points at release index 12
// (V5R22), written with fwrite in 64 KiB blocks.
void BM_PlainFwrite(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  catv5::wire::CloudPayloadLengths lengths;
  catv5::wire::CloudPayloads(12, 115, count, lengths);
  const std::size_t total = std::size_t{lengths.o1} + lengths.o2 + lengths.o3 + 3u * 12u;
  const std::string path = BenchPath("catv5-bench-fwrite.bin");
  std::vector<unsigned char> block(64 * 1024, 0x5A);
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) break;
    for (std::size_t left = total; left > 0;) {
      const std::size_t n = left < block.size() ? left : block.size();
      std::fwrite(block.data(), 1, n, f);
      left -= n;
    }
    std::fclose(f);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_PlainFwrite)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
