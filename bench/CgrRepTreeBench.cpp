// Parsing tag-103 bodies of 1k, 100k and 1M triangles (a subdivided sphere
// written by our writer as a CGR of release index 3, whose bodies take that
// record) through the rep-tree parser. The time per triangle should stay flat
// and the memory grow linearly with the triangles; the counters report both.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ScratchFiles.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5BodyRepsInside.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "tools/v5demo/SphereModel.h"

namespace {

// Measures parsing of a CGR held in memory, from opening the document to reading a triangle count
// out of its tree. The benchmark writes the sphere once, loads the bytes and deletes the file, so
// disk access stays outside the timed loop. Each iteration builds a new part and document over the
// same bytes. Memory is taken from the process's peak resident size, which never falls and which
// Linux gives in kilobytes, hence the factor 1024.
long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// Each building step runs only if those before it succeeded, but once the CGR exists it is closed
// even after a failure. Success is 0 for the create calls, positive for AddRep and SetAsRootRep,
// and 1 for the close.
bool WriteSphere(K7RBodyTess& body, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RCgrOpt options;
  options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
  std::memcpy(options.outputPath, path.c_str(), path.size() + 1);
  options.release = K7R_V5R13;
  options.cgrOption = 1;
  CK7RCATCgr* cgr = nullptr;
  bool ok = module->CreateV5Cgr(&options, cgr) == 0 && cgr != nullptr;
  if (ok) {
    ok = cgr->SetDefaultPlanesOff() == 0;
    K7RRepCollection* root = nullptr;
    ok = ok && cgr->CreateK7RRepCollection(root) == 0 && root->AddRep(&body) > 0 && root->SetAsRootRep() > 0;
    if (root != nullptr) cgr->RemoveRepCollection(root);
    ok = module->CloseV5CATCgr(cgr) == 1 && ok;
  }
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

void BM_CgrRepTreeParseBody(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  v5demo::SphereMesh mesh = v5demo::Sphere(triangles, 50.0f);
  K7RFaceTess face;
  K7RBodyTess body;
  v5demo::DescribeBody(mesh, face, body);
  const std::string path = bench::BenchPath("catv5-bench-reptree.cgr");
  if (!WriteSphere(body, path)) {
    state.SkipWithError("the CGR could not be written");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bench::RemoveScratch(path);
  // Taken after the write and the load, so the growth counts only what parsing adds above the peak
  // reached by then.
  const long before = PeakResidentBytes();
  int parsedTriangles = 0;
  for (auto _ : state) {
    CC5PartInside part;
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 13, 1, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    try {
      cgr->OpenDocument();
      cgr->SetDetailSkipFlag(1);
      cgr->ParseRepTree();
    } catch (CC5Exception* x) {
      // The exception is thrown by pointer, so it is freed here; the iteration still goes on to
      // look for a root.
      delete x;
    }
    parsedTriangles = 0;
    CC5Rep* root = cgr->GetRootRep();
    auto* bag = dynamic_cast<CC5RepCollectionInside*>(root);
    CC5Rep* child = nullptr;
    const int first = 0;
    // The index is passed by address, and 1 means a child was delivered. A null or other kind of
    // root fails the cast and leaves the count at 0.
    if (bag != nullptr && bag->GetChild(&first, &child) == 1)
      if (auto* rep = dynamic_cast<CC5SurfacicRepInside*>(child); rep != nullptr && rep->GetFaceCount() > 0)
        parsedTriangles = rep->GetFace(0)->GetTriangleCount();
    benchmark::DoNotOptimize(parsedTriangles);
  }
  if (parsedTriangles == 0) state.SkipWithError("the body was not parsed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(triangles));
  // Inverted rate: 100000 triangles in 20 ms of CPU time give 2e-7 seconds, shown as 200n.
  state.counters["ns_per_triangle"] = benchmark::Counter(
      static_cast<double>(triangles) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["resident_growth_per_triangle"] =
      static_cast<double>(PeakResidentBytes() - before) / static_cast<double>(triangles);
  state.counters["file_bytes"] = static_cast<double>(data.size());
}

}  // namespace

BENCHMARK(BM_CgrRepTreeParseBody)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
