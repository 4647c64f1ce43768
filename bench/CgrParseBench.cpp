// The CGR document's parse and queries: sectioned bodies of 1k to 1M
// triangles (a sphere our writer writes at V5R20, whose bodies take the
// sectioned form) parsed and handed out as body tessellations, per triangle
// ("ns_per_triangle": open, parse and release, per iteration's CPU time;
// "parse_ns_per_triangle": the least CPU time of a parse with its release,
// without the open, whose least CPU time "open_us" gives; the page faults
// of the first open and parse and per open and parse);
// the open and parse of .cgr files of about 10 MB and 100 MB (several such
// spheres), with the peak memory; and the face-colour scan of a release-13
// part's raw data with 10k face tags, attach, scan and a colour query for
// every face, per byte.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ScratchFiles.h"
#include "bench/ThreadTime.h"
#include "catv5/catv5.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrTessellationInside.h"
#include "reader/documents/C5PartInside.h"
#include "tools/v5demo/SphereModel.h"

namespace {

long PeakResident() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// copies spheres of the body under one root, written at V5R20.
bool WriteSpheres(K7RBodyTess& body, int copies, const std::string& path) {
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
    ok = cgr->SetDefaultPlanesOff() == 0;
    K7RRepCollection* root = nullptr;
    ok = ok && cgr->CreateK7RRepCollection(root) == 0;
    for (int i = 0; ok && i < copies; ++i) ok = root->AddRep(&body) > 0;
    ok = ok && root->SetAsRootRep() > 0;
    if (root != nullptr) cgr->RemoveRepCollection(root);
    ok = module->CloseV5CATCgr(cgr) == 1 && ok;
  }
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

std::vector<unsigned char> SphereFile(int triangles, int copies) {
  v5demo::SphereMesh mesh = v5demo::Sphere(triangles, 50.0f);
  K7RFaceTess face;
  K7RBodyTess body;
  v5demo::DescribeBody(mesh, face, body);
  const std::string path = bench::BenchPath("catv5-bench-parse.cgr");
  if (!WriteSpheres(body, copies, path)) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bench::RemoveScratch(path);
  return data;
}

// Opens and parses as the .cgr reader does; the triangles of every body.
// The open (the document's data copy, block directory and container tree) and
// the parse with the document's release are timed apart.
struct Parsed {
  long triangles = 0;
  double openSeconds = 0.0;
  double parseSeconds = 0.0;
};

Parsed ParseAndCount(const std::vector<unsigned char>& data) {
  Parsed r;
  CC5PartInside part;
  CC5Cgr* cgr = nullptr;
  bool opened = false;
  r.openSeconds = bench::ThreadSeconds([&] {
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 19, 1, &part));
    cgr = part.GetCgrDocument();
    try {
      cgr->OpenDocument();
      opened = true;
    } catch (CC5Exception* x) {
      delete x;
    }
  });
  if (!opened) return r;
  r.parseSeconds = bench::ThreadSeconds([&] {
    if (cgr->ParseStream(1) == 1) {
      for (int i = 0; i < cgr->GetBodyCount(); ++i)
        for (int f = 0; f < cgr->GetBody(i)->GetFaceCount(); ++f)
          r.triangles += cgr->GetBody(i)->GetFace(f)->GetTriangleCount();
    }
    part.SetCgrDocument(nullptr);
  });
  return r;
}

void BM_CgrParseSectionedBody(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  const std::vector<unsigned char> data = SphereFile(triangles, 1);
  if (data.empty()) {
    state.SkipWithError("the CGR could not be written");
    return;
  }
  long parsed = 0;
  double bestOpen = 0.0, bestParse = 0.0;
  const long faultsBefore = bench::MinorFaults();
  long firstFaults = -1;
  for (auto _ : state) {
    const Parsed r = ParseAndCount(data);
    if (firstFaults < 0) firstFaults = bench::MinorFaults() - faultsBefore;
    parsed = r.triangles;
    bestOpen = bestOpen == 0.0 ? r.openSeconds : std::min(bestOpen, r.openSeconds);
    bestParse = bestParse == 0.0 ? r.parseSeconds : std::min(bestParse, r.parseSeconds);
    benchmark::DoNotOptimize(parsed);
  }
  if (parsed == 0) state.SkipWithError("the body was not parsed");
  state.counters["ns_per_triangle"] = benchmark::Counter(
      static_cast<double>(triangles) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["parse_ns_per_triangle"] = bestParse * 1e9 / triangles;
  state.counters["open_us"] = bestOpen * 1e6;
  state.counters["first_parse_faults"] = static_cast<double>(firstFaults);
  state.counters["faults_per_parse"] =
      static_cast<double>(bench::MinorFaults() - faultsBefore) / static_cast<double>(state.iterations());
  state.counters["file_bytes"] = static_cast<double>(data.size());
}

// Spheres of 200k triangles until the file holds about range(0) MB.
void BM_CgrOpenBySize(benchmark::State& state) {
  const std::vector<unsigned char> one = SphereFile(200000, 1);
  if (one.empty()) {
    state.SkipWithError("the CGR could not be written");
    return;
  }
  const auto wanted = static_cast<std::size_t>(state.range(0)) << 20;
  const int copies = static_cast<int>(std::max<std::size_t>(1, wanted / one.size()));
  const std::vector<unsigned char> data = SphereFile(200000, copies);
  const long before = PeakResident();
  long parsed = 0;
  for (auto _ : state) {
    parsed = ParseAndCount(data).triangles;
    benchmark::DoNotOptimize(parsed);
  }
  if (parsed == 0) state.SkipWithError("the file was not parsed");
  state.counters["file_MB"] = static_cast<double>(data.size()) / (1 << 20);
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(data.size()) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_growth_per_file_byte"] =
      static_cast<double>(PeakResident() - before) / static_cast<double>(data.size());
}

// Raw release-13 data of range(0) MB: 10k face records ("P", the tag, a
// colour record), spread over filler bytes.
void BM_CgrFaceScan(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  constexpr int kFaces = 10000;
  std::vector<unsigned char> data(size, 0x11);
  const std::size_t step = size / kFaces;
  for (int f = 0; f < kFaces; ++f) {
    unsigned char* p = data.data() + static_cast<std::size_t>(f) * step;
    const std::uint32_t tag = 1000u + static_cast<std::uint32_t>(f);
    const unsigned char record[] = {'P', static_cast<unsigned char>(tag >> 24), static_cast<unsigned char>(tag >> 16),
                                    static_cast<unsigned char>(tag >> 8), static_cast<unsigned char>(tag), 0xFF, 4, 4, 1,
                                    static_cast<unsigned char>(f), 20, 30, 0};
    std::memcpy(p, record, sizeof record);
  }
  long found = 0;
  for (auto _ : state) {
    CC5PartInside part;
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), 13, 0, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    CC5CgrStream* scan = cgr->GetScanStream();
    scan->SetByteOrder(0);
    scan->SetRelease(13);
    scan->AttachPartData(data.data(), static_cast<std::uint32_t>(data.size()));
    for (int f = 0; f < kFaces; ++f) scan->AddSolidFaceId(1000u + static_cast<std::uint32_t>(f));
    scan->ScanFaceColors();
    found = 0;
    int rgb[3];
    for (int f = 0; f < kFaces; ++f) found += cgr->GetFaceColor(1000 + f, rgb, 0, 0) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  if (found != kFaces) state.SkipWithError("not every face was coloured");
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(size) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CgrParseSectionedBody)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgrOpenBySize)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgrFaceScan)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
