// Writing one tessellated body of 10k, 100k and 1M triangles (a subdivided
// sphere; the 1M body has enough vertices for 3-byte indices) as a CGR of
// release index 10 through a CGR handle. The time per triangle should stay
// flat and the peak resident growth a small multiple of the output; the
// counters report both, with the largest size the temporary file reached.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "catv5/catv5.h"
#include "cgr/CatV5CGR.h"
#include "core/platform/Platform.h"
#include "tools/v5demo/SphereModel.h"

namespace {

long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// Writes the body; the temporary file's size after the save (it holds at most
// the largest staged record) goes to temporaryBytes. False when refused.
bool WriteSphere(K7RBodyTess& body, const std::string& path, long& temporaryBytes) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RCgrOpt options;
  options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
  std::memcpy(options.outputPath, path.c_str(), path.size() + 1);
  options.release = K7R_V5R20;
  options.cgrOption = 1;
  CK7RCATCgr* cgr = nullptr;
  bool ok = module->CreateV5Cgr(&options, cgr) == 0 && cgr != nullptr;
  if (ok) {
    K7RRepCollection* root = nullptr;
    ok = cgr->EnableVisualization() == 0 && cgr->CreateK7RRepCollection(root) == 0 && root->AddRep(&body) > 0 &&
         root->SetAsRootRep() > 0;
    if (root != nullptr) cgr->RemoveRepCollection(root);
    // The save through the document, so that the temporary file can be measured
    // before the close removes it; the close then finds the output written.
    auto* inside = dynamic_cast<CK7RCATCgrInside*>(cgr);
    auto* document = inside != nullptr ? dynamic_cast<CCatV5CGR*>(inside->m_document) : nullptr;
    ok = ok && document != nullptr && document->SaveAsCgr() != 0;
    if (document != nullptr && document->m_tempStream != nullptr) {
      std::fflush(document->m_tempStream);
      temporaryBytes = static_cast<long>(std::filesystem::file_size(document->m_tempPath));
    }
    if (document != nullptr && document->m_output != nullptr) {
      ok = std::fclose(document->m_output) == 0 && ok;
      document->m_output = nullptr;
    }
    module->CloseV5CATCgr(cgr);  // -1: the output is closed already
  }
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

void BM_CgrSphereBody(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  // The host's tessellation is made once, outside the timing.
  v5demo::SphereMesh mesh = v5demo::Sphere(triangles, 50.0f);
  K7RFaceTess face;
  K7RBodyTess body;
  v5demo::DescribeBody(mesh, face, body);
  const std::string path = bench::BenchPath("catv5-bench-sphere.cgr");
  long temporaryBytes = 0;
  long residentGrowth = 0;
  double best = 0.0;
  for (auto _ : state) {
    // Each write makes a new file, as the baseline's does: replacing the last
    // one would time the file system's truncation of its pages instead.
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    const long before = PeakResidentBytes();
    bool written = false;
    const double seconds = bench::WallSeconds([&] { written = WriteSphere(body, path, temporaryBytes); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
    if (!written) {
      state.SkipWithError("the sphere was not written");
      break;
    }
    residentGrowth = std::max(residentGrowth, PeakResidentBytes() - before);
  }
  const auto output = static_cast<double>(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0);
  bench::RemoveScratch(path);
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["vertices"] = static_cast<double>(mesh.vertices.size() / 3);
  state.counters["per_triangle"] = benchmark::Counter(static_cast<double>(triangles),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.counters["output_bytes"] = output;
  state.counters["fwrite_ratio"] = bench::FwriteRatio(static_cast<std::size_t>(output), best);
  state.counters["temporary_bytes"] = static_cast<double>(temporaryBytes);
  state.counters["peak_rss_growth_per_output_byte"] = output > 0 ? static_cast<double>(residentGrowth) / output : 0.0;
  state.SetComplexityN(triangles);
}
BENCHMARK(BM_CgrSphereBody)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
