// Opening documents completely through the reader's entry functions (a part
// or a product of the type the file gives, then released) beside a plain
// fread of the same files in the same run: the CATIA-saved samples, and parts
// we write of about 1k, 10k and 100k faces (a box cut into square faces,
// cylinders, faces on one B-spline support) or as many wireframe lines. The
// ratio should stay flat from 1k to 100k. Reports the ratio ("x_fread"), the
// plain read's time and the open's time per geometry record, per face and per
// feature (solid body or curve) of the files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "bench/SavedSamples.h"
#include "bench/ScratchFiles.h"
#include "bench/SolidOfFaces.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Reader.h"
#include "entities/wire/Line3D.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using Clock = std::chrono::steady_clock;

// Files to open with what they hold: faces and features written (0 when
// unknown) and the geometry records the loader finds.
struct Corpus {
  std::vector<std::string> paths;
  long long faces = 0;
  long long features = 0;
  long long records = 0;
  bool written = true;
};

using bench::OpenCompletely;

// The geometry records the loader reads from a part (0 for a product or a failure).
long long RecordCount(const std::string& path) {
  if (bench::IsProductPath(path)) return 0;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  V5FileDocument d;
  long long records = 0;
  if (V5FileBindPath(path.c_str(), nullptr, &c) == 0) {
    c.DocumentType = 0;
    if (V5FileLoadDocument(&c, &d, 0) == 0) records = c.RecordCount;
  }
  V5FileFreeDocument(&d);
  V5FileFreeContext(&c);
  return records;
}

// Each iteration opens every file completely (the time reported), then reads
// them plainly into one buffer made beforehand, so that both see the same
// page cache.
void CompareOpenWithPlainRead(benchmark::State& state, const Corpus& corpus) {
  std::uintmax_t largest = 0;
  for (const std::string& path : corpus.paths) largest = std::max(largest, std::filesystem::file_size(path));
  std::vector<unsigned char> buffer(static_cast<std::size_t>(largest) + 1);
  int opened = 0;
  for (const std::string& path : corpus.paths) {
    bench::PlainRead(path, buffer);
    opened += OpenCompletely(path) ? 1 : 0;
  }
  if (opened != static_cast<int>(corpus.paths.size())) {
    state.SkipWithError("a document did not open");
    return;
  }
  std::int64_t fileBytes = 0;
  double reader = 0;
  double plain = 0;
  for (auto _ : state) {
    fileBytes = 0;
    const Clock::time_point start = Clock::now();
    for (const std::string& path : corpus.paths) benchmark::DoNotOptimize(OpenCompletely(path));
    const Clock::time_point middle = Clock::now();
    for (const std::string& path : corpus.paths) fileBytes += bench::PlainRead(path, buffer);
    const Clock::time_point end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(seconds);
    reader += seconds;
    plain += std::chrono::duration<double>(end - middle).count();
  }
  const auto iterations = static_cast<double>(state.iterations());
  const double open = reader / iterations;
  state.counters["fread_ms"] = 1000.0 * plain / iterations;
  state.counters["x_fread"] = plain > 0 ? reader / plain : 0.0;
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
  state.counters["files"] = static_cast<double>(corpus.paths.size());
  state.counters["records"] = static_cast<double>(corpus.records);
  if (corpus.records > 0) state.counters["ns_per_record"] = 1e9 * open / static_cast<double>(corpus.records);
  if (corpus.faces > 0) state.counters["ns_per_face"] = 1e9 * open / static_cast<double>(corpus.faces);
  if (corpus.features > 0) state.counters["ns_per_feature"] = 1e9 * open / static_cast<double>(corpus.features);
}

// The CATIA-saved documents of the samples folder (CATV5_SAMPLES_DIR
// overrides the folder beside the repository), all of them per iteration.
void BM_OpenCatiaSavedFilesAgainstFread(benchmark::State& state) {
  static Corpus corpus;
  if (corpus.paths.empty()) {
    corpus.paths = bench::SavedSamplePaths();
    for (const std::string& path : corpus.paths) corpus.records += RecordCount(path);
  }
  if (corpus.paths.empty()) {
    state.SkipWithError("no CATIA-saved documents in the samples folder");
    return;
  }
  CompareOpenWithPlainRead(state, corpus);
}
BENCHMARK(BM_OpenCatiaSavedFilesAgainstFread)->UseManualTime()->Unit(benchmark::kMillisecond);

// The kinds of part written; each of about `size` faces (lines for wireframe).
enum Kind { kBoxGrid = 0, kCylinders = 1, kBSplineFaces = 2, kWireframe = 3 };

// Runs `write` in a session of its own on a new V5R20 part at `path`: true once the part is closed.
template <typename Write>
bool WritePart(const std::string& path, Write write) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R20);
  std::string file = path;
  bool written = module->CreateV5File(file.data(), false) > 0;
  if (written) {
    const bool built = write();
    written = module->CloseV5File(0) == 1 && built;
  }
  CCatiaV5Session::TerminateV5Session();
  return written;
}

// The box of n x n faces a side nearest `size` faces.
int BoxSubdivisions(long long size) {
  int n = 1;
  while (6LL * (n + 1) * (n + 1) <= size) ++n;
  return n;
}

Corpus WriteKind(Kind kind, long long size) {
  static const char* const names[] = {"box", "cylinders", "bspline", "wire"};
  Corpus corpus;
  const std::string path =
      bench::BenchPath(std::string("catv5-bench-open-") + names[kind] + "-" + std::to_string(size) + ".CATPart");
  switch (kind) {
    case kBoxGrid: {
      const v5demo::Model model = v5demo::SubdividedBox(BoxSubdivisions(size));
      corpus.faces = static_cast<long long>(model.faces.size());
      corpus.features = 1;
      corpus.written = WritePart(path, [&] { return v5demo::WriteSolid(v5demo::Handles(), model, "Box").body > 0; });
      break;
    }
    case kCylinders: {
      // Solids of four faces (two half sides, two caps), side by side.
      const long long count = std::max(1LL, size / 4);
      corpus.faces = 4 * count;
      corpus.features = count;
      corpus.written = WritePart(path, [&] {
        for (long long i = 0; i < count; ++i) {
          v5demo::Model model = v5demo::HalvesCylinder();
          for (v5demo::Support& s : model.supports) {
            s.origin.x += 50.0 * static_cast<double>(i % 100);
            s.origin.y += 50.0 * static_cast<double>(i / 100);
          }
          if (v5demo::WriteSolid(v5demo::Handles(), model, "Cylinder").body <= 0) return false;
        }
        return true;
      });
      break;
    }
    case kBSplineFaces:
      corpus.faces = size;
      corpus.features = 1;
      corpus.written = WritePart(path, [&] { return bench::BuildSolidOfFaces(static_cast<int>(size)) > 0; });
      break;
    case kWireframe:
      corpus.features = size;
      corpus.written = WritePart(path, [&] {
        for (long long i = 0; i < size; ++i) {
          auto* line = new CLine3D();
          const double x = static_cast<double>(i);
          if (line->CreateEntity(K7RVector{x, 0, 0}, K7RVector{x, 1, 2}, "Line") < 0) {
            delete line;
            return false;
          }
        }
        return true;
      });
      break;
  }
  corpus.paths.push_back(path);
  if (corpus.written) corpus.records = RecordCount(path);
  return corpus;
}

// The written parts, made once for all runs and removed at exit.
struct WrittenParts {
  ~WrittenParts() {
    for (auto& [key, corpus] : parts)
      for (const std::string& path : corpus.paths) bench::RemoveScratch(path);
  }
  const Corpus& Get(Kind kind, long long size) {
    auto it = parts.find({kind, size});
    if (it == parts.end()) it = parts.emplace(std::make_pair(kind, size), WriteKind(kind, size)).first;
    return it->second;
  }
  std::map<std::pair<int, long long>, Corpus> parts;
};

void BM_OpenWrittenPartAgainstFread(benchmark::State& state) {
  static WrittenParts parts;
  const Corpus& corpus = parts.Get(static_cast<Kind>(state.range(0)), state.range(1));
  if (!corpus.written) {
    state.SkipWithError("the part could not be written");
    return;
  }
  CompareOpenWithPlainRead(state, corpus);
  state.counters["faces"] = static_cast<double>(corpus.faces);
}
BENCHMARK(BM_OpenWrittenPartAgainstFread)
    ->ArgNames({"kind", "size"})
    ->ArgsProduct({{kBoxGrid, kCylinders, kBSplineFaces, kWireframe}, {1000, 10000, 100000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
