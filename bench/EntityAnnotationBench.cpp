// Texts on every face of a subdivided box, set right after each face through
// its handle, carried by the shell builder and written by the solid body, then
// the part closed: the time per annotation should stay flat from 1k to 10k
// faces. The baseline builds and closes the same body without texts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "catv5/K7RAnnotation.h"
#include "tools/v5demo/SolidModels.h"

namespace {

using bench::BenchPath;

// Subdivisions of the box's sides by face count (6 n^2 faces).
int Subdivisions(int faces) {
  int n = 1;
  while (6 * n * n < faces) ++n;
  return n;
}

// Builds the box with a text on each face when asked and closes the part; the
// number of texts taken.
int WriteBox(int subdivisions, bool texts, const std::string& path) {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R22);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  int taken = 0;
  v5demo::TopologyHooks hooks;
  if (texts) {
    hooks.face = [&](CK7RFace& face, std::size_t) {
      K7RDrwText text;
      text.lineCount = 1;
      text.lines = new K7RText[1];
      text.lines[0].text = static_cast<char*>(std::malloc(8));
      if (text.lines[0].text != nullptr) std::strcpy(text.lines[0].text, "Face");
      if (face.SetAnnotation(&text) > 0) ++taken;
    };
  }
  v5demo::WriteSolid(v5demo::Handles(), v5demo::SubdividedBox(subdivisions, 100.0), "Box", hooks);
  module->CloseV5File(0);
  return taken;
}

void Run(benchmark::State& state, bool texts) {
  const int n = Subdivisions(static_cast<int>(state.range(0)));
  const int faces = 6 * n * n;
  const std::string path = BenchPath("catv5-bench-entity-annotations.CATPart");
  int taken = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CCatiaV5Session::InitializeV5Session();
    state.ResumeTiming();
    taken = WriteBox(n, texts, path);
    state.PauseTiming();
    CCatiaV5Session::TerminateV5Session();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  if (texts && taken != faces) state.SkipWithError("a face text was refused");
  state.counters["faces"] = faces;
  state.counters["per_face"] =
      benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.SetComplexityN(faces);
}

void BM_FaceTextsOfABox(benchmark::State& state) { Run(state, true); }
void BM_FaceTextsBaselineBoxWithoutTexts(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_FaceTextsOfABox)->Arg(1000)->Arg(3000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceTextsBaselineBoxWithoutTexts)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
