// The reader's registry of open documents and its known folders: registering
// n documents and finding each again by its path in other letter case, and
// declaring n folders and reading them back, should grow as n log n.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/file/C5Registry.h"

namespace {

char* Copy(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

void RegisterAndFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<CC5Object> documents(static_cast<std::size_t>(n));
  std::vector<std::string> upper;
  for (int k = 0; k < n; ++k) {
    std::string p = "C:\\Projects\\Assembly\\Parts\\Component_" + std::to_string(k) + ".CATPart";
    for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper.push_back(p);
  }
  for (auto _ : state) {
    CC5ResetRegistryForTest();
    for (int k = 0; k < n; ++k) {
      CC5RegisterPath(&documents[static_cast<std::size_t>(k)],
                      Copy("C:\\Projects\\Assembly\\Parts\\Component_" + std::to_string(k) + ".CATPart"));
      CC5RegisterHandle(CC5NextRegistryHandle(), &documents[static_cast<std::size_t>(k)]);
    }
    int found = 0;
    for (int k = 0; k < n; ++k) found += CC5FindDocumentByPath(upper[static_cast<std::size_t>(k)].c_str()) != nullptr;
    for (int k = 0; k < n; ++k) CC5ActivateDocument(&documents[static_cast<std::size_t>(k)]);
    if (found != n) state.SkipWithError("a registered path was not found");
  }
  CC5ResetRegistryForTest();
  state.SetComplexityN(n);
}
BENCHMARK(RegisterAndFind)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);

// n folders made once, declared in one call and read back.
void KnownPaths(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string root = bench::BenchPath("known-paths");
  std::vector<std::string> folders;
  for (int k = 0; k < n; ++k) {
    folders.push_back(root + "/folder" + std::to_string(k));
    std::filesystem::create_directories(folders.back());
  }
  std::vector<const char*> texts;
  for (const std::string& f : folders) texts.push_back(f.c_str());
  for (auto _ : state) {
    CC5ResetRegistryForTest();
    int* statuses = nullptr;
    if (CC5AddKnownPaths(n, texts.data(), &statuses) != 1) state.SkipWithError("a folder was not added");
    CC5FreeBuffer(&statuses);
    // The same folders again: each is known already.
    if (CC5AddKnownPaths(n, texts.data(), &statuses) != 20) state.SkipWithError("a folder was added twice");
    CC5FreeBuffer(&statuses);
    for (int k = 0; k < CC5GetKnownPathCount(); ++k) benchmark::DoNotOptimize(CC5GetKnownPath(k));
  }
  CC5ResetRegistryForTest();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  state.SetComplexityN(n);
}
BENCHMARK(KnownPaths)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);

}  // namespace
