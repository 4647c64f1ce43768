// A capture with 200 entries in three referenced parts beside its document,
// listed and built twice per capture: each part should be opened once, so
// the time stays close to opening the three parts directly (the baseline,
// reported as ratio_to_plain_opens).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/annotations/CC5TPSCaptureInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tests/reader/annotations/DocPropFixture.h"

namespace {

// Times how long a capture takes to list its entries and build a shape for each, when the entries
// name parts stored in separate files. The benchmark assembles the capture in memory from test
// fixtures, times plain opens of the same files, then runs the capture loop. Read specifications
// are enabled before either timing, so both open the parts under the same setting. The run fails
// if the last iteration's capture reports unexpected counts.
constexpr int kEntries = 200;
constexpr const char* kParts[] = {"Cube.CATPart", "Cube_part_2.CATPart", "Parameters.CATPart"};

std::string PartsFolder() { return std::string(CATV5_SAMPLES_DIR) + "/r28-cube-assembly/01_CATParts"; }

// A 46-byte record, zero except for 17 in its first byte and the tag in bytes 25 to 28, copied in
// the machine's own byte order.
std::vector<std::uint8_t> Record(std::int32_t tag) {
  std::vector<std::uint8_t> r(46, 0);
  r[0] = 17;
  std::memcpy(r.data() + 25, &tag, 4);
  return r;
}

// The three parts opened and released once each, as a host would.
double PlainOpensSeconds(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  for (const char* name : kParts) {
    CC5Object* document = CC5OpenPartDocument((folder + "/" + name).c_str(), nullptr, -3);
    CC5ReleaseObject(&document);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CaptureEntriesInReferencedParts(benchmark::State& state) {
  const std::string folder = PartsFolder();
  if (!std::filesystem::is_directory(folder)) {
    state.SkipWithError("CATIA-saved samples folder absent");
    return;
  }
  // Kept so that the end of the run switches the specifications off only if they were off before.
  const int specifications = CC5GetReadSpecifications();
  annot_test::StoredTextDecoding decoding;
  annot_test::PartModel p;
  auto* docProp = annot_test::DocPropBytes("Capture", {{1, kParts[0]}, {2, kParts[1]}, {3, kParts[2]}}).Read();
  docProp->SetDocumentPath((folder + "/Capture.CATPart").c_str());
  p.part.SetDocProp(docProp);
  p.drawing.Feature(1045, 15, 191);
  CC5SpecObject* feature = p.features.DataObject(45, "CATTPSCapture", nullptr);
  annot_test::SpecModel::Block(feature, "AnnotBloc", annot_test::LinkTags({1045}));
  annot_test::BlockData entries;
  entries.ints.push_back(0);
  for (int j = 0; j < kEntries; ++j) {
    // Part numbers cycle through those given to DocPropBytes: j = 0, 1, 2, 3 gives 1, 2, 3, 1.
    // With the leading 0 the list holds 201 integers beside 200 records.
    entries.ints.push_back(1 + j % 3);
    entries.bytes.push_back(Record(100 + j));
  }
  annot_test::SpecModel::Block(feature, "CaptureBloc", entries);

  CC5EnableReadSpecifications();
  double best = 1e30;
  for (int k = 0; k < 3; ++k) best = std::min(best, PlainOpensSeconds(folder));
  int opened = 0, counted = 0;
  for (auto _ : state) {
    std::unique_ptr<CC5TPSCaptureInside> capture(
        dynamic_cast<CC5TPSCaptureInside*>(CC5TPSCreateAnnotation(feature, p.Context())));
    // The second round lists the same capture again; a part reopened there would show in the
    // opened count.
    for (int round = 0; round < 2; ++round) {
      std::int32_t n = 0;
      capture->GetAnnotationCount(&n);
      counted = n;
      for (int i = 0; i < n; ++i) {
        CC5TPSShape* shape = nullptr;
        benchmark::DoNotOptimize(capture->GetAnnotation(i, &shape));
        delete shape;
      }
    }
    opened = capture->GetOpenedDocumentCount();
  }
  if (specifications == 0) CC5DisableReadSpecifications();
  if (opened != 3 || counted != kEntries) state.SkipWithError("a referenced part was not opened exactly once");
  state.counters["documents_opened"] = opened;
  // Inverted rate: CPU time per iteration over the best plain time, so 60 ms against 50 ms shows
  // 1.2.
  state.counters["ratio_to_plain_opens"] = benchmark::Counter(
      best, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CaptureEntriesInReferencedParts)->Unit(benchmark::kMillisecond);
