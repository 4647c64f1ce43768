// Parsing a feature container of 10^4 to 10^6 objects whose tags come in
// shuffled order: the time per object should stay near flat (n log n at most)
// and the memory linear. The container is generated here: a version-12 stream
// of plain features, each with its full identifier, a tag and an empty body.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecStream.h"

namespace {

std::vector<std::uint8_t> Container(int n) {
  std::vector<int> tags(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) tags[static_cast<std::size_t>(i)] = i + 2;
  std::shuffle(tags.begin(), tags.end(), std::mt19937(7));
  std::vector<std::uint8_t> out = {'S', 'P', 'E', 'C', 0x8D, 0x82, 0x81};
  for (int i = 0; i < n; ++i) {
    out.push_back(0x00);                                   // record kind: feature
    if (i == 0) {
      out.insert(out.end(), {0x02, 'F'});                  // the name, a new string
    } else {
      out.push_back(0x34);                                 // then a reference to it
    }
    out.insert(out.end(), {0x81, 0x81, 0xFE, 0xF6});       // two compacts, a full identifier
    for (int b = 0; b < 16; ++b) out.push_back(static_cast<std::uint8_t>(b == 0 ? i : 0));
    out.insert(out.end(), {0x00, 0xEA});                   // flags, the tag record
    const auto tag = static_cast<std::uint32_t>(tags[static_cast<std::size_t>(i)]);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(tag >> (8 * b)));
    out.insert(out.end(), {0x81, 0xFD, 0x81, 0xFE});       // no strings, no type, no declarations
  }
  out.push_back(0xDE);
  for (int i = 0; i < n; ++i) out.insert(out.end(), {0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE});
  for (int i = 0; i < n; ++i) out.push_back(0x81);
  return out;
}

void BM_SpecBlockParse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = Container(n);
  for (auto _ : state) {
    V5FileContext context;
    CC5SpecBlock block(&context, nullptr, 0);
    const unsigned char* p = bytes.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(bytes.size()), kCC5PartContainer);
    int result = 0;
    try {
      result = CC5SpecBlock::Parse(&block);
    } catch (CC5Exception* e) {
      delete e;
    }
    if (result != 1 || CC5SpecBlock::GetObjectCount(&block) != n ||
        CC5SpecBlock::GetObjectById(&block, n / 2 + 2) == nullptr) {
      state.SkipWithError("the generated container did not parse whole");
      break;
    }
    benchmark::DoNotOptimize(block);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

BENCHMARK(BM_SpecBlockParse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
