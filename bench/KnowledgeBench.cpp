// Knowledge objects of large parts. A part of n points written by the library,
// each published and in one selection set: resolving every publication and
// every selection-set element should take a flat time per item; a part of n
// user parameters written by the library: GetParameter of each should take a
// flat time per item, as should naming and typing n parameters of a set built
// in memory; the design-table count called again and again does not grow.
// Each prints its ratio to a plain baseline, a walk over the same objects
// comparing names; the per-item figures count the queries alone. The "Cold"
// runs evict the caches before each pass (a host asking a part it has just
// read), so that the small parts do not answer from a cache the large ones
// overflow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/knowledge/CC5KnowledgeTypes.h"
#include "reader/knowledge/CC5ParameterNames.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5SelectionSet.h"
#include "reader/knowledge/CC5UserParameterInside.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5TypeDictionary.h"
#include "tests/reader/knowledge/KnowledgeFixture.h"

namespace {

// A V5R20 part whose geometrical set holds n published points, all in the
// selection set "All"; written once per n.
const std::string& PublishedPart(int n) {
  static std::map<int, std::string> written;
  auto it = written.find(n);
  if (it != written.end()) return it->second;
  const std::string path = bench::BenchPath("catv5-knowledge-" + std::to_string(n) + ".CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R20);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  K7RBodyProp set;
  set.bodyType = 0;
  module->CreateCurrentBody(&set, 0);
  module->CreateSelectionSet("All");
  for (int i = 0; i < n; ++i) {
    CK7RPoint3D point;
    point.CreateEntity(K7RVector{static_cast<double>(i), 0.0, 0.0}, nullptr);
    point.AddToSelectionSet(1);
    char name[16];
    std::snprintf(name, sizeof name, "P%d", i);
    point.SetPublication(name);
  }
  module->CloseV5File(0);
  CCatiaV5Session::TerminateV5Session();
  return written.emplace(n, path).first->second;
}


// Evicts the caches: writes and reads a buffer larger than the last level.
void EvictCaches() {
  static std::vector<unsigned char> buffer(64u << 20);
  unsigned char sum = 0;
  for (std::size_t i = 0; i < buffer.size(); i += 64) sum = static_cast<unsigned char>(sum + ++buffer[i]);
  benchmark::DoNotOptimize(sum);
}

// A V5R20 part of n real user parameters "L<i>" = i, written once per n.
const std::string& ParameterPart(int n) {
  static std::map<int, std::string> written;
  auto it = written.find(n);
  if (it != written.end()) return it->second;
  const std::string path = bench::BenchPath("catv5-parameters-" + std::to_string(n) + ".CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R20);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  auto* parameters = new K7RParameter[static_cast<std::size_t>(n)];
  for (int i = 0; i < n; ++i) {
    parameters[i].name = static_cast<char*>(std::malloc(16));
    std::snprintf(parameters[i].name, 16, "L%d", i);
    parameters[i].magnitude = 1;
    parameters[i].value.count = 1;
    parameters[i].value.realValues = static_cast<double*>(std::malloc(sizeof(double)));
    parameters[i].value.realValues[0] = i;
    parameters[i].currentValue = 1;
  }
  K7RParameterSet set;
  set.parameters = parameters;
  set.count = n;
  module->SetParameterDetails(set);
  set.parameters = nullptr;
  set.count = 0;
  module->CloseV5File(0);
  CCatiaV5Session::TerminateV5Session();
  delete[] parameters;
  return written.emplace(n, path).first->second;
}

// Seconds per item of the timed queries alone (the baseline walk left out, so
// that a large part's walk does not count as query time).
benchmark::Counter PerItem(double seconds, benchmark::IterationCount iterations, std::int64_t items) {
  const double per = items > 0 && iterations > 0 ? seconds / (static_cast<double>(iterations) * static_cast<double>(items)) : 0.0;
  return benchmark::Counter(per);
}

// The plain baseline: every object of the block, its name compared.
std::int64_t NameWalk(const CC5SpecBlock* block) {
  std::int64_t hits = 0;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const char* name = CC5SpecObject::GetName(CC5SpecBlock::GetObject(block, i));
    hits += name != nullptr && std::strcmp(name, "P1") == 0;
  }
  return hits;
}

void BM_PublicationsAndSelectionSets(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = PublishedPart(n);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadSelectionSets = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  part.CompleteLoad();
  CC5SetLastError(0);
  double knowledgeSeconds = 0, publicationSeconds = 0, baselineSeconds = 0;
  std::int64_t items = 0, publications = 0;
  const bool cold = state.range(1) != 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    CC5PublicationManagerInside* manager = nullptr;
    int count = 0;
    if (part.GetPublicationManager(&manager)) manager->GetPublicationCount(&count);
    for (int i = 0; i < count; ++i) {
      CC5PublicationInside* p = nullptr;
      manager->GetPublication(i, &p);
      int status = 0, code = 0;
      p->Resolve(&status);
      p->GetType(&code);
      benchmark::DoNotOptimize(code);
      delete p;
    }
    delete manager;
    const auto published = std::chrono::steady_clock::now();
    CC5SelectionSetFactoryInside* factory = nullptr;
    int elements = 0;
    if (part.GetSelectionSetFactory(&factory)) {
      CC5SelectionSetInside* set = nullptr;
      factory->GetSelectionSet(0, &set);
      if (set != nullptr) set->GetElementCount(&elements);
      for (int k = 0; k < elements; ++k) {
        CC5SelectionSetElementInside* e = nullptr;
        if (set->GetElement(k, &e) == 1) benchmark::DoNotOptimize(e->GetTag());
        delete e;
      }
      delete set;
    }
    delete factory;
    const auto middle = std::chrono::steady_clock::now();
    for (int r = 0; r < 2; ++r) benchmark::DoNotOptimize(NameWalk(CC5GetBlock(part.GetBlockHolder(), 0)));
    const auto end = std::chrono::steady_clock::now();
    knowledgeSeconds += std::chrono::duration<double>(middle - start).count();
    publicationSeconds += std::chrono::duration<double>(published - start).count();
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
    publications = count;
    items = count + elements;
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["per_item"] = PerItem(knowledgeSeconds, state.iterations(), items);
  state.counters["per_publication"] = PerItem(publicationSeconds, state.iterations(), publications);
  state.counters["per_element"] = PerItem(knowledgeSeconds - publicationSeconds, state.iterations(), items - publications);
  state.counters["ratio_to_name_walk"] = baselineSeconds > 0 ? knowledgeSeconds / baselineSeconds : 0.0;
}
BENCHMARK(BM_PublicationsAndSelectionSets)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"n", "cold"})
    ->Unit(benchmark::kMillisecond);

// GetParameter of every user parameter of a part our writer wrote.
void BM_GetParameter(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool cold = state.range(1) != 0;
  const std::string& path = ParameterPart(n);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  part.CompleteLoad();
  int count = 0;
  part.GetParameterCount(&count);
  if (count != n) state.SkipWithError("the parameters written do not read back");
  double knowledgeSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      char* name = nullptr;
      int kind = 0, values = 0;
      void* value = nullptr;
      double tolerance[2];
      benchmark::DoNotOptimize(part.GetParameter(i, &name, &kind, &values, &value, tolerance));
      std::free(name);
      std::free(value);
    }
    const auto middle = std::chrono::steady_clock::now();
    for (int r = 0; r < 2; ++r) benchmark::DoNotOptimize(NameWalk(part.GetSpecBlock()));
    const auto end = std::chrono::steady_clock::now();
    knowledgeSeconds += std::chrono::duration<double>(middle - start).count();
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["per_parameter"] = PerItem(knowledgeSeconds, state.iterations(), count);
  state.counters["ratio_to_name_walk"] = baselineSeconds > 0 ? knowledgeSeconds / baselineSeconds : 0.0;
}
BENCHMARK(BM_GetParameter)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"n", "cold"})
    ->Unit(benchmark::kMillisecond);

void BM_ParameterNames(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  knowledge_test::KnowledgeFixture f(28);
  CC5SpecObject* root = f.Add(2, 8, 4, nullptr, "Part1");
  CC5SpecObject* set = f.Object(3, kCC5KnowParameterSet, root, "ParameterSet", 1);
  CC5SpecObject* inner = f.Object(4, kCC5KnowParameterSet, set, "ParameterSet", 2);
  std::vector<CC5SpecObject*> parameters;
  for (int i = 0; i < n; ++i) {
    CC5SpecObject* p = f.Object(10 + i, 56, inner, "Length", i + 1);
    knowledge_test::KnowledgeFixture::RealValue(p, i);
    parameters.push_back(p);
  }
  CC5TypeNameDictionary dictionary;
  double knowledgeSeconds = 0, baselineSeconds = 0;
  const bool cold = state.range(1) != 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      EvictCaches();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    for (const CC5SpecObject* p : parameters) {
      const std::string leaf = CC5ParameterLeafName(p, 28, &dictionary, kCC5PartParameterNames);
      benchmark::DoNotOptimize(CC5ParameterPath(p, leaf, 28, kCC5PartParameterNames, nullptr));
      benchmark::DoNotOptimize(CC5ParameterMagnitudeType(p, &dictionary));
    }
    const auto middle = std::chrono::steady_clock::now();
    for (int r = 0; r < 8; ++r) benchmark::DoNotOptimize(NameWalk(&f.block));
    const auto end = std::chrono::steady_clock::now();
    knowledgeSeconds += std::chrono::duration<double>(middle - start).count();
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["per_parameter"] = PerItem(knowledgeSeconds, state.iterations(), n);
  state.counters["ratio_to_name_walk"] = baselineSeconds > 0 ? knowledgeSeconds / baselineSeconds : 0.0;
}
BENCHMARK(BM_ParameterNames)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"n", "cold"})
    ->Unit(benchmark::kMillisecond);

// The design-table count rebuilds its list: the thousandth call costs what
// the first did, and the count stays.
void BM_DesignTableCountRepeated(benchmark::State& state) {
  const std::string& path = PublishedPart(1000);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  part.CompleteLoad();
  const int first = part.GetDesignTableCount();
  int last = first;
  double countSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < 1000; ++r) last = part.GetDesignTableCount();
    const auto middle = std::chrono::steady_clock::now();
    for (int r = 0; r < 1000; ++r) benchmark::DoNotOptimize(NameWalk(part.GetSpecBlock()));
    const auto end = std::chrono::steady_clock::now();
    countSeconds += std::chrono::duration<double>(middle - start).count();
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
  }
  if (last != first) state.SkipWithError("the design-table count grew");
  state.counters["count"] = last;
  state.counters["ratio_to_name_walk"] = baselineSeconds > 0 ? countSeconds / baselineSeconds : 0.0;
}
BENCHMARK(BM_DesignTableCountRepeated)->Unit(benchmark::kMillisecond);

}  // namespace
