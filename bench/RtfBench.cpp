// The rich-text parser of annotation texts on large texts: a full parse (runs,
// symbols, frames, plain text) and a single-run parse should take time in
// proportion to the text's size. Each prints its rate against a memcpy of the
// same bytes, measured beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/text/RtfParser.h"

namespace {

// A rich text of about `bytes` bytes: a font and colour table, then
// paragraphs alternating two styles, with symbols, a frame and escapes.
std::string MakeRichText(std::size_t bytes) {
  std::string text = "{{\\fonttbl{\\f1 Arial;}{\\f2 SYM2;}}{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}";
  int k = 0;
  while (text.size() < bytes) {
    if (k % 2 == 0) text += "{\\ql\\fs3500\\f1\\cf1\\b\\i Hello \xE2\x8C\x80 world M\\'b0\\par}";
    else text += "{\\qc\\fs2500\\f1\\cf2 {\\chbrdr\\brdrs\\brdrst AB} \\symb <DIAMETER>}";
    ++k;
  }
  return text + "}";
}

double MemcpySeconds(std::size_t bytes) {
  std::vector<char> in(bytes, 'x'), out(bytes);
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(out.data(), in.data(), bytes);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void BM_RtfFullParse(benchmark::State& state) {
  const std::string text = MakeRichText(static_cast<std::size_t>(state.range(0)));
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CC5TPSFormattedTextInside formatted(nullptr, 0, text.c_str(), 0.0, 0, 0);
    int count = 0;
    CC5RtfRunRecord* runs = nullptr;
    formatted.GetRuns(&count, &runs);
    CC5FreeRunRecords(runs, count);
    CC5RtfSymbolRecord* symbols = nullptr;
    formatted.GetSymbols(&count, &symbols);
    CC5FreeSymbolRecords(symbols, count);
    char* plain = nullptr;
    formatted.GetPlainText(&plain);
    std::free(plain);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  const double perParse = seconds / static_cast<double>(state.iterations());
  state.counters["ns_per_byte"] = perParse * 1e9 / static_cast<double>(text.size());
  state.counters["memcpy_ratio"] = perParse / MemcpySeconds(text.size());
}
BENCHMARK(BM_RtfFullParse)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_RtfSingleRunParse(benchmark::State& state) {
  const std::string text = MakeRichText(static_cast<std::size_t>(state.range(0)));
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CC5RtfParser parser;
    CC5TPSTextStyle* style = nullptr;
    std::free(parser.ParseWithStyle(text.c_str(), &style, 1));
    delete style;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  const double perParse = seconds / static_cast<double>(state.iterations());
  state.counters["ns_per_byte"] = perParse * 1e9 / static_cast<double>(text.size());
  state.counters["memcpy_ratio"] = perParse / MemcpySeconds(text.size());
}
BENCHMARK(BM_RtfSingleRunParse)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Hostile shapes: one huge keyword group, long tokens, unclosed groups.
void BM_RtfHostileShapes(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  std::string text;
  switch (state.range(1)) {
    case 0:  // one long keyword group, then text, then another: the pre-scan's windows
      while (text.size() < bytes / 2) text += "\\fs" + std::to_string(text.size());
      text += " text ";
      while (text.size() < bytes) text += "\\cf" + std::to_string(text.size());
      text += " more}";
      break;
    case 1:  // nothing but opening braces
      text.assign(bytes, '{');
      break;
    case 2:  // a keyword as long as the text
      text.assign(1, '\\');
      text.append(bytes, 'a');
      break;
    default:  // "symb" keywords without any name
      while (text.size() < bytes) text += "{\\b \\symb x}";
      break;
  }
  for (auto _ : state) {
    CC5TPSFormattedTextInside formatted(nullptr, 0, text.c_str(), 0.0, 0, 0);
    char* plain = nullptr;
    formatted.GetPlainText(&plain);
    std::free(plain);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RtfHostileShapes)
    ->Args({256 << 10, 0})->Args({1 << 20, 0})
    ->Args({256 << 10, 1})->Args({1 << 20, 1})
    ->Args({256 << 10, 2})->Args({1 << 20, 2})
    ->Args({256 << 10, 3})->Args({1 << 20, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace
